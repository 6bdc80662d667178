/*
 * Decides listings, choices and positions for quest selection from plain numbers alone. The
 * functions share no state and call no screen, so each result depends only on its arguments and
 * they may be called in any order. Callers get ids, choices or icon places back and do the drawing
 * and sending themselves.
 */
#include "battle/QuestRules.h"

#include <algorithm>
#include <set>

namespace {

// The table's ids from `high` down to `low`, highest first.
std::vector<int> idsDownFrom(int high, int low, const std::set<int>& table) {
  std::vector<int> ids;
  if (high < low) return ids;
  // upper_bound gives the first id above high, so the iterator steps back before it is read, and
  // the loop ends at begin() without reading past it. With ids 1, 2, 5, 9, high 6 and low 2, it
  // starts at 9, takes 5 and 2, and stops at 1.
  for (auto it = table.upper_bound(high); it != table.begin();) {
    --it;
    if (*it < low) break;
    ids.push_back(*it);
  }
  return ids;
}

}  // namespace

QuestRules::DungeonList QuestRules::listDungeons(int roomType, int id, const std::vector<int>& activityStar,
                                                 const std::vector<int>& tableIds) {
  const std::set<int> table(tableIds.begin(), tableIds.end());
  DungeonList list;
  if (roomType == kNormal || roomType == kHero) {
    list.ids = idsDownFrom(id, 1, table);
  } else if (roomType == kEvent) {
    list.ids = idsDownFrom(id, kFirstEventDungeon, table);
    // Counted before the star dungeons are appended, because tappedDungeon tells the two kinds
    // apart by comparing a row's index with this count.
    list.ordinaryEventRows = static_cast<int>(list.ids.size());
    for (auto it = activityStar.rbegin(); it != activityStar.rend(); ++it)
      if (table.count(*it) != 0) list.ids.push_back(*it);
  }
  return list;
}

QuestRules::DungeonChoice QuestRules::tappedDungeon(int roomType, int rowDungeonId, int index,
                                                    int eventDungeonCount) {
  DungeonChoice choice;
  choice.dungeonId = rowDungeonId;
  choice.roomType = roomType;
  if (roomType == kEvent || roomType == kEventStar)
    choice.roomType = index < eventDungeonCount ? kEvent : kEventStar;
  return choice;
}

// Integer division picks the row and the remainder the column: n = 7 gives x = 0 + 2 * 85 + 200 =
// 370 and y = 347 - 125 = 222.
stage::Point QuestRules::dropCardPlace(int n) {
  const int x = (n / 10) * 500 + (n % 5) * 85 + 200;
  const int y = 347 - (n / 5) * 125;
  return stage::Point(static_cast<float>(x), static_cast<float>(y));
}

QuestRules::Confirm QuestRules::confirm(int roomType, int currentStamina, int maximumStamina, int cost) {
  if (maximumStamina >= cost) return currentStamina < cost ? Confirm::OfferStamina : Confirm::Enter;
  return roomType == kEventStar ? Confirm::TooLowForStar : Confirm::Nothing;
}

std::vector<QuestRules::StarIcon> QuestRules::dungeonStars(int star) {
  std::vector<StarIcon> icons;
  for (int k = 0; k < star; ++k)
    icons.push_back({"icon_scene_star01.png", stage::Point(30.0f + 25.0f * static_cast<float>(k), 33)});
  return icons;
}

// For 13 stars, ten of the first icon run from x 75 to 255, then three of the second lie at 75, 95
// and 115. At ten or fewer the second loop does not run.
std::vector<QuestRules::StarIcon> QuestRules::missionStars(int star) {
  std::vector<StarIcon> icons;
  auto place = [](int k) { return stage::Point(75.0f + 20.0f * static_cast<float>(k), 80); };
  for (int k = 0; k < std::min(star, 10); ++k) icons.push_back({"icon_scene_star01.png", place(k)});
  for (int k = 0; k < star - 10; ++k) icons.push_back({"icon_scene_star02.png", place(k)});
  return icons;
}

std::vector<QuestRules::StarIcon> QuestRules::roomStars(int star) {
  std::vector<StarIcon> icons;
  if (star <= 0) return icons;
  // The place comes from the icons already in the list, so the second kind continues where the
  // first ended. 25 stars give two at 220 and 240, then three at 260, 280 and 300.
  auto place = [](size_t k) { return stage::Point(220.0f + 20.0f * static_cast<float>(k), 15); };
  for (int k = 0; k < star / 11; ++k) icons.push_back({"icon_scene_star02.png", place(icons.size())});
  for (int k = 0; k < star % 11; ++k) icons.push_back({"icon_scene_star01.png", place(icons.size())});
  return icons;
}

int QuestRules::shownMinutes(int minutes) {
  return std::min(minutes, 9999);
}
