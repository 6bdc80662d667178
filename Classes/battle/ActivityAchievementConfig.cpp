/*
 * Turns the objects of a JSON array into reference-counted entries and puts them into the caller's
 * table, which is not emptied first.
 */
#include "battle/ActivityAchievementConfig.h"

#include "core/JsonFileAnalysis.h"

void ActivityAchievementConfig::readTable(stage::RefIntMap<ActivityAchievementConfig>* table) {
  const Json::Value root = JsonFileAnalysis::getInstance()->getJsonFromFile(kFile);
  if (!root.isArray()) return;
  for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
    // Elements that are not objects are skipped, but the index given to JsonFields still counts
    // them, so it stays the position in the file.
    if (!root[i].isObject()) continue;
    const JsonFields fields(root[i], kFile, static_cast<int>(i));
    auto entry = stage::RefPtr<ActivityAchievementConfig>::adopt(new ActivityAchievementConfig());
    entry->ID = fields.getInt("ID");
    entry->point = fields.getInt("point");
    entry->coin_A = fields.getInt("coin_A");
    entry->coin_B = fields.getInt("coin_B");
    table->set(entry->ID, entry.get());
  }
}
