/*
 * Reads the game's JSON configuration files into tables of records keyed by integers, and loads or
 * releases the textures that one of those tables lists. Each loadTable overload is chosen by its
 * table's record type and mostly just names the key and the fields, while loadRecords does the
 * shared walk over the array. A faulty document or element is logged and passed over, so one bad
 * entry does not cost the rest of its file. The lookups at the end read the filled tables, so
 * loadAll has to run before them.
 */
#include "core/ConfigTables.h"

#include <json/value.h>

#include "core/JsonFileAnalysis.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

std::string elementName(Json::ArrayIndex i) {
  return "element " + std::to_string(i);
}

// The parsed file if it is an array; null (after a log line for anything but a null document, which
// the reader has already reported) otherwise.
Json::Value tableDocument(const std::string& file) {
  Json::Value root = JsonFileAnalysis::getInstance()->getJsonFromFile(file);
  // A null document is handed on as it is: its size is 0, so the callers' loops do not run and
  // they return 0.
  if (root.isNull() || root.isArray()) return root;
  logConfigFault(file, "the document is not an array; nothing loaded");
  return Json::Value();
}

// One record per element, keyed by the integer field `keyName`; `fill` reads the fields in order.
template <typename R, typename Fill>
size_t loadRecords(const std::string& file, stage::RefIntMap<R>& table, const char* keyName, Fill fill) {
  const Json::Value root = tableDocument(file);
  size_t stored = 0;
  for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
    const Json::Value& element = root[i];
    // This test must come before the key is read, because JsonCpp does not allow lookup by name on
    // a number, string or array.
    if (!element.isObject()) {
      logConfigFault(file, elementName(i) + " is not an object; skipped");
      continue;
    }
    int key = 0;
    // The key is checked strictly, unlike the other fields: without a valid one there is no place
    // in the table for the record, so the whole element is dropped.
    if (!JsonFields::toInt(element[keyName], &key)) {
      logConfigFault(file, elementName(i) + ": its key \"" + keyName + "\" is not an integer; skipped");
      continue;
    }
    JsonFields in(element, file.c_str(), static_cast<int>(i));
    // The holder takes over the reference that new created and gives it up at the end of the pass;
    // after that the record lives on through the table.
    auto record = stage::RefPtr<R>::adopt(new R());
    fill(in, *record);
    table.set(key, record.get());
    // This counts the elements stored, not the distinct keys: two elements with the same id add 2
    // but share one key.
    ++stored;
  }
  return stored;
}

}  // namespace

size_t loadTable(const std::string& file, stage::RefIntMap<AchievementModel>& table) {
  return loadRecords(file, table, "ID", [](const JsonFields& in, AchievementModel& r) {
    // The key field is read a second time here so that the record itself knows its id once it is
    // out of the table.
    r.ID = in.getInt("ID");
    r.image = in.getText("image");
    r.gift1 = in.getInt("gift1");
    r.gift2 = in.getInt("gift2");
    r.gift3 = in.getInt("gift3");
    r.gift4 = in.getInt("gift4");
  });
}

size_t loadTable(const std::string& file, stage::RefIntMap<AchievementGift>& table) {
  return loadRecords(file, table, "ID", [](const JsonFields& in, AchievementGift& r) {
    r.ID = in.getInt("ID");
    r.name = in.getText("name");
    r.number = in.getInt("number");
    r.quest = in.getText("quest");
    r.mession = in.getText("mession");
  });
}

size_t loadTable(const std::string& file, stage::RefIntMap<DungeonModel>& table) {
  return loadRecords(file, table, "id", [](const JsonFields& in, DungeonModel& r) {
    r.id = in.getInt("id");
    r.name = in.getText("name");
    r.star = in.getInt("star");
    r.color_r = in.getInt("color_r");
    r.color_g = in.getInt("color_g");
    r.color_b = in.getInt("color_b");
  });
}

// One record type serves the normal, hero and activity mission files. The treasureMark field is
// not read here and keeps its 0 until quest selection writes it.
size_t loadTable(const std::string& file, stage::RefIntMap<MessionModel>& table) {
  return loadRecords(file, table, "id", [](const JsonFields& in, MessionModel& r) {
    r.id = in.getInt("id");
    r.name = in.getText("name");
    r.star = in.getInt("star");
    r.cost = in.getInt("cost");
    r.show_type = in.getInt("show_type");
    r.describe_1 = in.getText("describe_1");
    r.describe_2 = in.getText("describe_2");
    r.boss = in.getText("boss");
    r.bgImage = in.getText("bgImage");
    r.frontImage = in.getText("frontImage");
    r.imageName = in.getText("imageName");
    r.daily = in.getInt("daily");
  });
}

size_t loadTable(const std::string& file, stage::RefIntMap<CardsProperties>& table) {
  return loadRecords(file, table, "id", [](const JsonFields& in, CardsProperties& r) {
    r.id = in.getInt("id");
    r.name = in.getText("name");
    r.quality_id = in.getInt("quality_id");
    r.breed = in.getInt("breed");
    r.attribute = in.getInt("attribute");
    r.cost = in.getInt("cost");
    r.hp = in.getInt("hp");
    r.growth_hp = in.getFloat("growth_hp");
    r.attack = in.getInt("attack");
    r.growth_attack = in.getFloat("growth_attack");
    r.armor = in.getInt("armor");
    r.growth_armor = in.getFloat("growth_armor");
    // A missing key reads as 0, not as the record's default of -1, so the file has to write -1 for
    // a card without a skill.
    r.skill_id = in.getInt("skill_id");
    r.image_src = in.getText("image_src");
    // The same holds here: a card that evolves into nothing needs an explicit -1, since 0 would
    // name template 0.
    r.preview_id = in.getInt("preview_id");
    r.frame_src = in.getText("frame_src");
    r.isMaterial = in.getInt("isMaterial");
    r.image_head = in.getText("image_head");
    r.image_feature = in.getText("image_feature");
    r.code = in.getInt("code");
    r.attack_id = in.getInt("attack_id");
    r.star = in.getText("star");
  });
}

// The key is the quality_id that card templates also carry, so a card's maximum level is found
// through its template's quality.
size_t loadTable(const std::string& file, stage::RefIntMap<CardQualityProperties>& table) {
  return loadRecords(file, table, "quality_id", [](const JsonFields& in, CardQualityProperties& r) {
    r.quality_id = in.getInt("quality_id");
    r.max_level = in.getInt("max_level");
  });
}

size_t loadTable(const std::string& file, stage::RefIntMap<CardSkill>& table) {
  return loadRecords(file, table, "skill_id", [](const JsonFields& in, CardSkill& r) {
    r.skill_id = in.getInt("skill_id");
    // No skill is marked by the text "null". A missing name reads as empty text, for which
    // isNoSkill is false.
    r.name = in.getText("name");
    r.max_level = in.getInt("max_level");
    r.damage = in.getInt("damage");
    r.probablity = in.getInt("probablity");
    r.growth = in.getInt("growth");
    r.icon = in.getText("icon");
    r.discribe = in.getText("discribe");
    // The JSON key is "class", while the field needs its trailing underscore because the plain
    // word is reserved in C++.
    r.class_ = in.getInt("class");
    // In the action fields -1 means no animation; an absent key gives 0, which is an ordinary id.
    r.enemy_action = in.getInt("enemy_action");
    r.enemy_round = in.getInt("enemy_round");
    r.friend_action = in.getInt("friend_action");
    r.friend_round = in.getInt("friend_round");
    r.buffID1 = in.getInt("buffID1");
    r.buffID2 = in.getInt("buffID2");
  });
}

size_t loadTable(const std::string& file, stage::RefIntMap<BuffModel>& table) {
  return loadRecords(file, table, "ID", [](const JsonFields& in, BuffModel& r) {
    r.ID = in.getInt("ID");
    r.buff_type = in.getInt("buff_type");
    r.effect_round = in.getInt("effect_round");
    // The word "null" has to be in the file to mean no floating word, as an absent key gives empty
    // text instead.
    r.word = in.getText("word");
    r.target = in.getInt("target");
    r.priority = in.getInt("priority");
    r.action = in.getInt("action");
    r.effect_number = in.getInt("effect_number");
  });
}

// Evolution needs are looked up by quality, not by card, so all cards of one quality share a
// record.
size_t loadTable(const std::string& file, stage::RefIntMap<EvolveConfig>& table) {
  return loadRecords(file, table, "quality_id", [](const JsonFields& in, EvolveConfig& r) {
    r.quality_id = in.getInt("quality_id");
    r.mq_0 = in.getInt("mq_0");
    r.mq_2 = in.getInt("mq_2");
    r.mq_4 = in.getInt("mq_4");
    r.mq_6 = in.getInt("mq_6");
  });
}

size_t loadTable(const std::string& file, stage::RefIntMap<SpSkill>& table) {
  return loadRecords(file, table, "id", [](const JsonFields& in, SpSkill& r) {
    r.id = in.getInt("id");
    r.effectId = in.getInt("effectId");
    r.icon1 = in.getText("icon1");
    r.icon2 = in.getText("icon2");
    r.name = in.getText("name");
    r.consume = in.getInt("consume");
    // SpSkillCell uses this text as a sprite-frame name, so the sheet that holds the frame must be
    // loaded before such a row is filled.
    r.image = in.getText("image");
  });
}

size_t loadTable(const std::string& file, stage::RefIntMap<AnimationElementModel>& table) {
  return loadRecords(file, table, "id", [](const JsonFields& in, AnimationElementModel& r) {
    r.id = in.getInt("id");
    r.imageName = in.getText("imageName");
    r.animationName = in.getText("animationName");
    // Either coordinate at -1 means no fixed position. An entry that leaves both out therefore
    // gets the point (0, 0).
    r.pointX = in.getInt("pointX");
    r.pointY = in.getInt("pointY");
    r.ccbFile = in.getText("ccbFile");
    r.soundEffect = in.getText("soundEffect");
    r.position = in.getInt("position");
    r.delayTime = in.getFloat("delayTime");
  });
}

size_t loadTable(const std::string& file, stage::RefIntMap<HelpInterfaceElement>& table) {
  return loadRecords(file, table, "ID", [](const JsonFields& in, HelpInterfaceElement& r) {
    r.ID = in.getInt("ID");
    // This is an ID in the help question table. The link is not resolved here, so the two help
    // files can be loaded in either order.
    r.childPoint = in.getInt("childPoint");
    r.childNumber = in.getInt("childNumber");
    r.describe = in.getText("describe");
  });
}

size_t loadTable(const std::string& file, stage::RefIntMap<HelpFunctionElement>& table) {
  return loadRecords(file, table, "ID", [](const JsonFields& in, HelpFunctionElement& r) {
    r.ID = in.getInt("ID");
    r.describe = in.getText("describe");
    r.content = in.getText("content");
  });
}

size_t loadTable(const std::string& file, stage::RefIntMap<BuyStoneElement>& table) {
  return loadRecords(file, table, "ID", [](const JsonFields& in, BuyStoneElement& r) {
    r.ID = in.getInt("ID");
    r.number = in.getText("number");
    r.average = in.getText("average");
    r.rmb = in.getText("rmb");
    // The price is read twice in different forms: rmb as text and money as a number.
    r.money = in.getFloat("money");
    r.stone = in.getInt("stone");
    r.gift = in.getInt("gift");
  });
}

size_t loadTable(const std::string& file, stage::RefIntMap<MessionElement>& table) {
  return loadRecords(file, table, "id", [](const JsonFields& in, MessionElement& r) {
    r.id = in.getInt("id");
    r.description = in.getText("description");
    r.gift = in.getText("gift");
    r.image = in.getText("image");
  });
}

size_t loadTable(const std::string& file, stage::RefIntMap<GuideNpcElement>& table) {
  return loadRecords(file, table, "id", [](const JsonFields& in, GuideNpcElement& r) {
    r.id = in.getInt("id");
    // The page count is taken as it stands, so the file has to keep it in step with the three
    // message fields.
    r.acount = in.getInt("acount");
    r.message1 = in.getText("message1");
    r.message2 = in.getText("message2");
    r.message3 = in.getText("message3");
  });
}

size_t loadTable(const std::string& file, stage::RefIntMap<GameSceneRes>& table) {
  // Capturing file by reference is sound because loadRecords calls the lambda only while it runs
  // and does not keep it.
  return loadRecords(file, table, "sceneId", [&file](const JsonFields& in, GameSceneRes& r) {
    r.sceneId = in.getInt("sceneId");
    // The list is taken from the raw JSON element, since its entries need checks of their own that
    // the single-value getters do not make.
    const Json::Value& images = in.object()["imageArray"];
    // A scene without a list is no fault: its record is still stored, with an empty imageArray,
    // and nothing is logged.
    if (images.isNull()) return;
    if (!images.isArray()) {
      logConfigFault(file, "scene " + std::to_string(r.sceneId) + ": \"imageArray\" is not an array");
      return;
    }
    // Entries are taken two at a time, texture then sheet. The list "a.png", "a.plist", "b.png"
    // becomes "a.png", "a.plist", "b.png", "null".
    for (Json::ArrayIndex j = 0; j < images.size(); j += 2) {
      const Json::Value& texture = images[j];
      // Skipping moves on by a whole pair, so the entries after a bad texture name keep their
      // roles.
      if (!texture.isString() || texture.asString().empty()) {
        logConfigFault(file, "scene " + std::to_string(r.sceneId) + ": entry " + std::to_string(j) +
                                 " is not a texture name; pair skipped");
        continue;
      }
      std::string sheet;
      // A list of odd length ends in a texture without a partner; its sheet stays empty and is
      // stored as "null" below.
      if (j + 1 < images.size()) {
        const Json::Value& s = images[j + 1];
        if (s.isString())
          sheet = s.asString();
        else if (!s.isNull())
          logConfigFault(file, "scene " + std::to_string(r.sceneId) + ": entry " + std::to_string(j + 1) +
                                   " is not a sheet name; taken as none");
      }
      // Both halves are pushed together, which keeps the list's length even; sceneReleaseResource
      // steps through it by twos and relies on that.
      r.imageArray.push_back(texture.asString());
      r.imageArray.push_back(sheet.empty() ? std::string("null") : sheet);
    }
  });
}

// These elements have no key field, so loadRecords cannot serve: the key is the position of a
// pair's first element. Five elements give three records under 0, 2 and 4.
size_t loadTable(const std::string& file, stage::RefIntMap<skillImageElement>& table) {
  const Json::Value root = tableDocument(file);
  // The "imageName" of one element; empty (with a log line when it is not an object) otherwise.
  auto imageOf = [&](Json::ArrayIndex i) {
    const Json::Value& element = root[i];
    if (!element.isObject()) {
      logConfigFault(file, elementName(i) + " is not an object; read as empty");
      // An empty name stands in for the bad element instead of dropping it, so the later pairs
      // keep their keys.
      return std::string();
    }
    return JsonFields(element, file.c_str(), static_cast<int>(i)).getText("imageName");
  };
  size_t stored = 0;
  for (Json::ArrayIndex i = 0; i < root.size(); i += 2) {
    auto record = stage::RefPtr<skillImageElement>::adopt(new skillImageElement());
    record->imageName1 = imageOf(i);
    // With an odd number of elements the last record has only its first name, and imageName2 stays
    // empty.
    if (i + 1 < root.size()) record->imageName2 = imageOf(i + 1);
    table.set(static_cast<int>(i), record.get());
    ++stored;
  }
  return stored;
}

// Fills every table from its file. The order is free, as no loader looks into another table. The
// returned counts are not used, so a file that cannot be read shows up only in the log and adds
// nothing to its table. Nothing is cleared first: a second call sets the same keys again and
// leaves keys that are no longer in a file.
void ConfigTables::loadAll() {
  loadTable("config_Achievement.json", achievements);
  loadTable("config_Gift.json", achievementGifts);
  loadTable("config_Dungeon.json", dungeons);
  // The three mission files go to separate tables, so the same id may occur in each; a mission is
  // identified by room type and id together.
  loadTable("config_Mession_Normal.json", normalMissions);
  loadTable("config_Mession_Hero.json", heroMissions);
  loadTable("config_Mession_Activity.json", eventMissions);
  loadTable("config_Card.json", cards);
  loadTable("config_Quality.json", qualities);
  loadTable("config_Skill.json", skills);
  loadTable("config_BuffID.json", buffs);
  loadTable("config_Evolve.json", evolutions);
  loadTable("config_Sp.json", spSkills);
  loadTable("config_Animation.json", animations);
  loadTable("sceneResConfig.json", sceneResources);
  loadTable("config_Interface.json", helpInterfaces);
  loadTable("config_Function.json", helpFunctions);
  loadTable("config_StoneBuy.json", stoneOffers);
  // Dailies and tasks share a record type but not a table, so their ids may overlap as well.
  loadTable("config_Daily.json", dailies);
  loadTable("config_Task.json", tasks);
  loadTable("skill_image.json", skillImages);
}

const stage::RefIntMap<MessionModel>* ConfigTables::missionTable(int roomType) const {
  switch (roomType) {
    case 1:
      return &normalMissions;
    case 2:
      return &heroMissions;
    case 3:
    // Room types 3 and 4 both draw on the activity missions.
    case 4:
      return &eventMissions;
    default:
      return nullptr;
  }
}

MessionModel* ConfigTables::mission(int roomType, int id) const {
  const stage::RefIntMap<MessionModel>* table = missionTable(roomType);
  // Null means either an unknown room type or an id its table lacks; the caller cannot tell which.
  return table != nullptr ? table->get(id) : nullptr;
}

// Mode 1 loads a scene's sprite sheets and mode 0 releases its sheets and textures. An unknown
// scene or any other mode does nothing.
void ConfigTables::sceneReleaseResource(const stage::RefIntMap<GameSceneRes>& table, int id, int mode) {
  const GameSceneRes* res = table.get(id);
  if (res == nullptr || (mode != 0 && mode != 1)) return;
  stage::SpriteFrameCache* frames = stage::SpriteFrameCache::getInstance();
  const std::vector<std::string>& images = res->imageArray;
  for (size_t i = 0; i + 1 < images.size(); i += 2) {
    const std::string& texture = images[i];
    const std::string& sheet = images[i + 1];
    // The text "null" is the mark that the table loader stores for a texture without a sheet.
    const bool hasSheet = sheet != "null";
    if (mode == 1) {
      // Loading goes through the sheets alone: a texture without one is passed over here, though
      // mode 0 still removes it from the texture cache.
      if (hasSheet) frames->addSpriteFramesWithFile(sheet, texture);
    } else {
      // The sheet's frames go before the texture they are cut from, so none of them stays cached
      // once the texture has been removed.
      if (hasSheet) frames->removeSpriteFramesFromFile(sheet);
      stage::TextureCache::getInstance()->removeTextureForKey(texture);
    }
  }
}

void ConfigTables::resourcesLoad() {
  // The card icons are loaded by name, outside the scene table, so they do not depend on which
  // scene's resources are loaded.
  stage::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("CardIcon.plist", "CardIcon.png");
}
