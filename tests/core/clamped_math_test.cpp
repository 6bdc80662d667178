// Arithmetic on server and table numbers held to the int range: the helpers, and the rules of the
// battle and the cards that compute with them. Values inside the range give the plain results.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "battle/BattleRules.h"
#include "cards/BagRules.h"
#include "cards/TeamRules.h"
#include "core/ClampedMath.h"

namespace {

TEST(ClampedMathTest, SumsAndProductsStopAtTheIntLimits) {
  struct Case {
    int a, b, sum, difference, product;
  };
  const Case cases[] = {
      {7, -3, 4, 10, -21},
      {INT_MAX, 1, INT_MAX, INT_MAX - 1, INT_MAX},
      {INT_MIN, -1, INT_MIN, INT_MIN + 1, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX, 0, INT_MAX},
      {INT_MIN, INT_MAX, -1, INT_MIN, INT_MIN},
      {INT_MIN, INT_MIN, INT_MIN, 0, INT_MAX},
      {0, INT_MIN, INT_MIN, INT_MAX, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    EXPECT_EQ(c.sum, addClamped(c.a, c.b));
    EXPECT_EQ(c.difference, subClamped(c.a, c.b));
    EXPECT_EQ(c.product, mulClamped(c.a, c.b));
  }
  // A sum is exact before it is held: the highest and the lowest cancel out.
  EXPECT_EQ(-2, sumClamped(INT_MAX, INT_MAX, INT_MIN, INT_MIN));
  EXPECT_EQ(INT_MAX, sumClamped(INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX));
  EXPECT_EQ(6, sumClamped(1, 2, 3));
  EXPECT_EQ(INT_MAX, clampRealToInt(1e300));
  EXPECT_EQ(INT_MIN, clampRealToInt(-1e300));
  EXPECT_EQ(-2, clampRealToInt(-2.9));
  EXPECT_EQ(0, clampRealToInt(std::nan("")));
}

TEST(ClampedMathTest, TheBattleAndCardRulesHoldTheirFiguresInTheRange) {
  // Bets and the payout roll.
  EXPECT_EQ(30, BattleRules::betUnit(3));
  EXPECT_EQ(INT_MAX, BattleRules::betUnit(INT_MAX));
  EXPECT_EQ(INT_MIN, BattleRules::betUnit(INT_MIN));
  PayoutRoll roll(INT_MIN, INT_MAX);
  std::vector<int> steps;
  while (!roll.done()) steps.push_back(roll.next());
  ASSERT_EQ(10u, steps.size());
  EXPECT_EQ(INT_MIN + 429496729, steps.front());  // a tenth of the way (the range's span / 10)
  EXPECT_EQ(INT_MAX, steps.back());
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i - 1], steps[i]);

  // The sell price and the team's totals.
  EXPECT_EQ(2200, BagRules::sellPrice(0, 2, 4, 10));
  EXPECT_EQ(INT_MAX, BagRules::sellPrice(0, INT_MAX, INT_MAX, INT_MAX));
  EXPECT_EQ(INT_MIN, BagRules::sellPrice(0, 2, 4, INT_MIN));
  EXPECT_EQ(INT_MAX, BagRules::sellPrice(1, INT_MAX, 0, 1));
  EXPECT_EQ(INT_MAX, BagRules::sellPrice(4, INT_MAX, 0, 1));
  EXPECT_EQ(INT_MIN, BagRules::sellPrice(4, INT_MIN, 0, 1));
  const TeamRules::Totals totals = TeamRules::totals(
      {{0, INT_MAX, INT_MAX, INT_MAX, 5}, {0, INT_MAX, 10, INT_MIN, 6}, {1, 7, 1, 1, INT_MAX}});
  EXPECT_EQ(INT_MAX, totals.waterAttack);
  EXPECT_EQ(7, totals.fireAttack);
  EXPECT_EQ(INT_MAX, totals.hp);
  EXPECT_EQ(0, totals.defense);  // INT_MAX + INT_MIN + 1
  EXPECT_EQ(INT_MAX, totals.cost);
  EXPECT_EQ(15, TeamRules::replacementBudget(60, 55, 10));
  EXPECT_EQ(INT_MAX, TeamRules::replacementBudget(INT_MAX, INT_MIN, 0));
  EXPECT_EQ(INT_MIN, TeamRules::replacementBudget(0, INT_MAX, INT_MIN));
}

}  // namespace
