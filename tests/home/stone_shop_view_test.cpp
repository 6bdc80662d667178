// The stone shop over the shipped resources, with a recording transport and the SDK stand-in with
// one payment plug-in: its files, the offers and the scroll marker, orders one at a time and the
// payment a granted order starts, and the bag expansion.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/MainThreadQueue.h"
#include "engine/SceneValidator.h"
#include "engine/UserDefault.h"
#include "home/Pay.h"
#include "home/PayCell.h"
#include "home/PayRules.h"
#include "meta_fixture.h"
#include "platform/KxParams.h"
#include "platform/KxPurchase.h"
#include "platform/PluginChannel.h"
#include "platform/sdk/Framework.h"
#include "proto/Glimmerhold.pb.h"

namespace {

// The profile, the log of payment calls and the delivered payment results all have to use this
// same name.
constexpr const char* kPayPlugin = "alpha";

// Each test gets a fresh platform with one loaded payment plug-in and a player whose figures make
// the results easy to follow. An order goes from a buy button to the recorded transport, and a
// delivered reply turns it into a call in the SDK's log.
class StoneShopTest : public ghtest::MetaScreenTest {
 protected:
  void resetState() override {
    MetaScreenTest::resetState();
    // The platform is emptied before the profile is set, since the reset of the framework would
    // otherwise come after it.
    resetPlatform();
    sdk::Profile profile;
    profile.userPlugin = false;
    profile.payPlugins = {kPayPlugin};
    sdk::Framework::instance().setProfile(profile);
    {
      stage::LogCapture quiet;
      PluginChannel::getInstance()->loadPlugins();
      // Loading can leave work on the main thread queue. It is run here so that nothing is still
      // waiting when a test begins.
      stage::MainThreadQueue::instance().runPending();
    }
    // Calls made while loading are dropped, so the payments a test counts are its own.
    sdk::CallLog::instance().clear();
    playInfo& player = gm->m_playerInfo;
    player.name = "Ann";
    player.level = 12;
    // 120 stones pay for one expansion of 100 and leave 20. With 6 of 60 places used, the player
    // frame then reads "6/65".
    player.moneyNum = 120;
    player.bagMaxSize = 60;
    player.bagUsedSize = 6;
    // The order carries this id, so it has to be stored before a buy button is pressed.
    stage::UserDefault::getInstance()->setStringForKey("guid", "g-77");
  }
  // The screens go first and the platform after them. The platform objects are shared and outlive
  // the test, so they are emptied here as well as at the start.
  void TearDown() override {
    MetaScreenTest::TearDown();
    resetPlatform();
  }
  static void resetPlatform() {
    PluginChannel::purge();
    // Queued work is thrown away, not run: it may belong to the test that is ending.
    stage::MainThreadQueue::instance().clear();
    sdk::Framework::instance().reset();
    sdk::CallLog::instance().clear();
    KxPurchase::getInstance()->initRequest();
    // These are the five entries the shop writes on opening. Left over from an earlier test, they
    // would hide a shop that did not write them.
    for (const char* key : {"playerId", "playerName", "playerLevel", "serverId", "playerYuanbo"})
      KxParams::getInstance()->deleteKey(key);
  }

  Pay* openShop() { return openScene<Pay>(&GoToPayScene::gotoPayScene); }
  // Presses an offer's buy button through the touch dispatcher.
  bool buy(int offerId) {
    // Every offer has a button with the same name, so the offer's own cell is looked up first and
    // the button inside it. The result tells only whether the button took the touch: a press that
    // orders nothing also returns true.
    stage::LogCapture quiet;
    const bool tapped = stage::inspect::tapNode(
        stage::inspect::findByName(named("offer" + std::to_string(offerId)), "buttonBuy"));
    step();
    return tapped;
  }
  static GH::Recharge_res orderReply(int ret, const char* dealseq = nullptr) {
    GH::Recharge_res reply;
    reply.set_ret(ret);
    // Without an argument the order id stays unset in the message, which is how the test of a
    // granted order without an id gets its reply.
    if (dealseq != nullptr) reply.set_dealseq(dealseq);
    reply.set_content_1("Order ");
    reply.set_highlightcontent("refused");
    reply.set_content_2(".");
    return reply;
  }
  // Returns copies, filtered by plug-in and method, so other calls to the SDK do not disturb the
  // count.
  static std::vector<sdk::Call> payments() {
    return sdk::CallLog::instance().callsOf(std::string("iap:") + kPayPlugin, "payForProduct");
  }
  // The shop's waiting overlay taken away, as if it had not been there: what a second press does
  // then depends on the shop alone.
  void liftOverlay() { showWaitingOverlay(false); }
};

TEST_F(StoneShopTest, ItsSceneFilesBindEveryNameOfTheirTables) {
  stage::RefPtr<Pay> shop(Pay::create());
  EXPECT_EQ("", stage::SceneValidator::report("stoneBuy.ccbi", shop->sceneBindings()));
  stage::RefPtr<PayCell> cell(PayCell::create());
  EXPECT_EQ("", stage::SceneValidator::report("stoneBuyNode.ccbi", cell->sceneBindings()));
}

TEST_F(StoneShopTest, TheOffersStandInTheScrollingContainerAndTheRoleEntriesAreWritten) {
  Pay* shop = openShop();
  ASSERT_NE(nullptr, shop);
  EXPECT_EQ(shop, gm->getCurrentView());
  // The player frame is the scene's last child, so it is drawn over the shop.
  EXPECT_EQ(gm->getPlayerInfoView(), stage::Director::getInstance()->getRunningScene()->getChildren().back());
  ASSERT_EQ(5u, shop->getCells().size());
  // The position depends on the place in the table, counted from 0, and the cell's name on the
  // offer's id. The fifth cell stands at 880 - 520 = 360.
  int i = 0;
  for (const auto& entry : gm->m_stoneOfferTable) {
    SCOPED_TRACE(entry.first);
    PayCell* cell = shop->getCells().at(static_cast<size_t>(i));
    EXPECT_EQ("offer" + std::to_string(entry.first), cell->getName());
    EXPECT_EQ(stage::Point(320, 880 - 130 * i), cell->getPosition());
    EXPECT_EQ(entry.second->number, stage::inspect::textOf(stage::inspect::findByName(cell, "stoneNumber")));
    EXPECT_EQ(entry.second->rmb, stage::inspect::textOf(stage::inspect::findByName(cell, "costMoney")));
    EXPECT_EQ(entry.second->average, stage::inspect::textOf(stage::inspect::findByName(cell, "averageCost")));
    ++i;
  }
  stage::ScrollView* view = shop->getScrollView();
  ASSERT_NE(nullptr, view);
  EXPECT_EQ(stage::Point(0, 108), view->getPosition());
  EXPECT_EQ(stage::Size(640, 580), view->getViewSize());
  // The start is the view's height less 950: 580 - 950 = -370 here, and 756 - 950 = -194 on the
  // tall layout.
  EXPECT_EQ(stage::Point(0, -370), view->getContainer()->getPosition());
  EXPECT_EQ(-370, shop->getScrollStartY());
  EXPECT_EQ("120", text("stoneNumber"));
  EXPECT_EQ(Pay::kPopupZ, named("frameBagBuy")->getZOrder());

  KxParams* params = KxParams::getInstance();
  EXPECT_EQ(std::to_string(ghtest::kPlayerUid), params->getString("playerId"));
  EXPECT_EQ("Ann", params->getString("playerName"));
  EXPECT_EQ("12", params->getString("playerLevel"));
  EXPECT_EQ("1", params->getString("serverId"));
  EXPECT_EQ("120", params->getString("playerYuanbo"));
}

TEST_F(StoneShopTest, TheMarkerFollowsTheScrollingAndStaysWithinItsTrack) {
  Pay* shop = openShop();
  ASSERT_NE(nullptr, shop);
  stage::ScrollView* view = shop->getScrollView();
  view->setContentOffset(view->maxContainerOffset());  // the end of the list
  // The track begins at 130 and is 550 long. At the end of the list the marker stops at 0.02 of
  // it, 141, and at the top at 0.99 of it, 674.5.
  EXPECT_FLOAT_EQ(130 + 550 * 0.02f, named("iconPoint")->getPositionY());
  view->setContentOffset(view->minContainerOffset());  // the top
  EXPECT_FLOAT_EQ(130 + 550 * 0.99f, named("iconPoint")->getPositionY());
  // Half of the start of -370, so the marker stands in the middle of its track, at 405.
  view->setContentOffset(stage::Point(0, -185));  // half way
  EXPECT_FLOAT_EQ(130 + 550 * 0.5f, named("iconPoint")->getPositionY());
}

TEST(StoneShopRulesTest, TheMarkerIsClampedAndAStartOfZeroMeasuresNothing) {
  struct Case {
    float y, start, marker;
  };
  // In between, the marker stands at 130 + 550 * y / start. Near the top it goes to its end early:
  // -360 of -370 would give about 665, but 674.5 is expected. Dragged past the end, as with 10, it
  // stays at 141. A start of 0 cannot be divided by, so the marker keeps the upper end whatever y
  // is.
  const Case cases[] = {
      {-370, -370, 674.5f}, {-360, -370, 674.5f}, {-185, -370, 405}, {0, -370, 141},
      {10, -370, 141},      {-194, -194, 674.5f}, {-100, 0, 674.5f}, {0, 0, 674.5f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(c.marker, PayRules::markerY(c.y, c.start)) << c.y << " of " << c.start;
  EXPECT_EQ("MAX", PayRules::expansionLabels(200).now);
  EXPECT_EQ("MAX", PayRules::expansionLabels(200).after);
  // Below 200 the second label is just five more, and it is not held to 200: 199 shows 204.
  EXPECT_EQ("199", PayRules::expansionLabels(199).now);
  EXPECT_EQ("204", PayRules::expansionLabels(199).after);
}

TEST_F(StoneShopTest, OnTheTallLayoutTheListGrowsAndStartsHigher) {
  setUpLayout(true);
  Pay* shop = openShop();
  ASSERT_NE(nullptr, shop);
  EXPECT_EQ(stage::Size(640, 756), shop->getScrollView()->getViewSize());
  EXPECT_EQ(-194, shop->getScrollStartY());
  // The button's lower corner plus half its height gives its centre, expected at 921. The rise of
  // 176 is also what the view gains, 756 - 580.
  EXPECT_FLOAT_EQ(745 + 176, named("buttonBagBuy")->convertToWorldSpace(stage::Point()).y +
                                 named("buttonBagBuy")->getContentSize().height / 2);
}

// The order of an offer goes out once; only a granted order pays, once, with the order id, the
// offer's name and its price as the table has it.
TEST_F(StoneShopTest, AnOrderGoesOutOnceAndOnlyAGrantedOrderPays) {
  Pay* shop = openShop();
  ASSERT_NE(nullptr, shop);
  ASSERT_TRUE(buy(1));
  EXPECT_EQ(1u, sentCount("GH.Recharge_req"));
  const auto order = lastSent<GH::Recharge_req>();
  EXPECT_EQ(ghtest::kPlayerUid, order.uid());
  EXPECT_EQ(1, order.recharge_id());
  EXPECT_EQ("g-77", order.guid());
  EXPECT_TRUE(overlayShown());
  // The name and price are kept from the press, because the reply carries only the order id and
  // texts.
  EXPECT_EQ("60 Stones", shop->getSelectedOfferName());
  EXPECT_FLOAT_EQ(6.5f, shop->getSelectedOfferPrice());

  // While it is outstanding, another press (the overlay gone or not) orders nothing.
  liftOverlay();
  ASSERT_TRUE(buy(1));
  ASSERT_TRUE(buy(2));
  EXPECT_EQ(1u, sentCount("GH.Recharge_req"));
  // The ignored press on offer 2 must not replace the kept offer, or the order for offer 1 would
  // be paid at another price.
  EXPECT_FLOAT_EQ(6.5f, shop->getSelectedOfferPrice());

  deliver(orderReply(1, "D-1001"));
  EXPECT_FALSE(overlayShown());
  ASSERT_EQ(1u, payments().size());
  // Taken as a copy: payments() returns a temporary list, and a reference into it would not
  // outlive this line.
  const sdk::StringMap record = payments().back().params;
  // The price is written without trailing zeros, 6.5 as "6.5" and 648 as "648".
  EXPECT_EQ("6.5", record.at("Product_Price"));
  EXPECT_EQ("60 Stones", record.at("Product_Name"));
  EXPECT_EQ("1", record.at("Product_Count"));
  EXPECT_EQ("", record.at("Product_Id"));
  // The order id travels in this field; it ties the payment to the order the server granted.
  EXPECT_EQ("D-1001", record.at("EXT"));
  EXPECT_EQ(std::to_string(ghtest::kPlayerUid), record.at("Role_Id"));
  EXPECT_EQ("Ann", record.at("Role_Name"));
  EXPECT_EQ("12", record.at("Role_Grade"));
  EXPECT_EQ("1", record.at("Server_Id"));
  EXPECT_EQ("120", record.at("Role_Balance"));
  EXPECT_EQ(Pay::kPp1, KxPurchase::getInstance()->getPp1());
  // The purchase is given the shop itself as its object.
  EXPECT_EQ(shop, KxPurchase::getInstance()->getObj());
  EXPECT_TRUE(hintsOn(shop).empty());
  EXPECT_EQ(120, gm->m_playerInfo.moneyNum);  // the stones come from the server

  // A reply with no order outstanding (late, or a second one) pays nothing.
  deliver(orderReply(1, "D-1002"));
  EXPECT_EQ(1u, payments().size());

  // The next order may go; granted without an order id, it pays with an empty one.
  ASSERT_TRUE(buy(2));
  // The next order is free once the reply has come; it does not wait for the result of the first
  // payment.
  EXPECT_EQ(2u, sentCount("GH.Recharge_req"));
  // The first payment gets its result, and the queue is run to pass it on, before the second order
  // is granted. No payment is then open when the next one starts.
  sdk::Framework::instance().deliverPayResult(kPayPlugin, sdk::payresult::kSuccess, "paid");
  {
    stage::LogCapture quiet;
    stage::MainThreadQueue::instance().runPending();
  }
  // A code of 2 grants the order just as 1 does; 0 and -1 are refusals.
  deliver(orderReply(2));
  ASSERT_EQ(2u, payments().size());
  EXPECT_EQ("", payments().back().params.at("EXT"));
  EXPECT_EQ("330 Stones", payments().back().params.at("Product_Name"));
}

TEST_F(StoneShopTest, ARefusedOrderShowsTheServersTextsAndPaysNothing) {
  Pay* shop = openShop();
  ASSERT_NE(nullptr, shop);
  for (int ret : {0, -1}) {
    SCOPED_TRACE(ret);
    ASSERT_TRUE(buy(3));
    // The refusal carries an order id all the same, so an id alone does not start a payment.
    deliver(orderReply(ret, "D-1"));
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(shop->isOrderOutstanding());
    EXPECT_EQ("Order refused.", hintsOn(shop).back());
  }
  // The second order could go out because the first refusal ended the outstanding one.
  EXPECT_EQ(2u, sentCount("GH.Recharge_req"));
  EXPECT_TRUE(payments().empty());
}

// The price goes to the payment as the offer table has it.
TEST_F(StoneShopTest, TheOffersPriceIsPaidUnchanged) {
  struct Case {
    int id;
    float money;
    const char* paid;
  };
  const Case cases[] = {{2, 6.0f, "6"}, {1, 6.5f, "6.5"}, {3, 648.0f, "648"}};
  // The shared table's prices, put back when the test ends.
  struct Prices {
    GameManager* gm;
    std::vector<std::pair<int, float>> kept;
    // A failed ASSERT returns from the test at once. Restoring in a destructor puts the prices
    // back on that path too, so other tests do not see them.
    ~Prices() {
      for (const auto& [id, money] : kept) gm->m_stoneOfferTable.get(id)->money = money;
    }
  } prices{gm, {}};
  for (const Case& c : cases) {
    BuyStoneElement* offer = gm->m_stoneOfferTable.get(c.id);
    ASSERT_NE(nullptr, offer);
    // The old price is kept before it is overwritten, and the offer is changed in place in the
    // shared table.
    prices.kept.emplace_back(c.id, offer->money);
    offer->money = c.money;
  }
  Pay* shop = openShop();
  ASSERT_NE(nullptr, shop);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paid);
    ASSERT_TRUE(buy(c.id));
    deliver(orderReply(1, "D"));
    ASSERT_FALSE(payments().empty());
    EXPECT_EQ(c.paid, payments().back().params.at("Product_Price"));
    EXPECT_EQ(gm->m_stoneOfferTable.get(c.id)->number, payments().back().params.at("Product_Name"));
    // Each round finishes its payment before the next offer is bought, so the rounds do not depend
    // on each other.
    sdk::Framework::instance().deliverPayResult(kPayPlugin, sdk::payresult::kSuccess, "paid");
    stage::LogCapture quiet;
    stage::MainThreadQueue::instance().runPending();
  }
  EXPECT_EQ(3u, payments().size());
}

TEST_F(StoneShopTest, TheExpansionShowsTheCapacitiesAndIsSentEvenAtTheMaximum) {
  struct Case {
    int capacity;
    const char* now;
    const char* after;
  };
  // At 200 both labels read "MAX". At 195 the panel offers the last step, 195 + 5 = 200.
  const Case cases[] = {{200, "MAX", "MAX"}, {195, "195", "200"}};
  Pay* shop = openShop();
  ASSERT_NE(nullptr, shop);
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    // Set before the press, because the labels are filled in when the panel opens.
    gm->m_playerInfo.bagMaxSize = c.capacity;
    ASSERT_TRUE(tap("buttonBagBuy"));
    EXPECT_TRUE(named("frameBagBuy")->isVisible());
    EXPECT_EQ(c.now, text("bagCount"));
    EXPECT_EQ(c.after, text("newBagCount"));
    ASSERT_TRUE(tap("buttonYes"));
    EXPECT_FALSE(named("frameBagBuy")->isVisible());
    // At the maximum the request goes out as well; the limit shows only in the labels, and the
    // reply decides. The counter is raised before the comparison.
    EXPECT_EQ(++sent, sentCount("GH.ExpansionCardBag_req"));
    EXPECT_TRUE(overlayShown());
    GH::ExpansionCardBag_res refused;
    // The refusal ends the waiting, so the next round can send, and it leaves the capacity alone.
    refused.set_ret(-1);
    deliver(refused);
  }
  EXPECT_EQ(ghtest::kPlayerUid, lastSent<GH::ExpansionCardBag_req>().uid());
  ASSERT_TRUE(tap("buttonBagBuy"));
  ASSERT_TRUE(tap("buttonNo"));
  EXPECT_FALSE(named("frameBagBuy")->isVisible());
  // Answering No only closes the panel.
  EXPECT_EQ(sent, sentCount("GH.ExpansionCardBag_req"));
}

TEST_F(StoneShopTest, AnExpansionAddsFivePlacesAndTakesAHundredStonesOnSuccessOnly) {
  Pay* shop = openShop();
  ASSERT_NE(nullptr, shop);
  ASSERT_TRUE(tap("buttonBagBuy"));
  ASSERT_TRUE(tap("buttonYes"));
  // A second press before the reply, the overlay gone or not, sends nothing more.
  liftOverlay();
  // The first press hid the panel. It is shown by hand, so that the button can be pressed again
  // while the reply is due.
  named("frameBagBuy")->setVisible(true);
  ASSERT_TRUE(tap("buttonYes"));
  EXPECT_EQ(1u, sentCount("GH.ExpansionCardBag_req"));

  GH::ExpansionCardBag_res refused;
  refused.set_ret(-1);
  refused.set_content_1("You need ");
  refused.set_highlightcontent("100");
  refused.set_content_2(" stones.");
  deliver(refused);
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ("You need 100 stones.", hintsOn(shop).back());
  EXPECT_EQ(60, gm->m_playerInfo.bagMaxSize);
  // A refusal takes no stones, either from the record or from the label.
  EXPECT_EQ("120", text("stoneNumber"));

  named("frameBagBuy")->setVisible(true);
  ASSERT_TRUE(tap("buttonYes"));
  GH::ExpansionCardBag_res bought;
  // For the expansion 0 is the success code, while for an order 0 is a refusal.
  bought.set_ret(0);
  bought.set_content_1("Your bag grew by ");
  bought.set_highlightcontent("5");
  bought.set_content_2(" places.");
  deliver(bought);
  EXPECT_EQ("Your bag grew by 5 places.", hintsOn(shop).back());
  // 60 + 5 places and 120 - 100 stones. Both are changed on success only, and the player frame
  // shows them along with the shop.
  EXPECT_EQ(65, gm->m_playerInfo.bagMaxSize);
  EXPECT_EQ(20, gm->m_playerInfo.moneyNum);
  EXPECT_EQ("20", text("stoneNumber"));
  stage::Node* frame = gm->getPlayerInfoView();
  EXPECT_EQ("6/65", stage::inspect::textOf(stage::inspect::findByName(frame, "playerCardNum")));
  EXPECT_EQ("20", stage::inspect::textOf(stage::inspect::findByName(frame, "playerDragonStone")));
}

TEST_F(StoneShopTest, AnExpansionHoldsTheCapacityAndTheStonesToTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  GH::ExpansionCardBag_res bought;
  bought.set_ret(0);
  playInfo& player = gm->m_playerInfo;

  // With the player frame, which adds the places itself.
  ASSERT_NE(nullptr, openShop());
  // Both values already stand at the ends of the range. Five more places or 100 stones fewer would
  // overflow an int, which is undefined for signed numbers, so they have to stay where they are.
  player.bagMaxSize = kMax;
  player.moneyNum = kMin;
  deliver(bought);
  EXPECT_EQ(kMax, player.bagMaxSize);
  EXPECT_EQ(kMin, player.moneyNum);

  // Without one: a shop that was never put in its scene.
  resetState();
  // Makes sure that no player frame is left, so the shop has to add the places on its own.
  ASSERT_EQ(nullptr, gm->getPlayerInfoView());
  stage::RefPtr<Pay> shop(Pay::create());
  // The sums cross the ends instead of starting on them: adding 5 would pass the top by 3, and
  // taking 100 would pass the bottom by 60. Both must stop exactly at the limit.
  player.bagMaxSize = kMax - 2;
  player.moneyNum = kMin + 40;
  // The handler is called directly because this shop is not on stage.
  shop->bugBagCallBack(bought);
  EXPECT_EQ(kMax, player.bagMaxSize);
  EXPECT_EQ(kMin, player.moneyNum);
}

}  // namespace
