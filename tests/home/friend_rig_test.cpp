// The friend screens end to end with the client rig against the stand-in: the home's carousel and a
// profile, the friends screen with its tabs, requests, search and a pushed notice, the chat, and after
// a hosted room's battle the teammates screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/FightFriendLayer.h"
#include "core/GameLogo.h"
#include "core/GameManager.h"
#include "home/Applynew.h"
#include "home/ChatView.h"
#include "home/Friend.h"
#include "home/FriendCell.h"
#include "home/FriendDetailView.h"
#include "home/HomeLayer.h"
#include "home/HomeTouch.h"
#include "home/RotateList.h"
#include "home_rig_support.h"
#include "proto/Glimmerhold.pb.h"
#include "support/ClientRig.h"
#include "support/FakeGameServer.h"

namespace {

using ghtest::startToHome;

// From the home through the player frame's friend button to the friends list.
bool openFriends(ghtest::ClientRig& rig) {
  // Each step gives up with false at the first failure, so callers print the node tree to show
  // where the path broke. The scene and its rows are waited for separately: row friend2001 shows
  // that the list has been filled, not only that the scene is up.
  if (!startToHome(rig)) return false;
  if (!rig.tapWhenIdle("gotoFriend")) return false;
  if (!rig.waitForScene("Friend")) return false;
  return rig.waitForNode("friend2001");
}

Friend* friendsScreen(ghtest::ClientRig& rig) {
  return rig.screenOfKind<Friend>();
}

TEST(FriendRigTest, TheCarouselOpensAFriendsProfileAndTheHomeTakesTouchesAgain) {
  ghtest::ClientRig rig;
  ASSERT_TRUE(startToHome(rig)) << rig.tree();
  // This pointer is kept while the profile opens and closes, so the later checks on touches and
  // mask look at the same layer the test began with.
  auto* home = rig.screenOfKind<HomeLayer>();
  ASSERT_NE(nullptr, home);
  auto* ring = dynamic_cast<RotateList*>(home->getRing());
  ASSERT_NE(nullptr, ring) << rig.tree();
  // Di 5100, Bo 4200, the player 3100, Cy 2500, then four empty places.
  EXPECT_EQ(8, ring->getShowCount());
  // Ranks count from 0: capacities 5100, 4200, 3100 and 2500 put the player third, which is index
  // 2.
  EXPECT_EQ(2, home->getMyRanking());
  ASSERT_TRUE(rig.isReachable("ring2003")) << rig.tree();
  ASSERT_TRUE(rig.tap("ring2003"));
  ASSERT_TRUE(rig.waitForRequest("GH.FriendDetail_req"));
  // Cells are named by friend id, so the tap on ring2003 has to ask for id 2003.
  EXPECT_EQ(2003, rig.lastRequest<GH::FriendDetail_req>().friendid());
  ASSERT_TRUE(rig.waitUntil([&] { return rig.find("FriendDetailView") != nullptr; })) << rig.tree();
  EXPECT_EQ("Di", rig.textOf("playerName"));
  // The home stops taking touches while the profile is up. Closing has to undo both this and the
  // mask, or the home would stay blocked.
  EXPECT_FALSE(home->isTouchEnabled());
  ASSERT_TRUE(rig.tapWhenIdle("buttonClose"));
  ASSERT_TRUE(rig.waitUntil([&] { return rig.find("FriendDetailView") == nullptr; }));
  EXPECT_TRUE(home->isTouchEnabled());
  EXPECT_FALSE(home->getMask()->isVisible());
  // The home takes touches again: a tap on the player's own cell asks for the player's profile.
  ASSERT_TRUE(rig.tap("ring" + std::to_string(rig.options().player.uid)));
  // The 2 counts the profile requests of the whole test, Di's included. Without it the wait would
  // already be met by the first request, and the next line would read 2003 instead of the player's
  // id.
  ASSERT_TRUE(rig.waitForRequest("GH.FriendDetail_req", 2));
  EXPECT_EQ(rig.options().player.uid, rig.lastRequest<GH::FriendDetail_req>().friendid());
}

TEST(FriendRigTest, AnEmptyCellOpensTheFriendsScreenWithItsRows) {
  ghtest::ClientRig rig;
  ASSERT_TRUE(startToHome(rig)) << rig.tree();
  ASSERT_TRUE(rig.tapWhenIdle("buttonAdd")) << rig.tree();
  ASSERT_TRUE(rig.waitForScene("Friend")) << rig.tree();
  ASSERT_TRUE(rig.waitForNode("friend2003")) << rig.tree();
  EXPECT_EQ(0, rig.lastRequest<GH::GetFriendBag_req>().requesttype());
  EXPECT_TRUE(rig.isReachable("friend2001"));
  // View type 13 is the one under which new-message notices go to the friend list.
  EXPECT_EQ(13, GameManager::getInstance()->m_viewType);
}

TEST(FriendRigTest, NoticesTabsRequestsAndASearch) {
  ghtest::ClientRig rig;
  ASSERT_TRUE(openFriends(rig)) << rig.tree();
  Friend* screen = friendsScreen(rig);
  ASSERT_NE(nullptr, screen);
  GH::NoticeToFriend_res notice;
  notice.set_targetfriendid(2003);
  notice.set_messagecount(2);
  rig.gameServer().send(ghtest::encodeFrame(notice));
  // The row is looked up again on every try and may be missing, so the null check comes before the
  // question whether it blinks.
  ASSERT_TRUE(rig.waitUntil([&] {
    auto* row = rig.findAs<FriendCell>("friend2003");
    return row != nullptr && row->isBlinking();
  }));

  ASSERT_TRUE(rig.tapWhenIdle("friendApplyQuest"));
  ASSERT_TRUE(rig.waitForNode("applied4004")) << rig.tree();
  // The request type tells the tabs apart: 0 asked for the friends, 1 asks for the applications.
  EXPECT_EQ(1, rig.lastRequest<GH::GetFriendBag_req>().requesttype());
  notice.set_targetfriendid(4004);
  rig.gameServer().send(ghtest::encodeFrame(notice));
  // Nothing is expected to happen, so there is no condition to wait for. A fixed 30 frames give
  // the notice time to arrive before the check.
  rig.step(30);
  EXPECT_EQ(-1, screen->getList()->getListKind());  // the applications tab: nothing blinks

  ASSERT_TRUE(rig.tapWhenIdle("friendAccept"));
  ASSERT_TRUE(rig.waitForNode("request5006")) << rig.tree();
  ASSERT_TRUE(rig.tapWhenIdle("friendAgree"));  // the first request's
  ASSERT_TRUE(rig.waitForRequest("GH.SendManagedFriendInfo_req"));
  const auto accepted = rig.lastRequest<GH::SendManagedFriendInfo_req>();
  // The same message serves several actions, told apart by its type: 3 here agrees to a request, 0
  // further down applies to a found player. The index field carries the other player's id.
  EXPECT_EQ(3, accepted.requesttype());
  EXPECT_EQ(5005, accepted.friendindex());
  // Both conditions are needed: the agreed row has to go, and the overlay has to be down before
  // the search tab is tapped.
  ASSERT_TRUE(
      rig.waitUntil([&] { return rig.find("request5005") == nullptr && !rig.waitingOverlayShown(); }));
  // Only the agreed request leaves the list; its neighbour stays.
  EXPECT_NE(nullptr, rig.find("request5006"));

  ASSERT_TRUE(rig.tapWhenIdle("friendSearch"));
  // The search by name is picked before typing, and the request then carries search type 2 with
  // the text in its name field.
  ASSERT_TRUE(rig.tapWhenIdle("name_search"));
  ASSERT_TRUE(rig.typeText("searchBox", "Hal"));
  ASSERT_TRUE(rig.tapWhenIdle("button_search"));
  ASSERT_TRUE(rig.waitForRequest("GH.searchFriend_req"));
  EXPECT_EQ(2, rig.lastRequest<GH::searchFriend_req>().searchtype());
  EXPECT_EQ("Hal", rig.lastRequest<GH::searchFriend_req>().name());
  ASSERT_TRUE(rig.waitForNode("apply6006")) << rig.tree();
  ASSERT_TRUE(rig.tapWhenIdle("friendApply"));
  // The second request of this kind: the first was the agreement above, which would otherwise
  // satisfy the wait at once.
  ASSERT_TRUE(rig.waitForRequest("GH.SendManagedFriendInfo_req", 2));
  EXPECT_EQ(0, rig.lastRequest<GH::SendManagedFriendInfo_req>().requesttype());
  EXPECT_EQ(6006, rig.lastRequest<GH::SendManagedFriendInfo_req>().friendindex());
  ASSERT_TRUE(rig.waitUntil([&] { return !rig.waitingOverlayShown(); }));
}

TEST(FriendRigTest, AChatFetchesSendsAndFetchesAgainOnThePartnersNotice) {
  ghtest::ClientRig rig;
  ASSERT_TRUE(openFriends(rig)) << rig.tree();
  ASSERT_TRUE(rig.tapWhenIdle("sendMessage"));  // the first friend's row: Bo
  ASSERT_TRUE(rig.waitForScene("friendChat")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.ReceiveMessage_req"));
  EXPECT_EQ(2001, rig.lastRequest<GH::ReceiveMessage_req>().friendid());
  // Waiting for this bubble first makes sure the fetched messages are laid out before they are
  // counted.
  ASSERT_TRUE(rig.waitForNode("message2")) << rig.tree();
  EXPECT_EQ("Bo", rig.textOf("playerName"));
  auto* chat = rig.screenOfKind<ChatView>();
  ASSERT_NE(nullptr, chat);
  EXPECT_EQ(2, chat->getBubbleCount());

  ASSERT_TRUE(rig.typeText("chatBox", "hi"));
  ASSERT_TRUE(rig.tap("buttonUpdate"));
  ASSERT_TRUE(rig.waitForRequest("GH.SendMessageToFriend_req"));
  EXPECT_EQ("hi", rig.lastRequest<GH::SendMessageToFriend_req>().msg());
  EXPECT_EQ(2001, rig.lastRequest<GH::SendMessageToFriend_req>().friendid());
  // Read without waiting for a reply: the two fetched bubbles and the player's own make 3.
  EXPECT_EQ(3, chat->getBubbleCount());  // shown at sending
  EXPECT_EQ("", chat->getMessageBox()->getText());
  // The stand-in pushes the partner's notice: the chat fetches again.
  ASSERT_TRUE(rig.waitForRequest("GH.ReceiveMessage_req", 2));
  // The second fetch takes the count from 3 to 5. The wait asks for exactly 5, so a chat that
  // showed more and stayed there would fail too.
  ASSERT_TRUE(rig.waitUntil([&] { return chat->getBubbleCount() == 5; }));

  // A scene named Friend was already on stage earlier in this test. The count of switches is taken
  // before the tap, so that only a switch made after it can satisfy the wait.
  const uint64_t switches = rig.sceneSwitches();
  ASSERT_TRUE(rig.tap("buttonReturn"));
  ASSERT_TRUE(rig.waitForNewScene("Friend", switches)) << rig.tree();
  ASSERT_TRUE(rig.waitForNode("friend2001")) << rig.tree();
}

TEST(FriendRigTest, AfterAHostedBattleTheTeammatesArePraisedAndViewedBeforeHome) {
  ghtest::ClientRig rig;
  ASSERT_TRUE(startToHome(rig)) << rig.tree();
  // The order is the path through the dungeon screens to a hosted room, and each button must be
  // reached through the one before it. On failure the step's name is printed ahead of the tree.
  for (const char* step :
       {"buttonDungeon", "multiPlayer", "newBattle", "dungeon1", "mission1001", "buttonOK"})
    ASSERT_TRUE(rig.tapWhenIdle(step)) << step << rig.tree();
  ASSERT_TRUE(rig.tapWhenIdle("gameStart")) << rig.tree();
  // The battle has to run to its end before the result scene comes, hence three times the default
  // number of frames.
  ASSERT_TRUE(rig.waitForScene("FightResultScene", ghtest::ClientRig::kDefaultFrames * 3)) << rig.tree();
  ASSERT_TRUE(rig.tapWhenIdle("buttonContinue"));
  ASSERT_TRUE(rig.waitForScene("FightFriendLayer")) << rig.tree();
  ASSERT_TRUE(rig.waitForNode("teammate2002")) << rig.tree();
  ASSERT_TRUE(rig.waitForNode("teammate3003")) << rig.tree();
  auto* screen = rig.screenOfKind<FightFriendLayer>();
  ASSERT_NE(nullptr, screen);
  // An assertion, not an expectation, because the first row is taken by index right after it.
  ASSERT_EQ(2u, screen->getRows().size());
  auto* bo = dynamic_cast<Applynew*>(screen->getRows().at(0));
  ASSERT_NE(nullptr, bo);
  EXPECT_EQ(3, bo->getPraiseCount());

  ASSERT_TRUE(rig.tapWhenIdle("buttonPraise"));  // Bo's
  ASSERT_TRUE(rig.waitForRequest("GH.SendGood_req"));
  EXPECT_EQ(1, rig.lastRequest<GH::SendGood_req>().goodtype());
  EXPECT_EQ(2002, rig.lastRequest<GH::SendGood_req>().targetplayer());
  // The praise count goes from 3 to 4 some time after the request, so it is waited for. The row
  // pointer taken above is still used, so the row must stay the same object.
  ASSERT_TRUE(rig.waitUntil([&] { return bo->getPraiseCount() == 4; }));

  ASSERT_TRUE(rig.tapWhenIdle("playerInfoView"));
  ASSERT_TRUE(rig.waitUntil([&] { return rig.find("FriendDetailView") != nullptr; })) << rig.tree();
  EXPECT_FALSE(screen->isContinueAllowed());
  // The tap itself succeeds, as the button is there to be hit; it is the screen that ignores it.
  // Five frames later the same screen object must still be on stage.
  ASSERT_TRUE(rig.tap("buttonContinue"));  // blocked while the profile is open
  rig.step(5);
  EXPECT_EQ(screen, rig.screenOfKind<FightFriendLayer>());
  // This scene holds no waiting overlay: the profile request's sign is not on it.
  ASSERT_TRUE(rig.waitForNode("buttonClose"));
  ASSERT_TRUE(rig.tap("buttonClose"));
  EXPECT_TRUE(screen->isContinueAllowed());
  // The homePage scene was on stage at the start of the test, so the wait needs this mark to tell
  // the new one from it.
  const uint64_t switches = rig.sceneSwitches();
  ASSERT_TRUE(rig.tap("buttonContinue"));
  ASSERT_TRUE(rig.waitForNewScene("homePage", switches)) << rig.tree();
}

}  // namespace
