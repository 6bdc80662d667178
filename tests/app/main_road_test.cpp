// The client's main road end to end, as a new player walks it against the stand-ins: the start
// button opens the home, the home's quest button quest selection, a dungeon and a mission lead to the
// room, the scripted battle is played to its end, the results give the drop, and "buttonContinue"
// goes back home with the card in the bag once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/FightResultHandOff.h"
#include "core/GameLogo.h"
#include "core/GameManager.h"
#include "proto/Glimmerhold.pb.h"
#include "support/ClientRig.h"

namespace {

TEST(MainRoadTest, FromTheStartButtonThroughAQuestAndItsBattleBackHome) {
  GoToFightResultScene::resetStandIn();
  ghtest::ClientRig rig;
  const ghtest::PlayerFixture& player = rig.options().player;
  rig.launch();
  ASSERT_TRUE(rig.tapWhenIdle(GameLogo::kStartButtonName)) << rig.tree();

  // The home: its friend list (kind 3), then the summary; the overlay goes, the badges come.
  ASSERT_TRUE(rig.waitForScene("homePage")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.UpdateIndex_req"));
  EXPECT_EQ(3, rig.lastRequest<GH::GetFriendBag_req>().requesttype());
  ASSERT_TRUE(rig.waitUntil([&] { return !rig.waitingOverlayShown(); })) << rig.tree();
  EXPECT_TRUE(rig.isReachable("iconFriendFight"));
  GameManager* gm = GameManager::getInstance();
  EXPECT_EQ(static_cast<int>(player.friends.size()), gm->m_playerInfo.friendNum);

  // Quest selection, normal quests: a dungeon, a mission and its preview, the room.
  ASSERT_TRUE(rig.tapWhenIdle("buttonDungeon")) << rig.tree();
  ASSERT_TRUE(rig.waitForScene("BattleQuest")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.getDungeonInfo_req"));
  EXPECT_EQ(1, rig.lastRequest<GH::getDungeonInfo_req>().roomtype());
  ASSERT_TRUE(rig.tapWhenIdle("singlePlayer")) << rig.tree();
  ASSERT_TRUE(rig.tapWhenIdle("dungeon1")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.getMissionInfo_req"));
  EXPECT_EQ(1, rig.lastRequest<GH::getMissionInfo_req>().dungeonid());
  ASSERT_TRUE(rig.tapWhenIdle("mission1001")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.getMessionPreview_req"));
  EXPECT_EQ(1001, rig.lastRequest<GH::getMessionPreview_req>().messionid());
  ASSERT_TRUE(rig.waitUntil([&] { return rig.isReachable("questView"); })) << rig.tree();
  ASSERT_TRUE(rig.tapWhenIdle("buttonOK")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.createRoomOrJoinRoom_req"));
  const auto room = rig.lastRequest<GH::createRoomOrJoinRoom_req>();
  EXPECT_EQ(player.uid, room.uid());
  EXPECT_EQ(1001, room.messionid());
  EXPECT_EQ(1, room.type());
  EXPECT_EQ(-1, room.friendid());
  EXPECT_EQ(1, room.roomtype());

  // The scripted alone room, played to its treasure and exit; then the results with the one drop.
  ASSERT_TRUE(rig.waitForScene("GameScene")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.sendExitFight_req")) << rig.tree();
  ASSERT_TRUE(rig.waitForScene("FightResultScene")) << rig.tree();
  const size_t bagBefore = gm->m_bagCardList.size();

  // No teammates: home again, the drop in the bag once.
  ASSERT_TRUE(rig.tapWhenIdle("buttonContinue")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.getTeammate_req"));
  ASSERT_TRUE(rig.waitForScene("homePage")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.UpdateIndex_req", 2));  // the new home asks again
  ASSERT_EQ(bagBefore + 1, gm->m_bagCardList.size());
  GameCard* drop = gm->m_bagCardList.back();
  size_t copies = 0;
  for (GameCard* card : gm->m_bagCardList) copies += card == drop ? 1 : 0;
  EXPECT_EQ(1u, copies);
  EXPECT_EQ(drop, gm->m_bagCardTable.get(drop->getCardBagCell()->bagIndex));
  GoToFightResultScene::resetStandIn();
}

}  // namespace
