#pragma once
// The rules of quest selection, its dungeon and mission list and the friend-room list that need no
// engine: which dungeons a dungeon reply lists, what a tapped dungeon row asks for, where the drop
// cards of a preview lie, how the star icons of the rows are laid out, what "buttonOK" does with the
// player's stamina, and how the bonus countdowns count. The screens only show what they decide.

#include <string>
#include <vector>

#include "engine/Geometry.h"

class QuestRules {
 public:
  // Room types (GameManager::m_roomType).
  static constexpr int kNormal = 1;
  static constexpr int kHero = 2;
  static constexpr int kEvent = 3;
  static constexpr int kEventStar = 4;
  // Ordinary event dungeons have ids from 101 on.
  static constexpr int kFirstEventDungeon = 101;

  // --- the dungeon list
  struct DungeonList {
    std::vector<int> ids;       // highest first, as the rows are listed
    int ordinaryEventRows = 0;  // room type 3: how many of `ids` are ordinary event dungeons
  };
  // The dungeons of a dungeon reply: in room types 1 and 2 the ids of the table from `id` down to 1;
  // in room type 3 those from `id` down to 101, then the ids of `activityStar` from its last element
  // to its first; in room type 4 none. Only ids the table has are listed (`tableIds`, any order), and
  // the walk goes over the table's ids, so a huge `id` costs nothing.
  static DungeonList listDungeons(int roomType, int id, const std::vector<int>& activityStar,
                                  const std::vector<int>& tableIds);

  // What a tap on the dungeon row at `index` asks for: the row's own dungeon id, and the room type
  // that goes with it. In the event list (room types 3 and 4) a row whose index is below the count of
  // ordinary event rows is room type 3, a later one (a star dungeon) room type 4; other room types
  // stay as they are.
  struct DungeonChoice {
    int dungeonId = -1;
    int roomType = kNormal;
  };
  static DungeonChoice tappedDungeon(int roomType, int rowDungeonId, int index, int eventDungeonCount);

  // --- the preview
  // The place of the n-th drop card (from 0) in the preview panel: five columns 85 apart, rows 125
  // apart; from the eleventh card on the columns start 500 further right.
  static stage::Point dropCardPlace(int n);

  // What "buttonOK" does for a mission of that cost.
  enum class Confirm {
    Enter,          // enough stamina: the room is asked for (or built, in course mode)
    OfferStamina,   // the maximum would do but the stamina left does not: the stamina dialog
    TooLowForStar,  // room type 4, the maximum is below the cost: a hint, nothing sent
    Nothing,        // room types 1 to 3, the maximum is below the cost: nothing at all
  };
  static Confirm confirm(int roomType, int currentStamina, int maximumStamina, int cost);

  // --- star icons of the rows
  struct StarIcon {
    std::string frame;
    stage::Point place;
  };
  // A dungeon row: "icon_scene_star01.png" at (30 + 25k, 33), one per star.
  static std::vector<StarIcon> dungeonStars(int star);
  // A mission row: up to ten "icon_scene_star01.png" at (75 + 20k, 80), then one
  // "icon_scene_star02.png" per star above ten from k = 0 on, drawn over the first ones (in drawing
  // order).
  static std::vector<StarIcon> missionStars(int star);
  // A friend-room row: star / 11 "icon_scene_star02.png" from (220, 15), followed directly by
  // star % 11 "icon_scene_star01.png", 20 apart.
  static std::vector<StarIcon> roomStars(int star);

  // --- the bonus countdowns
  // The minutes as the countdown label shows them (at most 9999).
  static int shownMinutes(int minutes);
};
