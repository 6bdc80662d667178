#pragma once
// The configuration tables: loading of the configuration files into tables keyed by an integer
// field of their records, and the per-screen sprite sheets of "sceneResConfig.json".
//
// Every configuration file is a JSON array of objects, one record per element, read in order; a
// later element with the same key replaces the earlier one. A key that an element lacks reads as 0,
// 0.0 or the empty text. Nothing in a file stops a load: a missing, empty or unparsable file, a
// document that is not an array, an element that is not an object or whose key field is not an
// integer are each one assertion log line and leave the rest of the table as it is; a field of the
// wrong type is a log line and reads as if it were missing. Lookups of an id a table lacks give null.
//
// The load functions add to the table they are given; ConfigTables holds one table per file and loads
// all of them in start-up order. Main thread only.

#include <cstddef>
#include <string>

#include "core/ConfigRecords.h"
#include "engine/RefContainers.h"

// The screens' ids for sceneReleaseResource: each selects the "sceneResConfig.json" entry whose
// sceneId equals it.
enum GAME_SCENE_CONFIG {
  GAME_SCENE_HOME = 1,
  GAME_SCENE_BATTLE_QUEST = 2,
  GAME_SCENE_BATTLE = 3,
  GAME_SCENE_BATTLE_RESULT = 4,
  GAME_SCENE_FRIEND_ROOMS = 5,
  GAME_SCENE_TEAMMATES = 6,
  GAME_SCENE_CARD_SALE = 7,
  GAME_SCENE_CARD_BAG = 8,
  GAME_SCENE_CARD_TEAM = 9,
  GAME_SCENE_STRENGTHEN = 10,
  GAME_SCENE_EVOLUTION = 11,
  GAME_SCENE_DRAW_RESULT = 12,
  GAME_SCENE_CARD_DRAW = 13,
  GAME_SCENE_FRIENDS = 14,
  GAME_SCENE_CHAT = 15,
  GAME_SCENE_CARD_BOOK = 16,
  GAME_SCENE_SP_EQUIP = 17,
  GAME_SCENE_STONE_SHOP = 18,
  GAME_SCENE_HELP = 19,
  GAME_SCENE_SETTINGS = 20,
  GAME_SCENE_MISSIONS = 21,
  GAME_SCENE_ACHIEVEMENTS = 22,
};

// Each loads one file into the table (keys as the record classes say) and returns the number of
// records stored.
size_t loadTable(const std::string& file, stage::RefIntMap<AchievementModel>& table);
size_t loadTable(const std::string& file, stage::RefIntMap<AchievementGift>& table);
size_t loadTable(const std::string& file, stage::RefIntMap<DungeonModel>& table);
size_t loadTable(const std::string& file, stage::RefIntMap<MessionModel>& table);
size_t loadTable(const std::string& file, stage::RefIntMap<CardsProperties>& table);
size_t loadTable(const std::string& file, stage::RefIntMap<CardQualityProperties>& table);
size_t loadTable(const std::string& file, stage::RefIntMap<CardSkill>& table);
size_t loadTable(const std::string& file, stage::RefIntMap<BuffModel>& table);
size_t loadTable(const std::string& file, stage::RefIntMap<EvolveConfig>& table);
size_t loadTable(const std::string& file, stage::RefIntMap<SpSkill>& table);
size_t loadTable(const std::string& file, stage::RefIntMap<AnimationElementModel>& table);
size_t loadTable(const std::string& file, stage::RefIntMap<HelpInterfaceElement>& table);
size_t loadTable(const std::string& file, stage::RefIntMap<HelpFunctionElement>& table);
size_t loadTable(const std::string& file, stage::RefIntMap<BuyStoneElement>& table);
size_t loadTable(const std::string& file, stage::RefIntMap<MessionElement>& table);
size_t loadTable(const std::string& file, stage::RefIntMap<GuideNpcElement>& table);
// Each element gives sceneId and imageArray, read in pairs (texture, sheet); an empty sheet name or
// "null" is kept as "null" (a texture without a sheet); a pair whose texture is missing is skipped.
size_t loadTable(const std::string& file, stage::RefIntMap<GameSceneRes>& table);
// Elements in pairs: one record per pair with the "imageName" of both, under the position of the
// first (0, 2, 4, ...); with an odd count the last record's second text is empty.
size_t loadTable(const std::string& file, stage::RefIntMap<skillImageElement>& table);

class ConfigTables {
 public:
  // Loads the 20 configuration files in start-up order ("config_Achievement.json" first,
  // "skill_image.json" last).
  void loadAll();

  // The record of an id, or null.
  CardsProperties* card(int id) const { return cards.get(id); }
  CardSkill* skill(int id) const { return skills.get(id); }
  CardQualityProperties* quality(int id) const { return qualities.get(id); }
  // The mission table of a room type: 1 normal, 2 hero, 3 and 4 event; null for any other.
  const stage::RefIntMap<MessionModel>* missionTable(int roomType) const;
  MessionModel* mission(int roomType, int id) const;

  // Loads (mode 1) or unloads (mode 0) the sprite sheets of the screen `id` as the table lists them;
  // an id without an entry, or any other mode, does nothing. Unloading removes the sheet's frames
  // and, for every pair, the texture.
  static void sceneReleaseResource(const stage::RefIntMap<GameSceneRes>& table, int id, int mode);
  void sceneReleaseResource(int id, int mode) const { sceneReleaseResource(sceneResources, id, mode); }
  // Loads the card icon sheet "CardIcon.plist" with "CardIcon.png".
  static void resourcesLoad();

  stage::RefIntMap<AchievementModel> achievements;        // "config_Achievement.json"
  stage::RefIntMap<AchievementGift> achievementGifts;     // "config_Gift.json"
  stage::RefIntMap<DungeonModel> dungeons;                // "config_Dungeon.json"
  stage::RefIntMap<MessionModel> normalMissions;          // "config_Mession_Normal.json"
  stage::RefIntMap<MessionModel> heroMissions;            // "config_Mession_Hero.json"
  stage::RefIntMap<MessionModel> eventMissions;           // "config_Mession_Activity.json"
  stage::RefIntMap<CardsProperties> cards;                // "config_Card.json"
  stage::RefIntMap<CardQualityProperties> qualities;      // "config_Quality.json"
  stage::RefIntMap<CardSkill> skills;                     // "config_Skill.json"
  stage::RefIntMap<BuffModel> buffs;                      // "config_BuffID.json"
  stage::RefIntMap<EvolveConfig> evolutions;              // "config_Evolve.json"
  stage::RefIntMap<SpSkill> spSkills;                     // "config_Sp.json"
  stage::RefIntMap<AnimationElementModel> animations;     // "config_Animation.json"
  stage::RefIntMap<GameSceneRes> sceneResources;          // "sceneResConfig.json"
  stage::RefIntMap<HelpInterfaceElement> helpInterfaces;  // "config_Interface.json"
  stage::RefIntMap<HelpFunctionElement> helpFunctions;    // "config_Function.json"
  stage::RefIntMap<BuyStoneElement> stoneOffers;          // "config_StoneBuy.json"
  stage::RefIntMap<MessionElement> dailies;               // "config_Daily.json"
  stage::RefIntMap<MessionElement> tasks;                 // "config_Task.json"
  stage::RefIntMap<skillImageElement> skillImages;        // "skill_image.json"
};
