/*
 * Copies the texts of a parsed JSON array into the members of the table. The names from keys() and
 * the member addresses from fields() are two lists joined by position, and both loading and the
 * search by key go through those pairs. A new text must therefore be added at the same place in
 * both lists, or every text after it lands in the wrong member.
 */
#include "core/GameConfig.h"

#include "core/JsonFileAnalysis.h"

namespace {

// A static text, because the accessors return a reference that has to outlive the call.
const std::string& emptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

const std::vector<std::string>& GameConfig::keys() {
  // Built once and kept, since fields() hands out pointers to these strings. The order is 13
  // names, 30 numbers, 6 reward types, 11 reward ways and 7 more names: 67 in all.
  static const std::vector<std::string> list = [] {
    std::vector<std::string> k = {"act",       "def",      "cost",  "evolutionCard", "strengthenCard",
                                  "skillCard", "goldCard", "month", "day",           "hour",
                                  "minute",    "ingame",   "robut"};
    for (int i = 0; i < 30; ++i) k.push_back(std::to_string(i));
    for (int i = 1; i <= 6; ++i) k.push_back("rewardType" + std::to_string(i));
    for (int i = 1; i <= 11; ++i) k.push_back("rewardWay" + std::to_string(i));
    for (const char* key :
         {"image_head", "monthnotice", "jineng", "selectRed", "selectGreen", "selectBlue", "guideGetBaoWu"})
      k.push_back(key);
    return k;
  }();
  return list;
}

// The pairs point into this object and are good only while it lives.
std::vector<std::pair<const std::string*, std::string*>> GameConfig::fields() {
  std::vector<std::string*> targets = {&act,       &def,      &cost,  &evolutionCard, &strengthenCard,
                                       &skillCard, &goldCard, &month, &day,           &hour,
                                       &minute,    &ingame,   &robut};
  for (std::string& s : phrase) targets.push_back(&s);
  // Index 0 is left out here as in keys(), so "rewardType1" and rewardType[1] both stand at
  // position 43, counted from 0.
  for (int i = 1; i <= 6; ++i) targets.push_back(&rewardType[static_cast<size_t>(i)]);
  for (int i = 1; i <= 11; ++i) targets.push_back(&rewardWay[static_cast<size_t>(i)]);
  for (std::string* s :
       {&image_head, &monthnotice, &jineng, &selectRed, &selectGreen, &selectBlue, &guideGetBaoWu})
    targets.push_back(s);

  const std::vector<std::string>& names = keys();
  std::vector<std::pair<const std::string*, std::string*>> out;
  out.reserve(names.size());
  // Stops at the end of the shorter list, so no pair is made without a partner.
  for (size_t i = 0; i < names.size() && i < targets.size(); ++i) out.emplace_back(&names[i], targets[i]);
  return out;
}

// Builds the pairs anew and searches them in order on each call; the pointer lets the caller
// change the text.
std::string* GameConfig::fieldForKey(const std::string& key) {
  for (const auto& f : fields())
    if (*f.first == key) return f.second;
  return nullptr;
}

const std::string& GameConfig::phraseText(int index) const {
  return index >= 0 && index < 30 ? phrase[static_cast<size_t>(index)] : emptyText();
}

const std::string& GameConfig::rewardTypeText(int index) const {
  return index >= 1 && index <= 6 ? rewardType[static_cast<size_t>(index)] : emptyText();
}

const std::string& GameConfig::rewardWayText(int index) const {
  return index >= 1 && index <= 11 ? rewardWay[static_cast<size_t>(index)] : emptyText();
}

void GameConfig::loadFromFile(const std::string& name) {
  loadFromJson(JsonFileAnalysis::getInstance()->getJsonFromFile(name), name);
}

void GameConfig::loadFromJson(const Json::Value& root, const std::string& source) {
  if (root.isNull()) return;  // already logged by the reader
  if (!root.isArray()) {
    logConfigFault(source, "the document is not an array; no text read");
    return;
  }
  // Made once, because the same members are filled from each element.
  const auto targets = fields();
  for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
    const Json::Value& element = root[i];
    if (!element.isObject()) {
      // A skipped element changes nothing: the texts read from the elements before it stay.
      logConfigFault(source, "element " + std::to_string(i) + " is not an object; skipped");
      continue;
    }
    JsonFields in(element, source.c_str(), static_cast<int>(i));
    for (const auto& f : targets) in.readText(f.first->c_str(), f.second);
  }
}
