// The missions, the gift bag, the stone shop with the bag expansion, recruit codes, settings with the
// gift code, and help end to end with the client rig: each from the home after login (the player
// frame's items after "openSystemMenu"), against the stand-in's replies for the fixture player.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/TipsLabel.h"
#include "engine/Probe.h"
#include "engine/UserDefault.h"
#include "home/CallOnYourFriend.h"
#include "home/ConvertGift.h"
#include "home/Help.h"
#include "home/HomeLayer.h"
#include "home/HomeTouch.h"
#include "home/Mession.h"
#include "home/Pay.h"
#include "home/Reward.h"
#include "home/Setting.h"
#include "home_rig_support.h"
#include "platform/sdk/Framework.h"
#include "proto/Glimmerhold.pb.h"
#include "support/ClientRig.h"

namespace {

using ghtest::startToHome;

// Counts the TipsLabel children directly under the node and gives 0 for null. The waits below
// compare the count exactly, with 1 or 2, so a hint nested deeper would not satisfy them and an
// extra one would break them.
size_t hintsOn(const stage::Node* node) {
  size_t n = 0;
  if (node != nullptr)
    for (stage::Node* child : node->getChildren()) n += dynamic_cast<TipsLabel*>(child) != nullptr ? 1 : 0;
  return n;
}

// Presses the named button inside the named row, as a finger would.
bool pressIn(ghtest::ClientRig& rig, const std::string& row, const std::string& button) {
  // The button is searched for inside the row because the rows of a list share button names such
  // as "buttonGet". A press that lands nowhere returns before the frame is stepped.
  if (!stage::inspect::tapNode(stage::inspect::findByName(rig.find(row), button))) return false;
  rig.step();
  return true;
}

// The player frame's system menu, then one of its items.
bool systemMenu(ghtest::ClientRig& rig, const std::string& item) {
  // The second tap is tried only if the first succeeded, so a false result covers both a menu that
  // did not open and an item that could not be tapped.
  return rig.tapWhenIdle("openSystemMenu") && rig.tapWhenIdle(item);
}

// Returns the payment calls recorded so far, by value. The call log is one shared instance, so a
// test that counts payments clears it just before it presses a buy button.
std::vector<sdk::Call> payments() {
  return sdk::CallLog::instance().callsOf("iap:rigpay", "payForProduct");
}

// Claims daily mission 1 and follows it through the reload: the claim request, its hints, a second
// request for the missions, then the rebuilt list with the stamp on the claimed row, still on the
// daily tab.
TEST(MetaRigTest, AClaimedMissionComesBackStampedOnTheDailyTab) {
  ghtest::ClientRig rig;
  ASSERT_TRUE(startToHome(rig)) << rig.tree();
  ASSERT_TRUE(rig.tapWhenIdle("buttonMessage"));
  ASSERT_TRUE(rig.waitForScene("Mession")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.GetMission_req"));
  // The daily tab has to be in front first: "buttonGet" is tapped by its bare name further down,
  // and the claim is expected to be of the daily type.
  ASSERT_TRUE(rig.tapWhenIdle("dailyQuest"));
  auto* screen = rig.screenOfKind<Mession>();
  ASSERT_NE(nullptr, screen);
  ASSERT_TRUE(screen->isDailyTabShown());
  EXPECT_TRUE(rig.isReachable("dailyMission1"));
  EXPECT_FALSE(rig.isReachable("mainMission2"));

  ASSERT_TRUE(rig.tapWhenIdle("buttonGet"));  // the first claimable daily mission
  ASSERT_TRUE(rig.waitForRequest("GH.GetGift_req"));
  const auto claim = rig.lastRequest<GH::GetGift_req>();
  EXPECT_EQ(1, claim.missionid());
  EXPECT_EQ(1, claim.type());
  ASSERT_TRUE(rig.waitUntil([&] { return hintsOn(screen) == 2; })) << rig.tree();
  // Coming on stage already sent one such request, so the count of 2 is what tells the reload
  // after the claim from the first load.
  ASSERT_TRUE(rig.waitForRequest("GH.GetMission_req", 2));
  // A granted claim drops both lists until the new reply is in. Waiting for the overlay alone
  // could leave getDailyList() null for the calls that follow.
  ASSERT_TRUE(rig.waitUntil([&] { return !rig.waitingOverlayShown() && screen->getDailyList() != nullptr; }));
  EXPECT_TRUE(screen->isDailyTabShown());
  EXPECT_TRUE(screen->getDailyList()->isVisible());
  // The row is looked up afresh because the reload built new rows; a pointer taken before the
  // claim would belong to the dropped list.
  stage::Node* stamped = rig.find("dailyMission1");
  ASSERT_NE(nullptr, stamped);
  EXPECT_TRUE(stamped->getChildByTag(MessionCell::kStampTag)->isVisible());
}

// Claims one gift by its row, then the rest with one button, and closes the popup. The last tap
// shows that the home beneath is usable again, which the state of its mask and touch flag alone
// would not prove.
TEST(MetaRigTest, TheGiftBagPutsAClaimedCardInTheBagAndClosingGivesTheHomeItsTaps) {
  ghtest::ClientRig rig;
  ASSERT_TRUE(startToHome(rig)) << rig.tree();
  auto* home = rig.screenOfKind<HomeLayer>();
  ASSERT_NE(nullptr, home);
  ASSERT_TRUE(rig.tapWhenIdle("buttonGift"));
  ASSERT_TRUE(rig.waitForRequest("GH.PlayerGift_req"));
  ASSERT_TRUE(rig.waitForNode("rewardg-102")) << rig.tree();
  ASSERT_TRUE(rig.waitUntil([&] { return !rig.waitingOverlayShown(); }));

  GameManager* gm = GameManager::getInstance();
  // Place 57 must be empty beforehand, or the wait below would end at once without the claim
  // having added a card.
  ASSERT_EQ(nullptr, gm->m_bagCardTable.get(57));
  ASSERT_TRUE(pressIn(rig, "rewardg-102", "buttonGet"));
  ASSERT_TRUE(rig.waitForRequest("GH.GetPlayerGift_req"));
  // A row is named "reward" followed by its gift id, so "rewardg-102" has to ask for "g-102".
  EXPECT_EQ("g-102", rig.lastRequest<GH::GetPlayerGift_req>().giftid());
  // A request seen by the server says nothing about the reply having been handled, so the wait is
  // on the bag table itself.
  ASSERT_TRUE(rig.waitUntil([&] { return gm->m_bagCardTable.get(57) != nullptr; })) << rig.tree();
  EXPECT_EQ(203, gm->m_bagCardTable.get(57)->getCardBagCell()->cardId);
  EXPECT_EQ(nullptr, rig.find("rewardg-102"));

  ASSERT_TRUE(rig.tapWhenIdle("oneClickGet"));
  ASSERT_TRUE(rig.waitForRequest("GH.GetAllGift_req"));
  ASSERT_TRUE(rig.waitUntil([&] { return !rig.waitingOverlayShown() && !rig.isReachable("oneClickGet"); }));
  EXPECT_EQ(nullptr, rig.find("rewardg-101"));

  ASSERT_TRUE(rig.tapWhenIdle("buttonClose"));
  // One of these requests went out before the popup was closed; closing it has to bring the
  // second.
  ASSERT_TRUE(rig.waitForRequest("GH.UpdateIndex_req", 2));
  EXPECT_EQ(nullptr, home->getGiftPopup());
  EXPECT_FALSE(home->getMask()->isVisible());
  EXPECT_TRUE(home->isTouchEnabled());
  // The home takes taps again: its bulletin button asks for the bulletins.
  ASSERT_TRUE(rig.tapWhenIdle("buttonActivity"));
  ASSERT_TRUE(rig.waitForRequest("GH.getStaticBulletin_req"));
}

// Buys stones and then bag places in one session. The first half checks that two quick presses
// make one order and one payment, and that the payment record carries the player's data; the
// second checks the frame's labels.
TEST(MetaRigTest, TheStoneShopPaysAGrantedOrderOnceAndTheExpansionGrowsTheBag) {
  ghtest::ClientRig rig;
  ASSERT_TRUE(startToHome(rig)) << rig.tree();
  ASSERT_TRUE(rig.tapWhenIdle("homeBuyStone"));
  ASSERT_TRUE(rig.waitForScene("Pay")) << rig.tree();
  ASSERT_TRUE(rig.waitForNode("offer1"));
  // Drops the calls recorded up to here, login included, so that payments() counts this purchase
  // alone.
  sdk::CallLog::instance().clear();

  // A double tap on the 6.5 offer: one order.
  ASSERT_TRUE(pressIn(rig, "offer1", "buttonBuy"));
  // The result is left unchecked on purpose: the second press may find the button out of reach or
  // be ignored, and both are fine as long as no second order follows.
  pressIn(rig, "offer1", "buttonBuy");
  ASSERT_TRUE(rig.waitForRequest("GH.Recharge_req"));
  ASSERT_TRUE(rig.waitUntil([&] { return payments().size() == 1; })) << rig.tree();
  // Thirty more frames give a second payment or order time to appear; checking right after the
  // first would pass even if another were on its way.
  rig.step(30);
  EXPECT_EQ(1u, payments().size());
  EXPECT_EQ(1u, rig.gameServer().frameCount("GH.Recharge_req"));
  const auto order = rig.lastRequest<GH::Recharge_req>();
  EXPECT_EQ(1, order.recharge_id());
  EXPECT_EQ(stage::UserDefault::getInstance()->getStringForKey("guid"), order.guid());
  EXPECT_EQ(rig.options().guid, order.guid());
  // The parameters are copied, since payments() returns a temporary vector that is gone at the end
  // of this statement; a reference into it would dangle.
  const sdk::StringMap record = payments().front().params;
  const ghtest::PlayerFixture& player = rig.options().player;
  EXPECT_EQ("6.5", record.at("Product_Price"));
  EXPECT_EQ("order-1-1", record.at("EXT"));
  EXPECT_EQ(std::to_string(player.uid), record.at("Role_Id"));
  EXPECT_EQ(player.name, record.at("Role_Name"));
  EXPECT_EQ(std::to_string(player.level), record.at("Role_Grade"));
  EXPECT_EQ("1", record.at("Server_Id"));
  EXPECT_EQ(std::to_string(player.stones), record.at("Role_Balance"));

  // The expansion: 60 places become 65 in the frame, 100 stones fewer.
  GameManager* gm = GameManager::getInstance();
  // The expected "/65" rests on this starting size of 60 plus the 5 places bought. The number
  // before the slash is the count of cards in the fixture's bag, which the expansion leaves alone.
  ASSERT_EQ(60, gm->m_playerInfo.bagMaxSize);
  ASSERT_TRUE(rig.tapWhenIdle("buttonBagBuy"));
  ASSERT_TRUE(rig.tapWhenIdle("buttonYes"));
  ASSERT_TRUE(rig.waitForRequest("GH.ExpansionCardBag_req"));
  const std::string expected = std::to_string(player.bag.size()) + "/65";
  ASSERT_TRUE(rig.waitUntil([&] { return rig.textOf("playerCardNum") == expected; })) << rig.tree();
  // Read without a wait of its own, so the stones must already be down by 100 when the new bag
  // size shows.
  EXPECT_EQ(std::to_string(player.stones - 100), rig.textOf("playerDragonStone"));
}

// The order goes out and is turned down: the shop answers with one hint, and neither a payment nor
// a lasting overlay follows.
TEST(MetaRigTest, ARefusedOrderPaysNothing) {
  ghtest::ClientRigOptions options;
  // Here 0 is the refusing value, unlike the ret of the mission replies, where 0 means success. It
  // is set before the rig is built from the options.
  options.player.rechargeRet = 0;
  ghtest::ClientRig rig(options);
  ASSERT_TRUE(startToHome(rig)) << rig.tree();
  ASSERT_TRUE(rig.tapWhenIdle("homeBuyStone"));
  ASSERT_TRUE(rig.waitForNode("offer2")) << rig.tree();
  sdk::CallLog::instance().clear();
  ASSERT_TRUE(pressIn(rig, "offer2", "buttonBuy"));
  ASSERT_TRUE(rig.waitForRequest("GH.Recharge_req"));
  auto* shop = rig.screenOfKind<Pay>();
  ASSERT_NE(nullptr, shop);
  // The hint marks the moment the refusal has been handled. Only from then on do the thirty frames
  // without a payment mean anything.
  ASSERT_TRUE(rig.waitUntil([&] { return hintsOn(shop) == 1; })) << rig.tree();
  rig.step(30);
  EXPECT_TRUE(payments().empty());
  EXPECT_FALSE(rig.waitingOverlayShown());
}

// Enters the fixture's recruit code once. The accepted code replaces the input box with the
// recruiter, after which the same button must send nothing more.
TEST(MetaRigTest, AnAcceptedRecruitCodeShowsTheRecruiterAndEndsTheCodes) {
  ghtest::ClientRig rig;
  ASSERT_TRUE(startToHome(rig)) << rig.tree();
  ASSERT_TRUE(systemMenu(rig, "gotoRecruitNotice"));
  ASSERT_TRUE(rig.waitForScene("CallOnYourFriend")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.InviteView_req"));
  ASSERT_TRUE(rig.waitForNode("recruit3")) << rig.tree();
  ASSERT_TRUE(rig.tapWhenIdle("gotoRecruitInput"));
  ASSERT_TRUE(rig.typeText(CallOnYourFriend::kBoxName, rig.options().player.recruitCode));
  ASSERT_TRUE(rig.tapWhenIdle("buttonSure"));
  ASSERT_TRUE(rig.waitForRequest("GH.Invite_req"));
  EXPECT_EQ(rig.options().player.recruitCode, rig.lastRequest<GH::Invite_req>().shortid());
  ASSERT_TRUE(rig.waitForNode(CallOnYourFriend::kRecruiterName)) << rig.tree();
  // The lookup starts at the recruiter's node because the player frame has a "playerName" too, and
  // a search over the whole tree could read the wrong one.
  EXPECT_EQ(rig.options().player.recruiter.name,
            stage::inspect::textOf(stage::inspect::findByName(rig.find("recruiter"), "playerName")));
  EXPECT_FALSE(rig.isReachable(CallOnYourFriend::kBoxName));
  // Again: nothing goes out.
  ASSERT_TRUE(rig.tapWhenIdle("buttonSure"));
  rig.step(30);
  EXPECT_EQ(1u, rig.gameServer().frameCount("GH.Invite_req"));
}

// Goes from the settings to the home through the system menu, which stays available across scenes.
// The rename is judged by the frame's label; the gift code popup hangs on that same frame, so it
// needs taking off when the home is left.
TEST(MetaRigTest, ARenameShowsInTheFrameAndAGiftCodeIsRedeemedOnTheHomesFrame) {
  ghtest::ClientRig rig;
  ASSERT_TRUE(startToHome(rig)) << rig.tree();
  ASSERT_TRUE(systemMenu(rig, "systemSetting"));
  ASSERT_TRUE(rig.waitForScene("Setting")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.UpdateIndex_req", 2));
  auto* settings = rig.screenOfKind<Setting>();
  ASSERT_NE(nullptr, settings);
  // The stone count comes to match only once the reply has been taken in, so the rename starts
  // from a settled screen.
  ASSERT_TRUE(rig.waitUntil([&] { return settings->getStoneCount() == rig.options().player.stones; }));
  ASSERT_TRUE(rig.typeText(Setting::kNameBoxName, "Bea"));
  ASSERT_TRUE(rig.tapWhenIdle("nameButtonSure"));
  // The name button only brings up a question; the rename request is expected after the yes.
  ASSERT_TRUE(rig.tapWhenIdle("buttonYes"));
  ASSERT_TRUE(rig.waitForRequest("GH.Rename_req"));
  EXPECT_EQ(1, rig.lastRequest<GH::Rename_req>().type());
  EXPECT_EQ("Bea", rig.lastRequest<GH::Rename_req>().content());
  ASSERT_TRUE(rig.waitUntil([&] { return rig.textOf("playerName") == "Bea"; })) << rig.tree();

  ASSERT_TRUE(systemMenu(rig, "gotoPlatformGift"));
  ASSERT_TRUE(rig.waitForScene("HomeLayer")) << rig.tree();
  ASSERT_TRUE(rig.waitForNode(ConvertGift::kBoxName)) << rig.tree();
  auto* popup = stage::inspect::childOfKind<ConvertGift>(GameManager::getInstance()->getPlayerInfoView());
  ASSERT_NE(nullptr, popup);
  // Holds the popup past its removal from the frame. Without this reference it could be freed on
  // leaving the home, and the getParent() call at the end would read freed memory.
  stage::RefPtr<ConvertGift> keep(popup);
  ASSERT_TRUE(rig.typeText(ConvertGift::kBoxName, rig.options().player.giftCode));
  ASSERT_TRUE(rig.tapWhenIdle("buttonSure"));
  ASSERT_TRUE(rig.waitForRequest("GH.GiftPack_req"));
  EXPECT_EQ(rig.options().player.giftCode, rig.lastRequest<GH::GiftPack_req>().packid());
  ASSERT_TRUE(rig.waitUntil([&] { return hintsOn(popup) == 1; })) << rig.tree();
  EXPECT_EQ("", popup->getCodeBox()->getText());

  // Leaving the home takes the popup off the frame.
  const uint64_t switches = rig.sceneSwitches();
  ASSERT_TRUE(rig.tapWhenIdle("gotoQuest"));
  ASSERT_TRUE(rig.waitForNewScene("BattleQuest", switches)) << rig.tree();
  EXPECT_EQ(nullptr, popup->getParent());
  EXPECT_EQ(nullptr,
            stage::inspect::childOfKind<ConvertGift>(GameManager::getInstance()->getPlayerInfoView()));
}

// Walks through help and back home, then goes over the requests sent meanwhile. Help works without
// the server, so nothing but the status update may appear among them.
TEST(MetaRigTest, HelpOpensATopicAndAnAnswerAndDragsWithoutAsking) {
  ghtest::ClientRig rig;
  ASSERT_TRUE(startToHome(rig)) << rig.tree();
  const size_t before = rig.requestNames().size();
  ASSERT_TRUE(systemMenu(rig, "gameHelp"));
  ASSERT_TRUE(rig.waitForScene("Help")) << rig.tree();
  auto* help = rig.screenOfKind<Help>();
  ASSERT_NE(nullptr, help);
  ASSERT_TRUE(rig.tapWhenIdle("buttonHelp"));
  EXPECT_EQ(1, help->getLayout().openTopic());
  ASSERT_TRUE(rig.tapWhenIdle("buttonTitle"));
  ASSERT_NE(nullptr, help->getAnswer());
  // The first topic now stands above the top line: the column comes down, beside the rows.
  const float y = help->getContainer()->getPositionY();
  // The finger moves 60 points down, and y grows upwards, so the column has to end at a smaller y
  // than before.
  rig.drag(stage::Point(10, 600), stage::Point(10, 540));
  EXPECT_LT(help->getContainer()->getPositionY(), y);

  const uint64_t switches = rig.sceneSwitches();
  ASSERT_TRUE(rig.tapWhenIdle("gotoHomepage"));
  ASSERT_TRUE(rig.waitForNewScene("homePage", switches)) << rig.tree();
  const std::vector<std::string> names = rig.requestNames();
  // Starts behind the requests of the login and the home, counted before help was opened. If the
  // home's own request has not gone out yet, the loop simply runs to the end.
  for (size_t i = before; i < names.size(); ++i) {
    if (names[i] == "GH.GetFriendBag_req") break;  // the home's own, once it is back
    EXPECT_EQ("GH.updatePlayerStatus_req", names[i]);
  }
}

}  // namespace
