// The main road against the stand-in's extreme values: every number of the battle's, the results'
// and the card replies at an int limit. The road is walked to its end, and the screens show the
// figures held at the int range (CI runs this suite under UndefinedBehaviorSanitizer, which reports
// any arithmetic that leaves it).

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "battle/FightResultDetail.h"
#include "battle/FightResultHandOff.h"
#include "battle/FightResultScene.h"
#include "road_walk.h"

namespace {

const std::string kMax = std::to_string(INT_MAX);

ghtest::ClientRigOptions extremeOptions() {
  ghtest::ClientRigOptions options;
  options.player.extremeValues = true;
  return options;
}

TEST(ExtremeValuesTest, TheMainRoadHoldsEveryFigureInTheIntRange) {
  GoToFightResultScene::resetStandIn();
  ghtest::ClientRig rig(extremeOptions());
  // A quest and its room, played to the end by the stand-in.
  ASSERT_TRUE(apptest::walkIntoTheBattle(rig));
  // A bet in the first round: its payout (the report's bet gold times its multiple) counts in.
  ASSERT_TRUE(rig.tapWhenIdle("buttonBet")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.sendBet_req")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.sendExitFight_req")) << rig.tree();

  // The results of an event battle: first the score popup, its products and total held at the top.
  ASSERT_TRUE(rig.waitForScene("FightResultScene")) << rig.tree();
  FightResultDetail* scores = nullptr;
  ASSERT_TRUE(rig.waitUntil([&] {
    auto* results = rig.screenOfKind<FightResultScene>();
    scores = results != nullptr ? results->getDetail() : nullptr;
    return scores != nullptr && scores->isVisible();
  })) << rig.tree();
  EXPECT_EQ(kMax, scores->textOfTag(2));   // bosses killed x their points
  EXPECT_EQ(kMax, scores->textOfTag(4));   // cards killed x their points
  EXPECT_EQ(kMax, scores->textOfTag(10));  // the total
  ASSERT_TRUE(rig.tapWhenIdle("buttonSure")) << rig.tree();
  EXPECT_EQ(kMax, rig.textOf("nowGold"));
  EXPECT_EQ(kMax, rig.textOf("getEXP"));

  // Home again, then the card team: its totals over cards of the highest level.
  ASSERT_TRUE(rig.tapWhenIdle("buttonContinue")) << rig.tree();
  ASSERT_TRUE(rig.waitForScene("homePage")) << rig.tree();
  ASSERT_TRUE(rig.tapWhenIdle("openCardMenu")) << rig.tree();
  ASSERT_TRUE(rig.tapWhenIdle("gotoCardTeam")) << rig.tree();
  ASSERT_TRUE(rig.waitForScene("CardTeam")) << rig.tree();
  EXPECT_EQ(kMax, rig.textOf("cardTeamHP"));
  EXPECT_EQ(kMax, rig.textOf("cardTeamDefense"));
  GoToFightResultScene::resetStandIn();
}

}  // namespace
