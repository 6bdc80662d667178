// The first-time course end to end: a new player, against the stand-ins, walks from the start button
// through the guide, the name and the starting card, the reveal, the home step, quest selection and
// the scripted battle to the results and back to the start scene; a returning player with an
// unfinished course lands on the home step.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleQuest.h"
#include "battle/Course.h"
#include "battle/CourseHome.h"
#include "battle/FightResultScene.h"
#include "battle/GameScene.h"
#include "battle/GuideLayer.h"
#include "battle/QuestChooseLayer.h"
#include "battle/TutorialBattle.h"
#include "cards/CardLotteryResult.h"
#include "core/GameLogo.h"
#include "core/GameManager.h"
#include "engine/Probe.h"
#include "engine/Scene.h"
#include "proto/Glimmerhold.pb.h"
#include "support/ClientRig.h"

namespace {

using ghtest::ClientRig;

GuideLayer* guideOf(ClientRig& rig) {
  return rig.findAs<GuideLayer>(GuideLayer::kName);
}

// Waits for the guide to show the step and taps through its pages, as a player reads them.
::testing::AssertionResult readGuide(ClientRig& rig, int step) {
  if (!rig.waitUntil([&] {
        GuideLayer* guide = guideOf(rig);
        return guide != nullptr && guide->getStep() == step && rig.isReachable(GuideLayer::kName);
      }))
    return ::testing::AssertionFailure() << "guide step " << step << " was not shown\n" << rig.tree();
  const int pages = guideOf(rig)->getPageCount();
  for (int page = 1; page <= pages; ++page) {
    if (!rig.tap(GuideLayer::kName))
      return ::testing::AssertionFailure() << "page " << page << " of guide step " << step << "\n"
                                           << rig.tree();
  }
  if (guideOf(rig) != nullptr && guideOf(rig)->isTouchOn() && guideOf(rig)->getStep() == step)
    return ::testing::AssertionFailure() << "guide step " << step << " still takes taps";
  return ::testing::AssertionSuccess();
}

// Taps the node once it has stopped moving, as a player waits for a row that flies in (the course's
// only dungeon row passes under the player frame's stone button on its way).
bool waitUntilStill(ClientRig& rig, const std::string& name) {
  stage::Point last(-1, -1);
  int still = 0;
  return rig.waitUntil([&] {
    stage::Node* node = rig.find(name);
    if (node == nullptr || !rig.isReachable(name)) return false;
    const stage::Point at = stage::inspect::centreInWorld(node);
    still = at == last ? still + 1 : 0;
    last = at;
    return still >= 6;
  });
}

bool tapWhenStill(ClientRig& rig, const std::string& name) {
  return waitUntilStill(rig, name) && rig.tap(name);
}

// The round's card: the hand's third card, dragged onto the table once the hand has been laid out.
::testing::AssertionResult playTheCard(ClientRig& rig, int round) {
  if (!waitUntilStill(rig, "handCard2"))
    return ::testing::AssertionFailure() << "round " << round << ": no hand\n" << rig.tree();
  GameScene* scene = rig.screenOfKind<GameScene>();
  const size_t played = scene->getPlayedCards().size();
  if (!rig.drag("handCard2", stage::Point(0, 250)))
    return ::testing::AssertionFailure() << "round " << round << ": the card cannot be dragged";
  if (scene->hasPlayed() != 1 || scene->getPlayedCards().size() != played + 1)
    return ::testing::AssertionFailure() << "round " << round << ": the card was not played";
  return ::testing::AssertionSuccess();
}

// The next scene is of that kind, and no other came between: the scenes of the course in order.
::testing::AssertionResult nextScene(ClientRig& rig, const std::string& kind, uint64_t* switches) {
  if (!rig.waitForNewScene(kind, *switches))
    return ::testing::AssertionFailure() << kind << " did not come\n" << rig.tree();
  if (rig.sceneSwitches() != *switches + 1)
    return ::testing::AssertionFailure()
           << kind << " came after " << rig.sceneSwitches() - *switches - 1 << " other scenes";
  *switches = rig.sceneSwitches();
  return ::testing::AssertionSuccess();
}

ghtest::ClientRigOptions newPlayer() {
  ghtest::ClientRigOptions options;
  options.player.createPlayerRet = 0;
  return options;
}

TEST(CourseRigTest, ANewPlayerWalksTheCourseToTheStartSceneAgain) {
  ClientRig rig(newPlayer());
  rig.launch();
  ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
  uint64_t switches = rig.sceneSwitches();
  ASSERT_TRUE(rig.tap(GameLogo::kStartButtonName));
  // The course comes onto the start scene's own scene.
  ASSERT_TRUE(rig.waitUntil([&] { return rig.find("Course") != nullptr; })) << rig.tree();
  EXPECT_NE(nullptr, rig.startScene());

  // The fade, then the guide's introduction; the name panel.
  ASSERT_TRUE(readGuide(rig, 1));
  ASSERT_TRUE(rig.waitForNode(Course::kNameEditBoxName)) << rig.tree();
  ASSERT_TRUE(rig.typeText(Course::kNameEditBoxName, "Lio"));
  ASSERT_TRUE(rig.tap("buttonSure"));
  ASSERT_TRUE(readGuide(rig, 2));
  EXPECT_EQ("Lio", rig.textOf("playerName"));
  ASSERT_TRUE(rig.waitForNode("startCard5524")) << rig.tree();
  ASSERT_TRUE(rig.tap("startCard5524"));
  ASSERT_TRUE(readGuide(rig, 3));
  ASSERT_TRUE(rig.tap("buttonYes"));
  ASSERT_TRUE(rig.tap("buttonOk"));
  ASSERT_TRUE(rig.waitForRequest("GH.Guide_req"));
  const auto choice = rig.lastRequest<GH::Guide_req>();
  EXPECT_EQ(rig.options().osuserid, choice.udid());
  EXPECT_EQ("Lio", choice.name());
  EXPECT_EQ(5524, choice.cardid());

  // The reply's cards revealed on the same scene; its OK opens the home step.
  ASSERT_TRUE(rig.waitUntil([&] { return rig.find("CardLotteryResult") != nullptr; })) << rig.tree();
  auto* reveal = rig.findAs<CardLotteryResult>("CardLotteryResult");
  ASSERT_NE(nullptr, reveal);
  EXPECT_EQ(switches, rig.sceneSwitches());
  EXPECT_TRUE(reveal->isMultiple());
  std::vector<int> revealed;
  for (GameCard* card : reveal->getShownCards()) revealed.push_back(card->getCardProperty()->id);
  EXPECT_EQ((std::vector<int>{5524, 101, 203}), revealed);
  EXPECT_EQ(rig.options().player.uid, GameManager::getInstance()->m_playerInfo.uid);
  EXPECT_TRUE(GameManager::getInstance()->m_bagCardList.empty());  // none of them is put into the bag
  ASSERT_TRUE(rig.waitForNode("buttonOK")) << rig.tree();
  ASSERT_TRUE(rig.tap("buttonOK"));

  // The home step.
  ASSERT_TRUE(nextScene(rig, "CourseHome", &switches));
  ASSERT_TRUE(readGuide(rig, 4));
  ASSERT_TRUE(rig.tap("guide_quest"));

  // Quest selection in course mode.
  ASSERT_TRUE(nextScene(rig, "BattleQuest", &switches));
  ASSERT_TRUE(readGuide(rig, 5));
  ASSERT_TRUE(rig.tap("singlePlayer"));
  ASSERT_TRUE(readGuide(rig, 6));
  ASSERT_TRUE(tapWhenStill(rig, "dungeon1")) << rig.tree();
  ASSERT_TRUE(tapWhenStill(rig, "mission1001")) << rig.tree();
  ASSERT_TRUE(readGuide(rig, 7));
  ASSERT_TRUE(rig.tap("buttonOK"));

  // The scripted battle: guide step 8 after round 1's computer cards; the menu panel, the help and
  // step 9; then six rounds of the hand's third card, with steps 10 and 11 in rounds 3 and 5.
  ASSERT_TRUE(nextScene(rig, "GameScene", &switches));
  ASSERT_TRUE(readGuide(rig, 8));
  ASSERT_TRUE(rig.waitForNode("buttonPanel")) << rig.tree();
  ASSERT_TRUE(rig.tap("buttonPanel"));
  ASSERT_TRUE(tapWhenStill(rig, "buttonHelp")) << rig.tree();
  ASSERT_TRUE(rig.waitForNode(GameScene::kHelpPictureName)) << rig.tree();
  ASSERT_TRUE(rig.tap(GameScene::kHelpPictureName));
  ASSERT_TRUE(readGuide(rig, 9));
  for (int round = 1; round <= 6; ++round) {
    if (round == 3 || round == 5) {
      ASSERT_TRUE(readGuide(rig, round == 3 ? 10 : 11));
    }
    ASSERT_TRUE(playTheCard(rig, round));
  }
  ASSERT_TRUE(readGuide(rig, 12));
  ASSERT_TRUE(readGuide(rig, 13));

  // The results of the course, step 14, and the course's end.
  ASSERT_TRUE(nextScene(rig, "FightResultScene", &switches));
  FightResultScene* results = rig.screenOfKind<FightResultScene>();
  ASSERT_NE(nullptr, results);
  EXPECT_EQ("1", rig.textOf("nowLevel"));
  EXPECT_EQ("50", rig.textOf("getEXP"));
  EXPECT_EQ("1600", rig.textOf("nowGold"));
  EXPECT_EQ("100", rig.textOf("nowFriendPoint"));
  std::vector<int> drops;
  for (GameCard* card : results->getDropCards()) drops.push_back(card->getCardProperty()->id);
  EXPECT_EQ((std::vector<int>{10030, 10040, 10050}), drops);
  EXPECT_TRUE(rig.find("treasureGet")->isVisible());
  ASSERT_TRUE(readGuide(rig, 14));
  ASSERT_TRUE(rig.tapWhenIdle("buttonContinue"));
  ASSERT_TRUE(rig.waitForRequest("GH.GuideComplete_req"));
  const auto end = rig.lastRequest<GH::GuideComplete_req>();
  EXPECT_EQ(rig.options().player.uid, end.uid());
  EXPECT_EQ(2, end.status());

  // The start scene again: the player now exists and has finished the course.
  ASSERT_TRUE(nextScene(rig, "GameLogo", &switches));
  ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
  EXPECT_EQ(GameLogo::kHome, rig.startScene()->getNextScreen());
  EXPECT_FALSE(GameManager::getInstance()->isCourseMode());

  // Nothing of the battle or of quest selection went to the server.
  size_t guides = 0, ends = 0;
  for (const std::string& name : rig.requestNames()) {
    if (name == "GH.Guide_req") {
      ++guides;
    } else if (name == "GH.GuideComplete_req") {
      ++ends;
    } else {
      const bool login = name == "GH.CreatePlayer_req" || name == "GH.Connection_req" ||
                         name == "GH.GetCardsBagInfo_req" || name == "GH.GetTeamCard_req" ||
                         name == "GH.getSpSkill_req";
      EXPECT_TRUE(login || name == "GH.updatePlayerStatus_req") << name;
    }
  }
  EXPECT_EQ(1u, guides);
  EXPECT_EQ(1u, ends);
}

TEST(CourseRigTest, AReturningPlayerWithAnUnfinishedCourseLandsOnTheHomeStep) {
  ghtest::ClientRigOptions options;
  options.player.courseFlag = 0;
  ClientRig rig(options);
  rig.launch();
  ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
  EXPECT_EQ(GameLogo::kCourseHome, rig.startScene()->getNextScreen());
  ASSERT_TRUE(rig.tap(GameLogo::kStartButtonName));
  ASSERT_TRUE(rig.waitForScene("CourseHome")) << rig.tree();
  GuideLayer* guide = guideOf(rig);
  ASSERT_NE(nullptr, guide);
  EXPECT_EQ(4, guide->getStep());
  EXPECT_TRUE(rig.isReachable(GuideLayer::kName));
  ASSERT_NE(nullptr, GameManager::getInstance()->getGuideHand());
  EXPECT_EQ(rig.scene()->getChildren().front(), GameManager::getInstance()->getGuideHand()->getParent());
  EXPECT_EQ("Ann", rig.textOf("playerName"));
  ASSERT_TRUE(readGuide(rig, 4));
  EXPECT_TRUE(rig.waitForNode("guide_quest"));
  // Only the login chain went to the server: no bag, team or SP request for an unfinished course.
  EXPECT_EQ((std::vector<std::string>{"GH.CreatePlayer_req", "GH.Connection_req"}), rig.requestNames());
}

}  // namespace
