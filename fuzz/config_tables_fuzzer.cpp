// The configuration table files: the input is written as a file and read by one of the loaders
// (byte 0 chooses which, modulo 20): the 18 table loaders, the text table ("string.json") and the
// JSON reader itself (JsonFileAnalysis::getFileContent).
//
// Checked, against the table rules: a table holds one record for every element that is an object
// with an integer key (a later element with the same key replaces the earlier one), the scene
// resource records hold whole (texture, sheet) pairs, the skill image table one record per pair of
// elements, and the text table the texts of its last object element.

#include <climits>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "core/ConfigTables.h"
#include "core/GameConfig.h"
#include "core/JsonFileAnalysis.h"
#include "engine/Log.h"

namespace {

const char kFile[] = "table.json";

// The document as the JSON reader gives it: null when the file is empty or does not parse.
Json::Value documentOf(const std::string& bytes) {
  Json::Value root;
  if (bytes.empty()) return root;
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  if (!reader->parse(bytes.data(), bytes.data() + bytes.size(), &root, &errors)) return Json::Value();
  return root;
}

// An integer key: a missing key is 0, a boolean 0 or 1, a number whose whole part fits 32 bits.
bool keyOf(const Json::Value& v, int* out) {
  if (v.isNull()) {
    *out = 0;
  } else if (v.isBool()) {
    *out = v.asBool() ? 1 : 0;
  } else if (v.isInt()) {
    *out = v.asInt();
  } else if (v.type() == Json::realValue && std::trunc(v.asDouble()) >= INT_MIN &&
             std::trunc(v.asDouble()) <= INT_MAX) {
    *out = static_cast<int>(v.asDouble());
  } else {
    return false;
  }
  return true;
}

template <typename R>
void checkTable(const Json::Value& doc, const char* key) {
  stage::RefIntMap<R> table;
  const size_t stored = loadTable(kFile, table);
  size_t want = 0;
  std::set<int> keys;
  for (Json::ArrayIndex i = 0; doc.isArray() && i < doc.size(); ++i) {
    int k = 0;
    if (!doc[i].isObject() || !keyOf(doc[i][key], &k)) continue;
    ++want;
    keys.insert(k);
  }
  GH_FUZZ_CHECK(stored == want);
  GH_FUZZ_CHECK(table.size() == keys.size());
  for (int k : keys) GH_FUZZ_CHECK(table.get(k) != nullptr);
}

void checkSceneResources(const Json::Value& doc) {
  checkTable<GameSceneRes>(doc, "sceneId");
  stage::RefIntMap<GameSceneRes> table;
  loadTable(kFile, table);
  for (const auto& entry : table) {
    const std::vector<std::string>& images = entry.second->imageArray;
    GH_FUZZ_CHECK(images.size() % 2 == 0);
    for (const std::string& name : images) GH_FUZZ_CHECK(!name.empty());
  }
}

void checkSkillImages(const Json::Value& doc) {
  stage::RefIntMap<skillImageElement> table;
  const size_t stored = loadTable(kFile, table);
  const size_t elements = doc.isArray() ? doc.size() : 0;
  GH_FUZZ_CHECK(stored == (elements + 1) / 2);
  GH_FUZZ_CHECK(table.size() == stored);
}

void checkTextTable(const Json::Value& doc) {
  auto texts = stage::RefPtr<GameConfig>::adopt(new GameConfig());
  texts->loadFromFile(kFile);
  const Json::Value* last = nullptr;
  for (Json::ArrayIndex i = 0; doc.isArray() && i < doc.size(); ++i)
    if (doc[i].isObject()) last = &doc[i];
  for (const std::string& key : GameConfig::keys()) {
    const std::string* field = texts->fieldForKey(key);
    GH_FUZZ_CHECK(field != nullptr);
    if (last == nullptr) {
      GH_FUZZ_CHECK(field->empty());
    } else if (!last->isMember(key)) {
      GH_FUZZ_CHECK(field->empty());
    } else if ((*last)[key].isString()) {
      GH_FUZZ_CHECK(*field == (*last)[key].asString());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ghfuzz::resourcesFromScratch();
  stage::LogCapture log;
  ghfuzz::Bytes in(data, size);
  const int which = in.u8() % 20;
  const std::string bytes = in.rest();
  ghfuzz::writeFile(ghfuzz::scratchFile(kFile), bytes);
  const Json::Value doc = documentOf(bytes);

  switch (which) {
    case 0:
      checkTable<AchievementModel>(doc, "ID");
      break;
    case 1:
      checkTable<AchievementGift>(doc, "ID");
      break;
    case 2:
      checkTable<DungeonModel>(doc, "id");
      break;
    case 3:
      checkTable<MessionModel>(doc, "id");
      break;
    case 4:
      checkTable<CardsProperties>(doc, "id");
      break;
    case 5:
      checkTable<CardQualityProperties>(doc, "quality_id");
      break;
    case 6:
      checkTable<CardSkill>(doc, "skill_id");
      break;
    case 7:
      checkTable<BuffModel>(doc, "ID");
      break;
    case 8:
      checkTable<EvolveConfig>(doc, "quality_id");
      break;
    case 9:
      checkTable<SpSkill>(doc, "id");
      break;
    case 10:
      checkTable<AnimationElementModel>(doc, "id");
      break;
    case 11:
      checkTable<HelpInterfaceElement>(doc, "ID");
      break;
    case 12:
      checkTable<HelpFunctionElement>(doc, "ID");
      break;
    case 13:
      checkTable<BuyStoneElement>(doc, "ID");
      break;
    case 14:
      checkTable<MessionElement>(doc, "id");
      break;
    case 15:
      checkTable<GuideNpcElement>(doc, "id");
      break;
    case 16:
      checkSceneResources(doc);
      break;
    case 17:
      checkSkillImages(doc);
      break;
    case 18:
      checkTextTable(doc);
      break;
    default: {
      const Json::Value direct = JsonFileAnalysis::getInstance()->getFileContent(bytes.data(), bytes.size());
      GH_FUZZ_CHECK(direct == doc);
      break;
    }
  }
  JsonFileAnalysis::purgeInstance();
  return 0;
}
