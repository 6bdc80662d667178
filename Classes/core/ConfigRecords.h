#pragma once
// The records of the configuration files, one class per kind of file. Fields carry the names of the
// JSON keys they are read from (`class_` stands for the skill key "class", a reserved word here).
//
// The defaults below are those of a record made in code (an empty SP slot, for example). A record
// read from a file takes 0, 0.0 or the empty text for every key its entry lacks (ConfigTables.h).

#include <string>
#include <vector>

#include "engine/Ref.h"

// "config_Achievement.json", keyed by ID.
class AchievementModel : public stage::Ref {
 public:
  int ID = -1;
  std::string image;  // sprite-frame name of the achievement's picture
  int gift1 = -1;     // ids in the achievement gift table
  int gift2 = -1;
  int gift3 = -1;
  int gift4 = -1;
};

// "config_Gift.json", keyed by ID: one condition of an achievement.
class AchievementGift : public stage::Ref {
 public:
  int ID = -1;
  std::string name;
  int number = -1;
  std::string quest;
  std::string mession;
};

// "config_Dungeon.json", keyed by id.
class DungeonModel : public stage::Ref {
 public:
  int id = -1;
  std::string name;
  int star = 0;
  int color_r = 0;
  int color_g = 0;
  int color_b = 0;
};

// "config_Mession_Normal.json", "config_Mession_Hero.json" and "config_Mession_Activity.json",
// keyed by id.
class MessionModel : public stage::Ref {
 public:
  int id = -1;
  std::string name;
  int star = -1;
  int cost = -1;
  int show_type = -1;
  std::string describe_1;
  std::string describe_2;
  std::string boss;     // image file of the boss shown in the preview
  std::string bgImage;  // sprite-frame names of the battle background
  std::string frontImage;
  std::string imageName;  // base name of the battle's sprite sheet ("%s.plist", "%s.png")
  int daily = 0;
  // Not from the file: the treasure mark that quest selection writes (0 none, 1 not yet taken,
  // 2 taken).
  int treasureMark = 0;
};

// "config_Card.json", keyed by id: a card template.
class CardsProperties : public stage::Ref {
 public:
  int id = -1;
  std::string name;
  int quality_id = -1;
  int breed = -1;  // element: 0 water, 1 fire, 2 wood, 3 earth (enemies only)
  int attribute = -1;
  int cost = -1;
  int hp = -1;
  float growth_hp = 0.0f;
  int attack = -1;
  float growth_attack = -1.0f;
  int armor = -1;
  float growth_armor = -1.0f;
  int skill_id = -1;  // -1: no skill
  std::string image_src;
  int preview_id = -1;  // the template it evolves into; -1: none
  std::string frame_src;
  int isMaterial = -1;  // 0 ordinary, 1 evolution, 2 strengthen, 3 skill material, 4 gold card
  std::string image_head;
  std::string image_feature;
  int code = -1;
  int attack_id = -1;
  std::string star;
};

// "config_Quality.json", keyed by quality_id.
class CardQualityProperties : public stage::Ref {
 public:
  int quality_id = -1;
  int max_level = -1;
};

// "config_Skill.json", keyed by skill_id. A record whose name is "null" stands for no skill.
class CardSkill : public stage::Ref {
 public:
  bool isNoSkill() const { return name == "null"; }

  int skill_id = -1;
  std::string name;
  int max_level = -1;
  int damage = -1;
  int probablity = -1;
  int growth = -1;
  std::string icon;
  std::string discribe;
  int class_ = -1;
  int enemy_action = -1;  // animation ids; -1 none
  int enemy_round = -1;
  int friend_action = -1;
  int friend_round = -1;
  int buffID1 = -1;
  int buffID2 = -1;
};

// "config_BuffID.json", keyed by ID.
class BuffModel : public stage::Ref {
 public:
  int ID = -1;
  int buff_type = -1;
  int effect_round = -1;
  std::string word;  // floating word, "null" for none
  int target = -1;
  int priority = -1;
  int action = -1;  // animation id; -1 shows nothing
  int effect_number = -1;
};

// "config_Evolve.json", keyed by quality_id: evolution materials needed of qualities 0, 2, 4, 6.
class EvolveConfig : public stage::Ref {
 public:
  int quality_id = -1;
  int mq_0 = 0;
  int mq_2 = -1;
  int mq_4 = -1;
  int mq_6 = -1;
};

// "config_Sp.json", keyed by id. An empty SP slot is a record with id -1.
class SpSkill : public stage::Ref {
 public:
  int id = -1;
  int effectId = -1;
  std::string icon1;
  std::string icon2;
  std::string name;
  int consume = 0;
  std::string image;
};

// "config_Animation.json", keyed by id.
class AnimationElementModel : public stage::Ref {
 public:
  int id = -1;
  std::string imageName;  // "null" or an image that replaces the effect's picture
  std::string animationName;
  int pointX = -1;  // -1 in either: no fixed position
  int pointY = -1;
  std::string ccbFile;  // "null": no scene file
  std::string soundEffect;
  int position = -1;
  float delayTime = 0.0f;
};

// "sceneResConfig.json", keyed by sceneId: the textures and sprite sheets of one screen.
class GameSceneRes : public stage::Ref {
 public:
  int sceneId = -1;
  // Pairs: texture name, then sprite-sheet name or "null" for a texture without a sheet.
  std::vector<std::string> imageArray;
};

// "config_Interface.json", keyed by ID: a help topic.
class HelpInterfaceElement : public stage::Ref {
 public:
  int ID = -1;
  int childPoint = -1;  // ID of its first question
  int childNumber = 0;
  std::string describe;
};

// "config_Function.json", keyed by ID: a help question and its answer.
class HelpFunctionElement : public stage::Ref {
 public:
  int ID = -1;
  std::string describe;
  std::string content;
};

// "config_StoneBuy.json", keyed by ID: a stone offer.
class BuyStoneElement : public stage::Ref {
 public:
  int ID = -1;
  std::string number;
  std::string average;
  std::string rmb;
  float money = -1.0f;
  int stone = -1;
  int gift = -1;
};

// "config_Daily.json" and "config_Task.json", keyed by id: the texts of a mission.
class MessionElement : public stage::Ref {
 public:
  int id = -1;
  std::string description;
  std::string gift;
  std::string image;
};

// "skill_image.json", keyed by the position of the first of two consecutive entries.
class skillImageElement : public stage::Ref {
 public:
  std::string imageName1;
  std::string imageName2;
};

// "config_guide_log.json", keyed by id: one step of the first-time guide.
class GuideNpcElement : public stage::Ref {
 public:
  int id = 0;
  int acount = 0;  // pages, 1 to 3
  std::string message1;
  std::string message2;
  std::string message3;
};
