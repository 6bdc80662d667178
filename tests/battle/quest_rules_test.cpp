// The rules of quest selection, its list, the friend-room rows and the results without the engine.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "battle/FightResultRules.h"
#include "battle/QuestRules.h"

namespace {

// Checks the pure functions of QuestRules and FightResultRules with plain values, mostly as tables
// of inputs and expected results. The dungeon table is passed in as a list of ids, so nothing has
// to be loaded. The gaps in this list, 7 to 100 and 104 to 199, matter: a reply may name a highest
// id inside a gap, and the ids missing there must not become rows. The row list and its count of
// ordinary event rows then feed the choice made on a tap.
const std::vector<int> kShippedDungeons = {1, 2, 3, 4, 5, 6, 101, 102, 103, 200, 201, 202};

TEST(QuestRulesTest, ADungeonReplyListsTheTablesDungeonsHighestFirst) {
  struct Case {
    const char* what;
    int roomType;
    int id;
    std::vector<int> star;
    std::vector<int> listed;
    // The number of leading rows that are ordinary event dungeons; star dungeons begin at this
    // index, and tappedDungeon needs it to tell them apart.
    int ordinary;
  };
  // For room type 3 with id 105, the ids 105 and 104 are missing, so 103, 102 and 101 give three
  // ordinary rows, and the star ids follow in reverse as 202, 201. With INT_MAX the result must
  // come from walking the table, since counting down through every id would take far too long.
  const Case cases[] = {
      {"normal", 1, 6, {}, {6, 5, 4, 3, 2, 1}, 0},
      {"hero", 2, 3, {}, {3, 2, 1}, 0},
      {"id 0 lists none", 1, 0, {}, {}, 0},
      {"a missing record is left out", 1, 8, {}, {6, 5, 4, 3, 2, 1}, 0},
      {"events and star dungeons, last star first", 3, 105, {201, 202}, {103, 102, 101, 202, 201}, 3},
      {"an unknown star dungeon is left out", 3, 102, {200, 999}, {102, 101, 200}, 2},
      {"below the first event dungeon only stars", 3, 100, {200}, {200}, 0},
      {"event star dungeons list none", 4, 103, {200}, {}, 0},
      {"the largest id walks the table only",
       1,
       INT_MAX,
       {},
       {202, 201, 200, 103, 102, 101, 6, 5, 4, 3, 2, 1},
       0},
      {"the largest event id", 3, INT_MAX, {}, {202, 201, 200, 103, 102, 101}, 6},
  };
  for (const Case& c : cases) {
    const QuestRules::DungeonList list = QuestRules::listDungeons(c.roomType, c.id, c.star, kShippedDungeons);
    EXPECT_EQ(c.listed, list.ids) << c.what;
    EXPECT_EQ(c.ordinary, list.ordinaryEventRows) << c.what;
  }
}

TEST(QuestRulesTest, ATappedRowAsksForItsOwnDungeonAndTheEventRowsRoomType) {
  // Five ordinary event dungeons 105..101 and the star dungeons [200, 201, 202]: rows 105, 104, 103,
  // 102, 101, 202, 201, 200.
  const std::vector<int> table = {101, 102, 103, 104, 105, 200, 201, 202};
  const QuestRules::DungeonList list = QuestRules::listDungeons(3, 105, {200, 201, 202}, table);
  ASSERT_EQ((std::vector<int>{105, 104, 103, 102, 101, 202, 201, 200}), list.ids);
  struct Case {
    int index;
    int dungeonId;
    int roomType;
  };
  // Indexes 4 and 5 lie on either side of the border: with five ordinary rows, index 4 is still
  // room type 3 and index 5 is the first star row, type 4.
  for (const Case& c : {Case{4, 101, 3}, Case{5, 202, 4}, Case{7, 200, 4}, Case{0, 105, 3}}) {
    const auto choice = QuestRules::tappedDungeon(3, list.ids[c.index], c.index, list.ordinaryEventRows);
    EXPECT_EQ(c.dungeonId, choice.dungeonId) << c.index;
    EXPECT_EQ(c.roomType, choice.roomType) << c.index;
    // From the star list (room type 4 after a star row) the same rows ask the same.
    EXPECT_EQ(c.roomType,
              QuestRules::tappedDungeon(4, list.ids[c.index], c.index, list.ordinaryEventRows).roomType);
  }
  // With ids missing from the table the row still asks for the id it shows.
  const QuestRules::DungeonList gaps = QuestRules::listDungeons(3, 105, {201, 202}, kShippedDungeons);
  ASSERT_EQ((std::vector<int>{103, 102, 101, 202, 201}), gaps.ids);
  // Row 3 shows 202. Working the id out from the reply's highest id would give 105 - 3 = 102,
  // which is why the shown id is passed in.
  EXPECT_EQ(202, QuestRules::tappedDungeon(3, gaps.ids[3], 3, gaps.ordinaryEventRows).dungeonId);
  EXPECT_EQ(4, QuestRules::tappedDungeon(3, gaps.ids[3], 3, gaps.ordinaryEventRows).roomType);
  EXPECT_EQ(3, QuestRules::tappedDungeon(3, gaps.ids[2], 2, gaps.ordinaryEventRows).roomType);
  // Normal and hero rows keep their room type.
  EXPECT_EQ(1, QuestRules::tappedDungeon(1, 2, 1, 100).roomType);
  // An ordinary count of 0 would put row 1 among the stars for an event list; for room types 1 and
  // 2 the count has no effect.
  EXPECT_EQ(2, QuestRules::tappedDungeon(2, 2, 1, 0).roomType);
}

// Columns are 85 apart and rows 125: index 9 is column 4 of row 1, so 200 + 4 * 85 = 540 and 347 -
// 125 = 222. Index 10 drops to 97 but starts at 700 instead of 200.
TEST(QuestRulesTest, DropCardsFillFiveColumnsAndTheEleventhStartsFurtherRight) {
  EXPECT_EQ(stage::Point(200, 347), QuestRules::dropCardPlace(0));
  EXPECT_EQ(stage::Point(540, 347), QuestRules::dropCardPlace(4));
  EXPECT_EQ(stage::Point(200, 222), QuestRules::dropCardPlace(5));
  EXPECT_EQ(stage::Point(540, 222), QuestRules::dropCardPlace(9));
  EXPECT_EQ(stage::Point(700, 97), QuestRules::dropCardPlace(10));
}

// A maximum below the cost decides first, even when the current stamina would do: 50 of 3 against
// a cost of 4 does not enter. After that, equality is enough, so 4 against 4 enters and 3 offers
// stamina.
TEST(QuestRulesTest, ConfirmingWeighsStaminaAgainstTheMissionsCost) {
  using C = QuestRules::Confirm;
  struct Case {
    int roomType, current, maximum, cost;
    C expected;
  };
  const Case cases[] = {
      {1, 4, 40, 4, C::Enter},          {1, 3, 40, 4, C::OfferStamina},  {1, 4, 4, 4, C::Enter},
      {1, 3, 4, 4, C::OfferStamina},    {1, 50, 3, 4, C::Nothing},       {2, 50, 3, 4, C::Nothing},
      {3, 50, 3, 4, C::Nothing},        {4, 50, 3, 4, C::TooLowForStar}, {4, 20, 20, 20, C::Enter},
      {4, 19, 20, 20, C::OfferStamina},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, QuestRules::confirm(c.roomType, c.current, c.maximum, c.cost))
        << c.roomType << " " << c.current << "/" << c.maximum << " cost " << c.cost;
}

// Shortens an icon to its kind and place, such as "01@75,80". The kind is cut from a fixed
// position in the frame name, so renaming the frames breaks these checks.
std::vector<std::string> describe(const std::vector<QuestRules::StarIcon>& icons) {
  std::vector<std::string> out;
  for (const auto& icon : icons)
    out.push_back(icon.frame.substr(15, 2) + "@" + std::to_string(static_cast<int>(icon.place.x)) + "," +
                  std::to_string(static_cast<int>(icon.place.y)));
  return out;
}

TEST(QuestRulesTest, TheRowsDrawTheirStarsEachInItsOwnWay) {
  // A mission row of 13 stars: ten of the first kind, then three of the second over the first three.
  std::vector<std::string> mission = describe(QuestRules::missionStars(13));
  ASSERT_EQ(13u, mission.size());
  EXPECT_EQ("01@75,80", mission[0]);
  // Stars are 20 apart: 75 + 9 * 20 = 255 for the tenth.
  EXPECT_EQ("01@255,80", mission[9]);
  EXPECT_EQ((std::vector<std::string>{"02@75,80", "02@95,80", "02@115,80"}),
            std::vector<std::string>(mission.begin() + 10, mission.end()));
  EXPECT_EQ(3u, describe(QuestRules::missionStars(3)).size());
  // A friend-room row of 13: one of the second kind at 220, then two of the first.
  EXPECT_EQ((std::vector<std::string>{"02@220,15", "01@240,15", "01@260,15"}),
            describe(QuestRules::roomStars(13)));
  // Both kinds share the places from 220 on, 20 apart: 13 fills three places, the first with the
  // second kind, while 22 fills two, both with the second kind.
  EXPECT_EQ((std::vector<std::string>{"02@220,15", "02@240,15"}), describe(QuestRules::roomStars(22)));
  EXPECT_TRUE(QuestRules::roomStars(0).empty());
  EXPECT_EQ((std::vector<std::string>{"01@30,33", "01@55,33"}), describe(QuestRules::dungeonStars(2)));
}

TEST(QuestRulesTest, CountdownsShowAtMost9999Minutes) {
  EXPECT_EQ(0, QuestRules::shownMinutes(0));
  EXPECT_EQ(9998, QuestRules::shownMinutes(9998));
  EXPECT_EQ(9999, QuestRules::shownMinutes(9999));
  EXPECT_EQ(9999, QuestRules::shownMinutes(10000));
}

// Even indexes take the upper place and odd ones the lower, with columns 140 apart: drop 4 is in
// column 2, so x is 110 + 2 * 140 = 390, and it waits 4 * 0.4 = 1.6 seconds.
TEST(FightResultRulesTest, FiveDropsSettleInColumnsOfTwoOneEvery400Ms) {
  const float y = 693;
  const stage::Point expected[5] = {
      {110, y + 67}, {110, y - 113}, {250, y + 67}, {250, y - 113}, {390, y + 67}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], FightResultRules::dropPlace(i, y)) << i;
  EXPECT_FLOAT_EQ(1.6f, FightResultRules::dropDelay(4));
  EXPECT_FLOAT_EQ(693, FightResultRules::cardFrameY(960, 400, 260));
  EXPECT_FLOAT_EQ(343, FightResultRules::infoFrameY(693, 400, 260));
}

TEST(FightResultRulesTest, TheExperienceBarIsAFractionWithinItsEnds) {
  EXPECT_FLOAT_EQ(0, FightResultRules::expPercent(50, 0));
  // A total of zero or less gives 0, with no division.
  EXPECT_FLOAT_EQ(0, FightResultRules::expPercent(50, -10));
  EXPECT_NEAR(100.0 / 3, FightResultRules::expPercent(1, 3), 1e-4);
  EXPECT_FLOAT_EQ(100, FightResultRules::expPercent(150, 100));
  EXPECT_FLOAT_EQ(0, FightResultRules::expPercent(-5, 100));
  // Multiplying INT_MAX by 100 as an int would overflow, so this holds only if the fraction is
  // computed in a wider type.
  EXPECT_FLOAT_EQ(100, FightResultRules::expPercent(INT_MAX, INT_MAX));
  EXPECT_EQ(20, FightResultRules::missingExp(80, 100));
  EXPECT_EQ(50, FightResultRules::missingExp(150, 100));
  // The true difference does not fit an int, so the result stops at INT_MAX.
  EXPECT_EQ(INT_MAX, FightResultRules::missingExp(INT_MIN, INT_MAX));
}

}  // namespace
