// Quest selection end to end: the client logged in against the stand-ins chooses a dungeon and a
// mission, plays the scripted room through to the results and goes on from there; side roads buy
// stamina and join a friend's room.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleQuest.h"
#include "battle/FightResultHandOff.h"
#include "battle/FightResultScene.h"
#include "battle/FriendBattleList.h"
#include "battle/GameScene.h"
#include "core/GameLogo.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/SceneSwitch.h"
#include "core/ScreenLinks.h"
#include "engine/Probe.h"
#include "engine/Scene.h"
#include "proto/Glimmerhold.pb.h"
#include "support/ClientRig.h"

namespace {

// Drives the whole client through ClientRig: a test launches it, opens quest selection, taps nodes
// by name and waits for the request or scene that each step causes before it goes on. The helpers
// return false at the first step that does not arrive, so one assertion covers a whole walk and
// can print the tree. Requests are compared with what the game server received, and the outcome is
// read from GameManager. The results hand-off keeps static state, so it is reset before and after
// each test.
class QuestRigTest : public ::testing::Test {
 protected:
  void SetUp() override { GoToFightResultScene::resetStandIn(); }
  void TearDown() override { GoToFightResultScene::resetStandIn(); }

  // Logs in and opens quest selection by name, as the home's "buttonDungeon" does.
  static bool openQuest(ghtest::ClientRig& rig) {
    rig.launch();
    // The start button is waited for but not tapped; its appearance marks the end of the launch,
    // and the scene is then opened by name.
    if (!rig.waitForNode(GameLogo::kStartButtonName)) return false;
    if (!ScreenLinks::openScene(ScreenLinks::kQuestScene)) return false;
    return rig.waitForScene("BattleQuest");
  }
  static bool walkToPreview(ghtest::ClientRig& rig) {
    if (!rig.tapWhenIdle("singlePlayer") || !rig.tapWhenIdle("dungeon1")) return false;
    if (!rig.waitForRequest("GH.getMissionInfo_req")) return false;
    if (!rig.tapWhenIdle("mission1001")) return false;
    // The request going out does not mean the reply has been shown, and a node that exists may
    // still be covered, so the walk ends only when "questView" can be reached by a touch.
    return rig.waitForRequest("GH.getMessionPreview_req") && rig.waitForNode("buttonOK") &&
           rig.waitUntil([&] { return rig.isReachable("questView"); });
  }
  static void expectRoomRequest(ghtest::ClientRig& rig, int type, int friendId, int missionId) {
    // Reads the latest request of this kind, so wait for the request first. A room of one's own
    // has type 1 and friend id -1; a friend's room has type 2 and that friend's id.
    const auto request = rig.lastRequest<GH::createRoomOrJoinRoom_req>();
    EXPECT_EQ(rig.options().player.uid, request.uid());
    EXPECT_EQ(missionId, request.messionid());
    EXPECT_EQ(type, request.type());
    EXPECT_EQ(friendId, request.friendid());
    EXPECT_EQ(1, request.roomtype());
  }
};

TEST_F(QuestRigTest, FromQuestSelectionThroughTheBattleToTheResultsAndHome) {
  ghtest::ClientRig rig;
  std::vector<std::string> homeAsked;
  // Replaces the opener before the walk starts, so that going home is recorded here and ends on an
  // empty scene.
  ScreenLinks::setSceneOpener(ScreenLinks::kHomeScene, [&homeAsked] {
    homeAsked.push_back("home");
    switchScene(stage::Scene::create());  // the results leave the stage
  });
  ASSERT_TRUE(openQuest(rig)) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.getDungeonInfo_req"));
  EXPECT_EQ(1, rig.lastRequest<GH::getDungeonInfo_req>().roomtype());

  ASSERT_TRUE(walkToPreview(rig)) << rig.tree();
  EXPECT_EQ(1, rig.lastRequest<GH::getMissionInfo_req>().dungeonid());
  EXPECT_EQ(1001, rig.lastRequest<GH::getMessionPreview_req>().messionid());
  ASSERT_TRUE(rig.tapWhenIdle("buttonOK"));
  ASSERT_TRUE(rig.waitForRequest("GH.createRoomOrJoinRoom_req"));
  expectRoomRequest(rig, 1, -1, 1001);

  // The scripted alone room: the stand-in plays the player's card once the countdown is over.
  ASSERT_TRUE(rig.waitForScene("GameScene")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.sendExitFight_req")) << rig.tree();
  ASSERT_TRUE(rig.waitForScene("FightResultScene")) << rig.tree();
  FightResultScene* results = rig.screenOfKind<FightResultScene>();
  ASSERT_NE(nullptr, results);
  ASSERT_EQ(1u, results->getDropCards().size());
  EXPECT_EQ(501, results->getDropCards().at(0)->getCardBagCell()->bagIndex);

  ASSERT_TRUE(rig.tapWhenIdle("buttonContinue"));
  ASSERT_TRUE(rig.waitForRequest("GH.getTeammate_req"));
  ASSERT_TRUE(rig.waitUntil([&] { return !homeAsked.empty(); })) << rig.tree();
  EXPECT_EQ(std::vector<std::string>{"home"}, homeAsked);
  rig.step(2);
  GameManager* gm = GameManager::getInstance();
  ASSERT_NE(nullptr, gm->m_bagCardTable.get(501));
  // The table lookup above cannot reveal a duplicate. Counting in the list can: a drop added twice
  // would give 2.
  size_t copies = 0;
  for (GameCard* card : gm->m_bagCardList) copies += card->getCardBagCell()->bagIndex == 501 ? 1 : 0;
  EXPECT_EQ(1u, copies);
}

TEST_F(QuestRigTest, LowStaminaOpensThePurchaseAndThenTheRoomIsAskedFor) {
  ghtest::ClientRigOptions options;
  options.player.stamina = 2;  // mission 1001 costs 4
  ghtest::ClientRig rig(options);
  ASSERT_TRUE(openQuest(rig)) << rig.tree();
  ASSERT_TRUE(walkToPreview(rig)) << rig.tree();
  // Set again in the client right before confirming, so the dialog depends on 2 being below 4
  // whatever the replies since login have written.
  GameManager::getInstance()->m_playerInfo.currentStrength = 2;
  ASSERT_TRUE(rig.tapWhenIdle("buttonOK"));
  ASSERT_TRUE(rig.waitForNode("buttonYes")) << rig.tree();
  EXPECT_EQ(0u, rig.gameServer().frameCount("GH.createRoomOrJoinRoom_req"));
  ASSERT_TRUE(rig.tap("buttonYes"));
  ASSERT_TRUE(rig.waitForRequest("GH.BuyVitality_req"));
  // The request alone changes nothing in the client. Confirming before the reply has raised
  // stamina to 40 would weigh 2 against 4 again and reopen the dialog.
  ASSERT_TRUE(rig.waitUntil([] { return GameManager::getInstance()->m_playerInfo.currentStrength == 40; }));
  ASSERT_TRUE(rig.tapWhenIdle("buttonOK"));
  ASSERT_TRUE(rig.waitForRequest("GH.createRoomOrJoinRoom_req"));
  expectRoomRequest(rig, 1, -1, 1001);
}

TEST_F(QuestRigTest, AFriendsRoomIsJoinedFromTheFriendRoomList) {
  ghtest::ClientRig rig;
  ASSERT_TRUE(openQuest(rig)) << rig.tree();
  ASSERT_TRUE(rig.tapWhenIdle("multiPlayer"));
  ASSERT_TRUE(rig.tapWhenIdle("friendBattle"));
  ASSERT_TRUE(rig.waitForScene("FriendBattleList")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.getQuestFriend_req"));
  ASSERT_TRUE(rig.waitForNode("room2002")) << rig.tree();
  // The join button is tapped directly below, not with tapWhenIdle, so the test itself has to wait
  // until the overlay no longer covers the row.
  ASSERT_TRUE(rig.waitUntil([&] { return !rig.waitingOverlayShown(); }));
  stage::Node* join = stage::inspect::findByName(rig.find("room2002"), "buttonJoin");
  ASSERT_TRUE(stage::inspect::tapNode(join));
  ASSERT_TRUE(rig.waitForRequest("GH.createRoomOrJoinRoom_req"));
  // Friend 2002 and mission 1002 come from the tapped row; no mission was chosen on this path.
  expectRoomRequest(rig, 2, 2002, 1002);
  EXPECT_EQ(0, GameManager::getInstance()->m_battleMode);
  ASSERT_TRUE(rig.waitForScene("GameScene")) << rig.tree();
}

}  // namespace
