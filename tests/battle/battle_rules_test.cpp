// The battle's rules that need no engine: seats, the table row, bars, SP, the payout roll, the hand
// debuffs' remapping and the shout panel's gestures and pages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleRules.h"

namespace {

// Seat 2 is kept for the first record whose id equals the key, and the others fill 0, 1, 3 and 4
// in list order. A record left without a seat gets -1 and adds one entry to unseated. With {7, 1,
// 7, 2} and key 7, the second 7 is turned away and the 2 after it still gets seat 1. Without the
// key in the list, seat 2 stays empty, so the fifth record finds no place.
TEST(BattleRulesTest, SeatsGoTwoForTheLocalKeyAndInOrderForTheOthers) {
  struct Case {
    const char* what;
    std::vector<int> ids;
    int key;
    std::vector<int> seats;
    size_t unseated;
  };
  const Case cases[] = {
      {"local first", {7, 1, 2, 3, 4}, 7, {2, 0, 1, 3, 4}, 0},
      {"local in the middle", {1, 2, 7, 3, 4}, 7, {0, 1, 2, 3, 4}, 0},
      {"local last", {1, 2, 3, 4, 7}, 7, {0, 1, 3, 4, 2}, 0},
      {"a computer player's key", {7, -1, -2}, -2, {0, 1, 2}, 0},
      {"six records", {1, 2, 7, 3, 4, 5}, 7, {0, 1, 2, 3, 4, -1}, 1},
      {"a repeated key", {7, 1, 7, 2}, 7, {2, 0, -1, 1}, 1},
      {"no local player", {1, 2, 3, 4, 5}, 7, {0, 1, 3, 4, -1}, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> unseated;
    EXPECT_EQ(c.seats, BattleRules::assignSeats(c.ids, c.key, &unseated)) << c.what;
    EXPECT_EQ(c.unseated, unseated.size()) << c.what;
  }
}

TEST(BattleRulesTest, TheRowSortsByNumberWithTheAceAfterAQueenAndAKing) {
  // The result lists input positions in display order, not card numbers: 2, 0, 1 means the 12,
  // then the 13, then the 1.
  EXPECT_EQ((std::vector<size_t>{2, 0, 1}), BattleRules::sortRow({13, 1, 12}));  // queen, king, ace
  EXPECT_EQ((std::vector<size_t>{1, 2, 0}), BattleRules::sortRow({9, 1, 4}));    // an ace alone stays first
  // Both aces move behind the king, still in their input order.
  EXPECT_EQ((std::vector<size_t>{2, 3, 0, 1}), BattleRules::sortRow({1, 1, 12, 13}));
  EXPECT_EQ((std::vector<size_t>{0, 1}), BattleRules::sortRow({5, 5}));  // ties keep their order
  // The start for n cards sits at index n - 1. Three cards start at 195 and stand at 195, 320 and
  // 445.
  const float start[] = {320, 257, 195, 133, 70};
  for (int n = 1; n <= 5; ++n)
    for (int i = 0; i < n; ++i)
      EXPECT_FLOAT_EQ(start[n - 1] + 125.0f * i, BattleRules::rowX(n, i)) << n << " " << i;
  // Cards already on the table at a deal.
  EXPECT_FLOAT_EQ(383, BattleRules::dealtTableX(2, 1));
  // The second of two dealt cards is at 383, while rowX(2, 1) gives 257 + 125 = 382, so the two
  // functions can't stand in for one another.
  EXPECT_FLOAT_EQ(445, BattleRules::dealtTableX(3, 2));
  EXPECT_FLOAT_EQ(508, BattleRules::dealtTableX(4, 3));
  // A count of five has no spread here: the five positions fall on the same point.
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(320, BattleRules::dealtTableX(5, i));
}

TEST(BattleRulesTest, BarsStayWithinZeroAndAHundred) {
  // A total of zero or less gives 0 whatever the current value is, which also keeps the division
  // from being reached with zero.
  struct Case {
    int current, total, percent;
  } cases[] = {{0, 0, 0}, {5, 0, 0}, {5, -3, 0}, {-5, 10, 0}, {150, 100, 100}, {1, 3, 33}, {30, 40, 75}};
  for (const Case& c : cases)
    EXPECT_EQ(c.percent, BattleRules::barPercent(c.current, c.total)) << c.current << "/" << c.total;
}

TEST(BattleRulesTest, SpIsClampedAndCostsHalfWhileHalfSpMinutesRun) {
  EXPECT_EQ(0, BattleRules::clampSp(-20));
  EXPECT_EQ(100, BattleRules::clampSp(130));
  EXPECT_EQ(15, BattleRules::spCost(30, 1));
  // Half of 25 is rounded down to 12. The second argument only switches the discount on: 3 minutes
  // halve the cost just as 1 does.
  EXPECT_EQ(12, BattleRules::spCost(25, 3));
  EXPECT_EQ(30, BattleRules::spCost(30, 0));
}

TEST(BattleRulesTest, APayoutRollTakesTenStepsAndEndsOnItsTarget) {
  for (int target : {45, 7, 0, 100, -3}) {
    PayoutRoll down(target, 0);
    PayoutRoll up(0, target);
    int steps = 0;
    // Both rolls advance together but only the falling one ends the loop, so this also holds the
    // rising roll to the same ten steps.
    while (!down.done()) {
      down.next();
      up.next();
      ++steps;
    }
    EXPECT_EQ(10, steps);
    EXPECT_EQ(0, down.value()) << target;
    EXPECT_EQ(target, up.value()) << target;
  }
  PayoutRoll roll(45, 0);
  // A step of 4 turns 45 into 41. Ten such steps would stop at 5, so the last one has to land on
  // the target itself.
  EXPECT_EQ(41, roll.next());  // steps of 45 / 10 until the last
}

TEST(BattleRulesTest, TheShoutPanelTellsSwipesFromTapsAndPagesFromButtons) {
  using G = BattleRules::Gesture;
  struct Case {
    bool moved;
    stage::Point begin, end;
    G gesture;
  } cases[] = {
      {false, {300, 100}, {450, 100}, G::Tap},          // not moved: a tap wherever it ends
      {true, {300, 100}, {309, 100}, G::Tap},           // 9 points across
      {true, {300, 100}, {401, 100}, G::PreviousPage},  // 101 to the right
      {true, {300, 100}, {199, 100}, G::NextPage},
      {true, {300, 250}, {401, 250}, G::Nothing},  // started above the band
      {true, {300, 100}, {350, 100}, G::Nothing},  // too short to turn
  };
  for (const Case& c : cases) EXPECT_EQ(c.gesture, BattleRules::shoutGesture(c.moved, c.begin, c.end));
  // Indexed by page: pages 4 and 5 share button 3, and pages 0 and 7, outside the range, give -1.
  const int buttons[] = {-1, 0, 1, 2, 3, 3, 4, -1};
  for (int page = 0; page <= 7; ++page) EXPECT_EQ(buttons[page], BattleRules::pageButton(page)) << page;
  // Each position maps to a different one, so no two cards trade for the same card; only position
  // 4 maps to itself.
  const int remap[] = {2, 3, 1, 0, 4};
  for (int p = 0; p < 5; ++p) EXPECT_EQ(remap[p], BattleRules::remappedHandPosition(p));
  // The tick is half the argument with a floor of 0.5, so an argument of 0 still gives a usable
  // delay.
  EXPECT_FLOAT_EQ(2.5f, BattleRules::enemyTick(5));
  EXPECT_FLOAT_EQ(0.5f, BattleRules::enemyTick(1));
  EXPECT_FLOAT_EQ(0.5f, BattleRules::enemyTick(0));
}

}  // namespace
