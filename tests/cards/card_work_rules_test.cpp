// The card-work screens' rules that need no engine: strengthening's cost, a material's experience, the
// skill-up chance and the level walk.

#include <gtest/gtest.h>

#include <string>

#include "cards/UpgradeRules.h"

namespace {

TEST(UpgradeRulesTest, TheCostGrowsWithLevelAndQuality) {
  // Both small prices are 100 per level plus 1000 per quality counted from one: 100 + 1000 = 1100,
  // and 1000 + 3000 = 4000.
  EXPECT_EQ(1100, UpgradeRules::cost(1, 0));
  EXPECT_EQ(4000, UpgradeRules::cost(10, 2));
  EXPECT_EQ(2147483647, UpgradeRules::cost(2000000000, 6));  // a level the int cannot price stays at the top
}

TEST(UpgradeRulesTest, TheExperienceOfALevel) {
  // The need starts at 90 and its growth itself grows by one per level: 4, 5, 6 and so on up to 11
  // between levels 8 and 9.
  const int expected[] = {90, 94, 99, 105, 112, 120, 129, 139, 150};
  for (int level = 1; level <= 9; ++level)
    EXPECT_EQ(expected[level - 1], UpgradeRules::levelExp(level)) << level;
  // The same series carried on: 90 plus the sum of 4 to 30, which is 459, gives 549.
  EXPECT_EQ(549, UpgradeRules::levelExp(28));
}

TEST(UpgradeRulesTest, WhatOneMaterialGives) {
  struct Row {
    std::string what;
    // Here breed is the element, so a row with breed 0 matches the base. The bonuses do not add
    // up: 90 becomes 135 (x 1.5) for the element and 162 (x 1.8) for the template, although
    // template 101 shares the element too. Kind 5 takes 2.0 in place of either, so 180.
    int kind, quality, cost, level, breed, templateId;
    int expected;
  };
  // The base: element 0, template 101.
  const Row rows[] = {
      {"N, another element", 0, 0, 2, 1, 1, 201, 90},
      {"N, the same element", 0, 0, 2, 1, 0, 111, 135},
      {"N, the same template (a float product: 162, not 161)", 0, 0, 2, 1, 0, 101, 162},
      {"N of level 5, cost 4", 0, 1, 4, 5, 2, 301, 142},
      {"SR ordinary card: q 3", 0, 4, 6, 1, 1, 205, 390},
      {"SSR strengthen material", 2, 6, 8, 1, 1, 9002, 2000},
      {"SSR strengthen material, the same element", 2, 6, 8, 1, 0, 9001, 3000},
      {"SSR strengthen material, the same template", 2, 6, 8, 1, 0, 101, 3600},
      {"evolution material of quality 2", 1, 2, 4, 1, 1, 10012, 200},
      {"skill material of quality 4", 3, 4, 6, 1, 1, 9103, 300},
      {"gold card of quality 3", 4, 3, 5, 1, 1, 9202, 200},
      {"special card: always 2.0", 5, 0, 2, 1, 0, 101, 180},
      {"special card of another element", 5, 2, 4, 3, 1, 201, 2 * 2 * (40 + 16 + 70)},
  };
  for (const Row& r : rows) {
    UpgradeRules::Material m;
    m.kind = r.kind;
    m.quality = r.quality;
    m.cost = r.cost;
    m.level = r.level;
    m.breed = r.breed;
    m.templateId = r.templateId;
    EXPECT_EQ(r.expected, UpgradeRules::materialExp(m, 0, 101)) << r.what;
  }
}

TEST(UpgradeRulesTest, TheSkillUpChanceOfAMaterial) {
  // The sum over the even qualities is checked, not each share, and the class flag is false: kind
  // 3 needs no matching skill.
  int fourSkillMaterials = 0;
  for (int quality : {0, 2, 4, 6}) fourSkillMaterials += UpgradeRules::skillUpChance(3, quality, false);
  EXPECT_EQ(50, fourSkillMaterials);
  for (int quality : {1, 3, 5}) EXPECT_EQ(0, UpgradeRules::skillUpChance(3, quality, true)) << quality;
  EXPECT_EQ(2, UpgradeRules::skillUpChance(0, 2, true));   // the same skill class
  EXPECT_EQ(0, UpgradeRules::skillUpChance(0, 2, false));  // another class, or a card without a skill
  EXPECT_EQ(2, UpgradeRules::skillUpChance(2, 6, true));
}

TEST(UpgradeRulesTest, TheLevelWalk) {
  struct Row {
    std::string what;
    int level, maxLevel, exp, gain;
    int toLevel, admitted;
  };
  // The first raise needs only as much as the level asks, a further one needs more. From level 3,
  // 99 + 105 stops at 4 and 99 + 106 reaches 5. In the first row, levels 1 to 8 take 888 of the
  // 1000 and the remaining 112 is below the 150 of level 9, yet it still counts as admitted.
  const Row rows[] = {
      {"the example: 1000 from level 1 stops at 9 with 112 left", 1, 30, 0, 1000, 9, 1000},
      {"below the need: the level stays", 1, 30, 0, 89, 1, 89},
      {"experience of the level counts", 1, 30, 50, 40, 2, 40},
      {"a gain equal to the need raises one level", 3, 30, 0, 99, 4, 99},
      {"a rest equal to the next level's need raises no other", 3, 30, 0, 99 + 105, 4, 204},
      {"a rest one above it does", 3, 30, 0, 99 + 106, 5, 205},
      {"one level below the maximum: at most the need", 29, 30, 10, 5000, 30, 580 - 10},
      {"one below the maximum, short of the need", 29, 30, 10, 100, 29, 100},
      {"up to the maximum: what is left over does not count", 28, 30, 0, 2000, 30, 1129},
  };
  for (const Row& r : rows) {
    const UpgradeRules::Walk w = UpgradeRules::walk(r.level, r.maxLevel, r.exp, r.gain);
    EXPECT_EQ(r.toLevel, w.level) << r.what;
    EXPECT_EQ(r.admitted, w.gain) << r.what;
  }
}

}  // namespace
