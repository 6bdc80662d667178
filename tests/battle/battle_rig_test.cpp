// The battle end to end: the client logged in against the stand-ins plays a scripted room through,
// from the start button to the results, by tapping and dragging as a player does.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/FightResultHandOff.h"
#include "battle/GameScene.h"
#include "battle/RoomReply.h"
#include "core/GameLogo.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "proto/Glimmerhold.pb.h"
#include "support/BattleRoom.h"
#include "support/ClientRig.h"

namespace {

class BattleRigTest : public ::testing::Test {
 protected:
  void SetUp() override { GoToFightResultScene::resetStandIn(); }
  void TearDown() override { GoToFightResultScene::resetStandIn(); }

  // Logs in, enters the hosted room of the script and starts it.
  GameScene* enterRoom(ghtest::ClientRig& rig) {
    // The results stand-in keeps what the battle hands over (the results screen is tested on its own).
    GoToFightResultScene::setOpener(nullptr);
    rig.launch();
    if (!rig.waitForNode(GameLogo::kStartButtonName)) return nullptr;
    GameManager* gm = GameManager::getInstance();
    gm->m_roomType = 1;
    gm->m_selectedMissionId = 1001;
    enterBattleRoom(ghtest::battleRoomReply(rig.options().player, 0), rig.options().player.uid);
    if (!rig.waitUntil([&] { return rig.screenOfKind<GameScene>() != nullptr; })) return nullptr;
    if (!rig.tap("gameStart")) return nullptr;
    // The waiting overlay takes every touch until the start is answered.
    if (!rig.waitUntil([&] { return !rig.waitingOverlayShown(); })) return nullptr;
    return rig.screenOfKind<GameScene>();
  }

  // Waits for the player's hand, laid out and ready to be picked.
  static bool handReady(ghtest::ClientRig& rig, GameScene* s) {
    return rig.waitUntil([&] {
      return s->getHandCards().size() == 4 && s->mayPick() == 1 && s->isTouchEnabled() &&
             std::fabs(s->getHandCards().at(2)->getCardNode()->getPositionX() - 395) < 0.5f;
    });
  }

  // Drags hand position 2 past y 300; the bag index it played.
  static int playThirdCard(ghtest::ClientRig& rig, GameScene* s) {
    GameCard* card = s->getHandCards().at(2);
    const int bagIndex = card->getCardBagCell()->bagIndex;
    rig.drag(card->getCardNode()->getPosition(), stage::Point(395, 430));
    return bagIndex;
  }
};

TEST_F(BattleRigTest, AHostedRoomIsPlayedThroughToTheResults) {
  ghtest::ClientRig rig;
  GameScene* s = enterRoom(rig);
  ASSERT_NE(nullptr, s) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.sendGameStart_req"));
  const int uid = rig.options().player.uid;
  const size_t beatsAtStart = rig.gameServer().frameCount("GH.Heartbeat_req");
  const uint64_t framesAtStart = stage::Director::getInstance()->getTotalFrames();

  for (int round = 1; round <= 3; ++round) {
    if (round != 2) {  // the bet of round 1 stands for its wave: none in round 2
      ASSERT_TRUE(rig.waitForNode("buttonBet")) << "round " << round << "\n" << rig.tree();
      ASSERT_TRUE(rig.tap("buttonBet")) << "round " << round;
    }
    ASSERT_TRUE(handReady(rig, s)) << "round " << round << "\n" << rig.tree();
    const int bagIndex = playThirdCard(rig, s);
    ASSERT_TRUE(rig.waitForRequest("GH.sendCard_req", static_cast<size_t>(round))) << round;
    const GH::sendCard_req request = rig.lastRequest<GH::sendCard_req>();
    EXPECT_EQ(uid, request.uid());
    EXPECT_EQ(bagIndex, request.cardindex());
    EXPECT_EQ(-1, request.monsterindex());
    // The report arrives after the echo, a bet and a shout; its playback ends with showEnd_req.
    ASSERT_TRUE(rig.waitUntil([&] { return !s->getRoundQueue().empty() || s->playbackRunning() == 1; }))
        << round;
    const uint64_t arrived = stage::Director::getInstance()->getTotalFrames();
    ASSERT_TRUE(rig.waitUntil([&] { return s->getPlayedCards().empty(); })) << round;
    if (round == 1) {
      const double seconds =
          static_cast<double>(stage::Director::getInstance()->getTotalFrames() - arrived) / 60;
      EXPECT_NEAR(14.5, seconds, 0.1);  // 1.0 + 3.0 + 2.0 + 5.0 + 2.5 + 0.5 + 0.5
    }
    ASSERT_TRUE(rig.waitForRequest("GH.showEnd_req", static_cast<size_t>(round))) << round;
  }
  // The treasure (it takes the menu's buttons away), and the exit five seconds later.
  auto* menu = static_cast<stage::Menu*>(s->boundNode("buttonMenu"));
  ASSERT_TRUE(rig.waitUntil([&] { return !menu->isEnabled(); })) << rig.tree();
  const uint64_t treasure = stage::Director::getInstance()->getTotalFrames();
  ASSERT_TRUE(rig.waitUntil([&] { return rig.gameServer().frameCount("GH.sendExitFight_req") == 1; }));
  EXPECT_NEAR(5.0, static_cast<double>(stage::Director::getInstance()->getTotalFrames() - treasure) / 60,
              0.25);
  ASSERT_TRUE(rig.waitForScene(GoToFightResultScene::kResultStandInName)) << rig.tree();
  const FightResultArguments& results = GoToFightResultScene::standInArguments();
  EXPECT_EQ(rig.options().player.level, results.curLv);
  ASSERT_EQ(1u, results.drops.size());
  EXPECT_EQ(501, results.drops[0].cardIndex);
  EXPECT_EQ("100", results.bossPoints);
  EXPECT_EQ(std::vector<int>({1, 2}), results.achievementIds);

  std::vector<std::string> battle;
  for (const std::string& name : rig.requestNames())
    if (name.rfind("GH.send", 0) == 0 || name == "GH.showEnd_req") battle.push_back(name);
  const std::vector<std::string> expected = {
      "GH.sendGameStart_req", "GH.sendBet_req",  "GH.sendCard_req", "GH.showEnd_req",  //
      "GH.sendCard_req",      "GH.showEnd_req",                                        //
      "GH.sendBet_req",       "GH.sendCard_req", "GH.showEnd_req",  "GH.sendExitFight_req"};
  EXPECT_EQ(expected, battle);
  // A heartbeat every 3 seconds on stage (and the 15-second tick's).
  const double seconds =
      static_cast<double>(stage::Director::getInstance()->getTotalFrames() - framesAtStart) / 60;
  const size_t beats = rig.gameServer().frameCount("GH.Heartbeat_req") - beatsAtStart;
  EXPECT_GE(beats, static_cast<size_t>(seconds / 3) - 1);
  EXPECT_LE(beats, static_cast<size_t>(seconds / 3 + seconds / 15) + 2);
}

TEST_F(BattleRigTest, ADeathIsAnsweredOnceAndAWaveCutsThePlaybackShort) {
  ghtest::ClientRig rig;
  ghtest::ReplyTable room;
  const int uid = rig.options().player.uid;
  ghtest::addBattleRoom(
      room, rig.options().player,
      ghtest::BattleRoomScript::deathAndWave(ghtest::BattleRoomScript::othersOfHostedRoom(), uid),
      ghtest::BattleRoomScript::standard(ghtest::BattleRoomScript::othersOfAloneRoom(), uid));
  room.installOn(rig.gameServer());
  GameScene* s = enterRoom(rig);
  ASSERT_NE(nullptr, s) << rig.tree();

  // Round 1: the player dies; one popup, one answer however often Yes is pressed.
  ASSERT_TRUE(handReady(rig, s)) << rig.tree();
  playThirdCard(rig, s);
  ASSERT_TRUE(rig.waitForNode("buttonYes")) << rig.tree();
  EXPECT_EQ(1, GameManager::getInstance()->m_revivesUsed);
  ASSERT_TRUE(rig.tap("buttonYes"));
  EXPECT_FALSE(rig.tap("buttonYes"));
  ASSERT_TRUE(rig.waitForRequest("GH.playerRecover_req"));
  ASSERT_TRUE(rig.waitUntil([&] { return s->getChildByTag(GameScene::kDeathPopupTag) == nullptr; }))
      << rig.tree();
  EXPECT_EQ(1u, rig.gameServer().frameCount("GH.playerRecover_req"));
  ASSERT_TRUE(rig.waitForRequest("GH.showEnd_req", 1));

  // Round 2: the next wave comes during the playback, which ends there without a report of its end.
  ASSERT_TRUE(handReady(rig, s)) << rig.tree();
  playThirdCard(rig, s);
  ASSERT_TRUE(rig.waitUntil([&] { return s->playbackRunning() == 1; }));
  ASSERT_TRUE(rig.waitUntil([&] { return s->getBosses().size() == 2; })) << rig.tree();
  EXPECT_TRUE(s->getRoundQueue().empty());
  EXPECT_EQ(0, s->playbackRunning());

  // Round 3 ends the battle; the cut-short report never sent its end.
  ASSERT_TRUE(handReady(rig, s)) << rig.tree();
  playThirdCard(rig, s);
  ASSERT_TRUE(rig.waitForRequest("GH.sendExitFight_req"));
  EXPECT_EQ(2u, rig.gameServer().frameCount("GH.showEnd_req"));
  ASSERT_TRUE(rig.waitForScene(GoToFightResultScene::kResultStandInName)) << rig.tree();
}

}  // namespace
