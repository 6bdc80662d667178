#pragma once
// The text table: the texts of "string.json" that the client keeps, one field per key.
//
// "string.json" is an array of objects. Every element in turn sets every field to its value for the
// field's key (the empty text when it lacks the key), so the last element decides. Keys not listed
// here are read by the screens that need them, from the file itself.

#include <json/value.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ref.h"

class GameConfig : public stage::Ref {
 public:
  GameConfig() = default;

  // Reads the file through JsonFileAnalysis; a missing or broken file leaves the fields as they are.
  void loadFromFile(const std::string& name = "string.json");
  // The same for a parsed document; `source` names it in log lines.
  void loadFromJson(const Json::Value& root, const std::string& source);

  // The 67 keys, in field order.
  static const std::vector<std::string>& keys();
  // The field a key fills; null for a key the table does not keep.
  std::string* fieldForKey(const std::string& key);

  // Bounds-checked reads of the numbered texts (empty out of range).
  const std::string& phraseText(int index) const;      // "0" .. "29"
  const std::string& rewardTypeText(int index) const;  // "rewardType1" .. "rewardType6"
  const std::string& rewardWayText(int index) const;   // "rewardWay1" .. "rewardWay11"

  std::string act;
  std::string def;
  std::string cost;
  std::string evolutionCard;
  std::string strengthenCard;
  std::string skillCard;
  std::string goldCard;
  std::string month;
  std::string day;
  std::string hour;
  std::string minute;
  std::string ingame;
  std::string robut;
  std::array<std::string, 30> phrase;     // keys "0" to "29": the battle's shout phrases
  std::array<std::string, 7> rewardType;  // index 1 to 6: "rewardType%d" (index 0 unused)
  std::array<std::string, 12> rewardWay;  // index 1 to 11: "rewardWay%d" (index 0 unused)
  std::string image_head;
  std::string monthnotice;
  std::string jineng;
  std::string selectRed;
  std::string selectGreen;
  std::string selectBlue;
  std::string guideGetBaoWu;

 private:
  std::vector<std::pair<const std::string*, std::string*>> fields();
};
