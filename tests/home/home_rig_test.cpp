// The home end to end with the client rig: the start button opens it, its friend list (kind 3) leads
// to the summary, the waiting overlay goes, the badges, numbers and ticker follow the stand-in's
// replies; the bulletin board and the free stamina are answered by the same stand-in.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameLogo.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "home/HomeLayer.h"
#include "home/HomeTouch.h"
#include "home/Notice.h"
#include "home_rig_support.h"
#include "proto/Glimmerhold.pb.h"
#include "support/ClientRig.h"

namespace {

using ghtest::startToHome;

TEST(HomeRigTest, TheStartButtonOpensTheHomeWhoseFriendListLeadsToTheSummary) {
  ghtest::ClientRig rig;
  const ghtest::PlayerFixture& player = rig.options().player;
  ASSERT_TRUE(startToHome(rig)) << rig.tree();

  // After the login chain: the home's friend list of kind 3, then the summary.
  std::vector<std::string> homeRequests;
  for (const ghtest::ReceivedFrame& frame : rig.gameServer().frames()) {
    if (frame.typeName == "GH.GetFriendBag_req") {
      GH::GetFriendBag_req request;
      request.ParsePartialFromString(frame.payload);
      EXPECT_EQ(player.uid, request.uid());
      EXPECT_EQ(3, request.requesttype());
    }
    if (frame.typeName == "GH.GetFriendBag_req" || frame.typeName == "GH.UpdateIndex_req")
      homeRequests.push_back(frame.typeName);
  }
  EXPECT_EQ((std::vector<std::string>{"GH.GetFriendBag_req", "GH.UpdateIndex_req"}), homeRequests);

  GameManager* gm = GameManager::getInstance();
  EXPECT_EQ(0, gm->m_screenCode);
  EXPECT_EQ(static_cast<int>(player.friends.size()), gm->m_playerInfo.friendNum);
  EXPECT_EQ(player.questRet, gm->m_questRet);
  EXPECT_EQ(player.requestedRet, gm->m_requestedRet);

  // The fixture's summary: gifts, daily missions, a bulletin and friend rooms; no achievement.
  EXPECT_TRUE(rig.isReachable("iconGift"));
  EXPECT_TRUE(rig.isReachable("iconQuest"));
  EXPECT_TRUE(rig.isReachable("iconNotice"));
  EXPECT_TRUE(rig.isReachable("iconFriendFight"));
  EXPECT_FALSE(rig.isReachable("iconAchieve"));
  EXPECT_TRUE(rig.isReachable("iconFriendRequest"));  // the frame's: requests, no messages
  EXPECT_TRUE(rig.isReachable("buttonStp"));
  EXPECT_TRUE(rig.isReachable("buttonMessage"));
  EXPECT_EQ(std::to_string(player.fightCapacity), rig.textOf("playerFightNumber"));
  EXPECT_EQ(std::to_string(player.stones), rig.textOf("playerDragonStone"));
  EXPECT_EQ(std::to_string(player.lotteryRet), rig.textOf("friendPP"));

  // The ticker shows the summary's texts in order and the bulletin pushed after the summary (the
  // next text once it has arrived: its place among them depends on when it crosses the connection).
  std::vector<std::string> shownTexts;
  auto seen = [&](const std::string& text) {
    return std::find(shownTexts.begin(), shownTexts.end(), text) != shownTexts.end();
  };
  ASSERT_TRUE(rig.waitUntil([&] {
    const std::string text = rig.textOf("message");
    if (!text.empty() && (shownTexts.empty() || shownTexts.back() != text)) shownTexts.push_back(text);
    return seen(player.pushedBulletin) && seen(player.tickerTexts[0]) && seen(player.tickerTexts[1]);
  })) << rig.tree();
  EXPECT_LT(std::find(shownTexts.begin(), shownTexts.end(), player.tickerTexts[0]),
            std::find(shownTexts.begin(), shownTexts.end(), player.tickerTexts[1]));
}

TEST(HomeRigTest, TheBulletinBoardAndTheFreeStaminaAreAnswered) {
  ghtest::ClientRig rig;
  const ghtest::PlayerFixture& player = rig.options().player;
  ASSERT_TRUE(startToHome(rig)) << rig.tree();

  ASSERT_TRUE(rig.tap("buttonActivity"));
  ASSERT_TRUE(rig.waitForRequest("GH.getStaticBulletin_req"));
  GameManager* gm = GameManager::getInstance();
  ASSERT_TRUE(rig.waitUntil([&] { return gm->m_bulletinNode.get() != nullptr; })) << rig.tree();
  auto* board = dynamic_cast<Notice*>(gm->m_bulletinNode.get());
  ASSERT_NE(nullptr, board);
  EXPECT_EQ(player.bulletins.size(), board->getContainer()->getChildrenCount());
  ASSERT_TRUE(rig.tap("buttonClose"));
  EXPECT_FALSE(board->isVisible());
  auto* home = dynamic_cast<HomeLayer*>(gm->getCurrentView());
  ASSERT_NE(nullptr, home);
  EXPECT_FALSE(home->getMask()->isVisible());

  ASSERT_TRUE(rig.tap("buttonStp"));
  ASSERT_TRUE(rig.waitForRequest("GH.GetFreeVitality_req"));
  ASSERT_TRUE(rig.waitUntil([&] { return !rig.isReachable("buttonStp"); })) << rig.tree();
  EXPECT_EQ(player.maxStamina, gm->m_playerInfo.currentStrength);
  EXPECT_FALSE(rig.waitingOverlayShown());
}

}  // namespace
