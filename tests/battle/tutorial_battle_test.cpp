// The first-time course's battle on stepped time: the script passes its replies to the scene, waits
// for the player's card without sending anything, brings the waves and clears them, explains with
// the guide, and ends with the treasure, guide step 13 and only then the exit; each trigger resumes it
// once.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "battle/GuideLayer.h"
#include "battle/TutorialBattle.h"
#include "battle_fixture.h"
#include "support/screen_fixture.h"

namespace {

using battletest::kLocal;
using Next = TutorialScript::Next;

class TutorialBattleTest : public battletest::BattleTest {
 protected:
  void SetUp() override { setUpLayout(true); }  // the menu panel lies inside the tall frame only

  void resetState() override {
    BattleTest::resetState();
    gm->m_courseFlag = 0;
  }

  // The course's room, as quest selection builds it.
  static GH::createRoomOrJoinRoom_res courseRoom() {
    GH::createRoomOrJoinRoom_res room;
    room.set_ret(1);
    room.set_type(1);
    room.set_curstatus(1);
    room.set_curround(1);
    for (int uid : {-1, -2, -3, -4}) battletest::addPlayer(room.mutable_friends(), uid, "Robot", 1);
    battletest::addPlayer(room.mutable_friends(), kLocal, "Lio", 1);
    const int bosses[3] = {450, 510, 720};
    for (int i = 0; i < 3; ++i) battletest::addBoss(room.mutable_boss(), bosses[i], i);
    room.set_cur_stp(30);
    room.set_total_stp(30);
    room.set_total_exp(100);
    room.set_total_sp(100);
    return room;
  }

  GameScene* enterCourse() {
    GameScene* s = enter(courseRoom());
    script = dynamic_cast<TutorialBattle*>(s->getCourse());
    return s;
  }
  GuideLayer* guide() const { return GuideLayer::current(); }
  // Frames until the condition holds; false after the limit (seconds of game time).
  bool advanceUntil(const std::function<bool()>& condition, double limit = 60) {
    for (double t = 0; t < limit; t += 1.0 / 60) {
      if (condition()) return true;
      step();
    }
    return condition();
  }
  bool guideShows(int guideStep) const {
    return guide() != nullptr && guide()->getStep() == guideStep && guide()->isTouchOn();
  }
  // Waits for the guide step and taps through its pages (at a place the battle has nothing).
  ::testing::AssertionResult readGuide(int guideStep) {
    if (!advanceUntil([&] { return guideShows(guideStep); }))
      return ::testing::AssertionFailure()
             << "guide step " << guideStep << " was not shown; script step " << script->getScriptStep();
    const int pages = guide()->getPageCount();
    for (int i = 0; i < pages; ++i) tapAt(stage::Point(620, 1120));
    return ::testing::AssertionSuccess();
  }
  // From the room to the first hand: guide steps 8 and 9 around the menu panel and the help.
  void toTheFirstHand(GameScene* s) {
    ASSERT_TRUE(readGuide(8));
    EXPECT_EQ(8, script->getScriptStep());
    stage::Node* hand = s->getChildByTag(GameScene::kCourseHandTag);
    ASSERT_NE(nullptr, hand);
    EXPECT_EQ(stage::Point(100, 850 + 176), hand->getPosition());
    ASSERT_TRUE(tap("buttonPanel"));
    EXPECT_EQ(stage::Point(100, 850 + 176 - 60), hand->getPosition());
    advance(0.4);
    ASSERT_TRUE(tap("buttonHelp"));
    ASSERT_TRUE(s->helpShown());
    tapAt(stage::Point(320, 568));  // closes the help picture
    EXPECT_EQ(nullptr, s->getChildByTag(GameScene::kCourseHandTag));
    ASSERT_TRUE(readGuide(9));
    ASSERT_TRUE(advanceUntil([&] { return s->mayPick() == 1 && script->waitingFor() == Next::Drag; }, 5));
    advance(0.4);  // the hand laid out
  }
  // The hand's third card onto the table, then the round's playback to its end.
  void playRound(GameScene* s, int round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(
        advanceUntil([&] { return s->mayPick() == 1 && s->getChildByTag(TutorialBattle::kHintShadeTag); }));
    dragHandCard(s, 2, 420);
    ASSERT_EQ(1, s->hasPlayed());
    ASSERT_TRUE(advanceUntil([&] { return script->waitingFor() == Next::Playback; }, 5));
    ASSERT_TRUE(advanceUntil([&] { return script->waitingFor() != Next::Playback; }));
  }
  std::set<int> enemies(GameScene* s) const {
    std::set<int> ids;
    for (const auto& entry : s->getBosses()) {
      EXPECT_TRUE(entry.second->getNode()->isVisible()) << entry.second->getCardId();
      ids.insert(entry.second->getCardId());
    }
    return ids;
  }

  TutorialBattle* script = nullptr;
};

TEST_F(TutorialBattleTest, WithoutTheCardItWaitsPastTheCountdownAndSendsNothing) {
  GameScene* s = enterCourse();
  ASSERT_NE(nullptr, script);
  EXPECT_TRUE(script->isTimerRunning());
  toTheFirstHand(s);
  EXPECT_EQ(9, script->getScriptStep());
  ASSERT_NE(nullptr, s->getChildByTag(TutorialBattle::kHintShadeTag));
  ASSERT_NE(nullptr, s->getChildByTag(TutorialBattle::kHintHandTag));
  EXPECT_EQ(stage::Point(320, 190), s->getChildByTag(TutorialBattle::kHintShadeTag)->getPosition());

  advance(15);  // the countdown is over
  EXPECT_EQ(nullptr, s->getChildByTag(GameScene::kCountdownBarTag));
  EXPECT_EQ(9, script->getScriptStep());
  EXPECT_FALSE(script->isTimerRunning());
  EXPECT_TRUE(sentNames().empty());
  // Triggers the script does not wait for change nothing.
  script->playbackEnded(*s, -1);
  script->setNextStep(10);
  EXPECT_FALSE(script->isTimerRunning());
  EXPECT_EQ(Next::Drag, script->waitingFor());

  dragHandCard(s, 2, 420);
  ASSERT_EQ(1, s->hasPlayed());
  EXPECT_EQ(nullptr, s->getChildByTag(TutorialBattle::kHintShadeTag));
  EXPECT_EQ(nullptr, s->getChildByTag(TutorialBattle::kHintHandTag));
  script->cardPlayed(*s);  // a second notice of the same card resumes nothing more
  advance(1.4);
  EXPECT_EQ(9, script->getScriptStep());
  advance(0.2);
  EXPECT_EQ(10, script->getScriptStep());  // the report, once
  EXPECT_EQ(Next::Playback, script->waitingFor());
  EXPECT_EQ(1, s->playbackRunning());
  EXPECT_TRUE(sentNames().empty());
}

TEST_F(TutorialBattleTest, TheWavesComeAtTheirDealsAndTheTreasureLeadsToStepThirteenNotToTheExit) {
  GameScene* s = enterCourse();
  stage::RefPtr<GameScene> keep(s);  // the results take its place at the end; its script is read then
  toTheFirstHand(s);
  EXPECT_EQ((std::set<int>{450, 510, 720}), enemies(s));
  for (int round = 1; round <= 6; ++round) {
    if (round == 3 || round == 5) {
      ASSERT_TRUE(readGuide(round == 3 ? 10 : 11));
      EXPECT_EQ(round == 3 ? 21 : 41, script->getScriptStep() - 1);
    }
    ASSERT_NO_FATAL_FAILURE(playRound(s, round));
    if (round % 2 == 0) {
      // The wave is cleared by the round's report; the next comes with the next deal.
      EXPECT_TRUE(s->getBosses().empty()) << round;
      if (round < 6) {
        ASSERT_TRUE(advanceUntil([&] { return script->getScriptStep() == 10 * round + 1; }, 5));
        EXPECT_EQ(round == 2 ? (std::set<int>{5574, 5412, 5402}) : (std::set<int>{5614, 5584, 5352}),
                  enemies(s));
      }
    }
  }
  // The last playback: guide step 12, then the treasure with step 13, and no exit meanwhile.
  EXPECT_EQ(60, script->getScriptStep());
  ASSERT_TRUE(readGuide(12));
  ASSERT_TRUE(advanceUntil([&] { return guideShows(13); }, 2));
  EXPECT_EQ(61, script->getScriptStep());
  advance(10);
  EXPECT_EQ(0, GoToFightResultScene::standInOpenings());
  EXPECT_TRUE(sentNames().empty());
  // Step 13 read: the exit result, and the results.
  ASSERT_TRUE(readGuide(13));
  ASSERT_TRUE(advanceUntil([] { return GoToFightResultScene::standInOpenings() == 1; }, 2));
  const FightResultArguments& a = GoToFightResultScene::standInArguments();
  EXPECT_EQ((std::vector<int>{1, 50, 1600, 100}),
            (std::vector<int>{a.curLv, a.curExp, a.curGold, a.curFirendPoint}));
  ASSERT_EQ(3u, a.drops.size());
  EXPECT_EQ(10030, a.drops[0].cardId);
  EXPECT_TRUE(a.treasureKind2);
  EXPECT_EQ(TutorialScript::kSteps, script->getScriptStep());
  EXPECT_FALSE(script->isTimerRunning());
  EXPECT_TRUE(sentNames().empty());
}

TEST_F(TutorialBattleTest, ASecondHelpVisitResumesNothing) {
  GameScene* s = enterCourse();
  toTheFirstHand(s);
  advance(0.4);
  ASSERT_TRUE(guide() != nullptr && guide()->getStep() == 9);
  const int scriptStep = script->getScriptStep();
  ASSERT_TRUE(tap("buttonPanel"));
  advance(0.4);
  ASSERT_TRUE(tap("buttonHelp"));
  tapAt(stage::Point(320, 568));
  EXPECT_FALSE(s->helpShown());
  EXPECT_EQ(9, guide()->getStep());
  EXPECT_FALSE(guide()->isTouchOn());
  advance(3);
  EXPECT_EQ(scriptStep, script->getScriptStep());
  EXPECT_FALSE(script->isTimerRunning());
  EXPECT_EQ(Next::Drag, script->waitingFor());
}

}  // namespace
