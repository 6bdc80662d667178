#pragma once
// One event achievement of "config_Activity_Achievement.json" (a JSON array of objects): the score it
// takes and its two coin rewards, keyed by ID.

#include "engine/RefContainers.h"

class ActivityAchievementConfig : public stage::Ref {
 public:
  static constexpr const char* kFile = "config_Activity_Achievement.json";

  int ID = -1;
  int point = 0;
  int coin_A = 0;
  int coin_B = 0;

  // Reads the file into the table, keyed by ID (a missing or broken file gives none).
  static void readTable(stage::RefIntMap<ActivityAchievementConfig>* table);
};
