// Every run of the rig starts from the game state a new process has, whatever the run before it
// changed, and with the screen subsystems registered as at launch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameLogo.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenLinks.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "support/ClientRig.h"

namespace {

using ghtest::ClientRig;

// One row of the defaults table. Every number is held as an int so that flags, counters and
// container sizes fit one list, and the name is there only to label a failed row.
struct Value {
  const char* name;
  int actual;
  int expected;
};

// The defaults of a new process, member by member (the "not set" ones are left out).
std::vector<Value> defaultsOf(const GameManager& gm) {
  const playInfo& p = gm.m_playerInfo;
  // Each row reads the live member at the moment of the call, so the result is a snapshot and has
  // to be built again after a change. The sizes are cast because brace initialization rejects the
  // narrowing from size_t to int.
  return {
      {"uid", p.uid, -1},
      {"level", p.level, 1},
      {"bagMaxSize", p.bagMaxSize, 50},
      {"bagUsedSize", p.bagUsedSize, 13},
      {"currentHp", p.currentHp, -1},
      {"totalHp", p.totalHp, -1},
      {"currentExp", p.currentExp, 0},
      {"totalExp", p.totalExp, 100},
      {"currentStrength", p.currentStrength, 30},
      {"totalStrength", p.totalStrength, 30},
      {"goldNum", p.goldNum, 1000},
      {"moneyNum", p.moneyNum, -1},
      {"currentSP", p.currentSP, -1},
      {"currentTotalSp", p.currentTotalSp, -1},
      {"materialCardNum", p.materialCardNum, 0},
      {"playerCost", p.playerCost, -1},
      {"mainCardId", p.mainCardId, 26},
      {"friendNum", p.friendNum, 0},
      {"maxFriendNum", p.maxFriendNum, 0},
      {"friendship", p.friendship, 0},
      {"fightCapacity", p.fightCapacity, 0},
      {"popularityNum", p.popularityNum, 0},
      {"accumulateDays", p.accumulateDays, -1},
      {"loginaward_friendship", p.loginaward_friendship, -1},
      {"loginaward_money", p.loginaward_money, -1},
      {"loginaward_dragon_stone", p.loginaward_dragon_stone, -1},
      {"loginaward_ret", p.loginaward_ret, -1},
      {"message_ret", p.message_ret, -1},
      {"requested_ret", p.requested_ret, -1},
      {"view type", gm.m_viewType, 0},
      {"sort key", gm.m_sortKey, 1},
      {"keep-selection flag", gm.m_keepSelectionFlag, -1},
      {"mission star", gm.m_missionStar, 1},
      {"screen code", gm.m_screenCode, -1},
      {"room type", gm.m_roomType, 1},
      {"chat partner", gm.m_chatPartnerId, 1},
      {"battle mode", gm.m_battleMode, 0},
      {"login-award pending", gm.m_loginAwardPending, 1},
      {"daily-gift pending", gm.m_dailyGiftPending, 1},
      {"course flag", gm.m_courseFlag, 0},
      {"friend rooms open", gm.m_questRet, 0},
      {"friend requests", gm.m_requestedRet, 0},
      {"missions", gm.m_missionRet, 0},
      {"daily missions", gm.m_everydayMissionRet, 0},
      {"half-SP minutes", gm.m_halfSpMinutes, 0},
      {"claimable achievements", gm.m_claimableAchievements, 0},
      {"bag cards", static_cast<int>(gm.m_bagCardList.size()), 0},
      {"bag card table", static_cast<int>(gm.m_bagCardTable.size()), 0},
      {"bag cell table", static_cast<int>(gm.m_bagCellTable.size()), 0},
      {"team", static_cast<int>(gm.m_teamList.size()), 0},
      {"SP slots", static_cast<int>(gm.m_ownSpSlots.size()), 0},
      {"selection", static_cast<int>(gm.m_selectionList.size()), 0},
      {"current cards", static_cast<int>(gm.m_currentCardList.size()), 0},
      {"darkened cells", static_cast<int>(gm.m_darkenedCellList.size()), 0},
      {"material backup", static_cast<int>(gm.m_materialBackupList.size()), 0},
      {"friends", static_cast<int>(gm.m_friendTable.size()), 0},
      {"chat messages", static_cast<int>(gm.m_chatMessageList.size()), 0},
  };
}

// Uses EXPECT throughout, so one run reports every member that kept an old value instead of
// stopping at the first. Members that don't fit the int table, such as strings and pointers, are
// checked one by one after the loop.
void expectDefaults(GameManager& gm) {
  for (const Value& v : defaultsOf(gm)) EXPECT_EQ(v.expected, v.actual) << v.name;
  EXPECT_EQ("", gm.m_playerInfo.name);
  EXPECT_EQ("", gm.m_playerInfo.signature);
  EXPECT_EQ("head_card_500.png", gm.m_playerInfo.headIcon);
  EXPECT_EQ(nullptr, gm.m_bulletinNode.get());
  // These null checks hold only while the plain getters return the stored view without creating
  // one; the test creates the views through the separate Init calls.
  EXPECT_EQ(nullptr, gm.getPlayerInfoView());
  EXPECT_EQ(nullptr, gm.getCardBagView());
  EXPECT_EQ(nullptr, gm.getCardInfoView());
  EXPECT_EQ(nullptr, gm.getBlackLayerView());
  EXPECT_EQ(nullptr, gm.getConnectWaitingView());
  EXPECT_EQ(nullptr, gm.getGuideLayer());
  EXPECT_EQ(nullptr, gm.getGuideHand());
  EXPECT_EQ(nullptr, gm.getMessageCenter());
  // The reset has to empty the card lists inside the table but keep its keys. The count of 28
  // below is needed as well, since this loop would also pass on a table with no entries.
  for (const auto& entry : gm.m_evolutionMaterialTable) EXPECT_TRUE(entry.second.empty()) << entry.first;
  EXPECT_EQ(28u, gm.m_evolutionMaterialTable.size());
}

TEST(RigStateTest, EachRunStartsFromTheStateOfANewProcess) {
  // Declared outside the block because the same manager is examined after the first rig is
  // destroyed. Its members therefore have to return to their defaults in place.
  GameManager* gm = nullptr;
  {
    ClientRig rig;  // first: the tables load from the rig's resources
    gm = GameManager::getInstance();
    rig.launch();
    ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
    // Shows that the first run really filled the bag, so finding 0 cards later means something.
    // The lines below take cards 0, 1 and 2, so the player's bag needs at least three.
    ASSERT_FALSE(gm->m_bagCardList.empty());
    // Every kind of member changed: the record, the lists, the small integers, the flags, the social
    // values, the shared views, the guide hand, a registration of a test's own.
    gm->m_playerInfo.goldNum = 1;
    gm->m_playerInfo.name = "changed";
    gm->m_selectionList.pushBack(gm->m_bagCardList.at(0));
    gm->m_currentCardList.pushBack(gm->m_bagCardList.at(1));
    gm->m_materialBackupList.pushBack(gm->m_bagCardList.at(2));
    gm->m_darkenedCellList.pushBack(stage::Node::create());
    // 7 differs from the default of each member listed here, which is -1, 0 or 1, so a member that
    // is not reset shows up in the table check.
    for (int* value : {&gm->m_viewType, &gm->m_sortKey, &gm->m_keepSelectionFlag, &gm->m_missionStar,
                       &gm->m_screenCode, &gm->m_roomType, &gm->m_chatPartnerId, &gm->m_battleMode,
                       &gm->m_courseFlag, &gm->m_questRet, &gm->m_requestedRet, &gm->m_missionRet,
                       &gm->m_everydayMissionRet, &gm->m_halfSpMinutes, &gm->m_claimableAchievements})
      *value = 7;
    // The two pending flags start at 1, so here 0 is the value that differs from the default.
    gm->m_loginAwardPending = 0;
    gm->m_dailyGiftPending = 0;
    gm->m_friendTable.set(5, FriendInfo::create());
    gm->m_chatMessageList.pushBack(stage::Node::create());
    gm->m_bulletinNode = stage::Node::create();
    gm->getPlayerInfoInit();
    gm->getCardBagInit();
    gm->getCardInfoInit();
    gm->getBalckLayerInit();
    gm->getConnectWaitingViewInit()->setNetWorkConnection(1);
    gm->addGuideHand(rig.scene(), stage::Point(10, 10), 0);
    ScreenLinks::setSceneOpener("a test's own", [] {});
    // The later check for null would prove nothing if no message center had existed in the first
    // run.
    ASSERT_NE(nullptr, gm->getMessageCenter());
  }

  ClientRig rig;
  // Has to come before launch, because the login that follows fills the bag again and the
  // empty-container rows would fail.
  expectDefaults(*gm);
  EXPECT_TRUE(ScreenLinks::screensRegistered());
  // Together with the line above, this requires the launch registrations to be present and the
  // first run's extra opener to be gone.
  EXPECT_FALSE(ScreenLinks::openScene("a test's own"));
  rig.launch();
  EXPECT_EQ(rig.startScene(), gm->getCurrentView());
  ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
  // Read only after the start button appears, when the login has filled the bag. The match is
  // exact, so cards missing or loaded twice fail too.
  EXPECT_EQ(rig.options().player.bag.size(), gm->m_bagCardList.size());  // the new login's cards only
}

}  // namespace
