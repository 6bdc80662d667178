// The achievements, the rankings, the exchange shop and the special events end to end with the client
// rig: each flow from the home after login, against the stand-in's replies for the fixture player.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/GameLogo.h"
#include "core/GameManager.h"
#include "engine/Probe.h"
#include "home/AchievementView.h"
#include "home/ExchangeShop.h"
#include "home/Rank.h"
#include "home/ScoreAchieve.h"
#include "home/SpecialEvent.h"
#include "home_rig_support.h"
#include "proto/Glimmerhold.pb.h"
#include "support/ClientRig.h"

namespace {

using ghtest::startToHome;

// From the home to the special events.
bool openEvents(ghtest::ClientRig& rig) {
  // Each step needs the one before it, so the first failure returns false at once and the caller's
  // assertion prints the node tree as it stood then.
  if (!startToHome(rig)) return false;
  if (!rig.tapWhenIdle("buttonSpEvent")) return false;
  return rig.waitForScene("SpecialEvent");
}

// Follows one claim through: two rewards wait, one is claimed, and the counter, the balance, the
// icon and the page must all agree afterwards. The claim button must also stay gone once the page
// has been left and reopened.
TEST(EventsRigTest, AnAchievementIsClaimedFromTheCompletedList) {
  ghtest::ClientRigOptions options;
  options.player.achieveRet = 2;  // two rewards waiting
  ghtest::ClientRig rig(options);
  ASSERT_TRUE(startToHome(rig)) << rig.tree();
  GameManager* gm = GameManager::getInstance();
  ASSERT_EQ(2, gm->m_claimableAchievements);
  // Read before the claim, so that the later checks measure the gain of 50 and do not depend on
  // the fixture's starting balance.
  const int stones = gm->m_playerInfo.moneyNum;

  ASSERT_TRUE(rig.tapWhenIdle("buttonAchievement"));
  ASSERT_TRUE(rig.waitForScene("AchievementView")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.getAchieveInfo_req"));
  // A request that has gone out says nothing about its reply; the pages are looked at only once
  // the waiting overlay is gone.
  ASSERT_TRUE(rig.waitUntil([&] { return !rig.waitingOverlayShown(); })) << rig.tree();
  auto* view = rig.screenOfKind<AchievementView>();
  ASSERT_NE(nullptr, view);
  EXPECT_EQ(AchievementPages::kUncompleted, view->getPages().state());
  EXPECT_TRUE(rig.isReachable("achievement4"));
  EXPECT_TRUE(rig.isReachable("iconAchieveGet"));

  ASSERT_TRUE(rig.tap("buttonAchieve"));  // the completed tab: page 1 is taken already
  EXPECT_TRUE(rig.isReachable("achievement1"));
  EXPECT_FALSE(rig.isReachable("claim1"));
  ASSERT_TRUE(rig.tap("buttonRight"));
  // The page turn has to finish before the claim button of the new page can be tapped.
  ASSERT_TRUE(rig.waitUntil([&] { return view->getPages().isIdle(); }));
  ASSERT_TRUE(rig.tapWhenIdle("claim2"));
  ASSERT_TRUE(rig.waitForRequest("GH.getAchieveRewards_req"));
  EXPECT_EQ(2, rig.lastRequest<GH::getAchieveRewards_req>().achieve_id());

  // The counter drops from 2 to 1 when the claim takes effect, so waiting on it keeps the balance
  // checks below from running too early.
  ASSERT_TRUE(rig.waitUntil([&] { return gm->m_claimableAchievements == 1; })) << rig.tree();
  EXPECT_EQ(stones + 50, gm->m_playerInfo.moneyNum);
  EXPECT_EQ(std::to_string(stones + 50), rig.textOf("playerDragonStone"));
  // One of the two rewards is still unclaimed, so the icon has to stay.
  EXPECT_TRUE(rig.isReachable("iconAchieveGet"));
  EXPECT_FALSE(rig.isReachable("claim2"));
  // Away and back: the page stays claimed.
  ASSERT_TRUE(rig.tap("buttonRight"));
  ASSERT_TRUE(rig.waitUntil([&] { return view->getPages().isIdle(); }));
  ASSERT_TRUE(rig.tap("buttonLeft"));
  // Waiting for achievement2 as well shows that its page is really back; without that, a missing
  // claim2 could just mean that another page is showing.
  ASSERT_TRUE(rig.waitUntil([&] { return view->getPages().isIdle() && rig.isReachable("achievement2"); }));
  EXPECT_FALSE(rig.isReachable("claim2"));
}

TEST(EventsRigTest, TheRankingsOpenOnTheWeekListWithTheOwnRowAndGoBackToTheEvents) {
  ghtest::ClientRig rig;
  const ghtest::PlayerFixture& player = rig.options().player;
  ASSERT_TRUE(openEvents(rig)) << rig.tree();
  // This is the event screen's first goods request. The count of 2 at the end of the test is a
  // running total that includes it.
  ASSERT_TRUE(rig.waitForRequest("GH.getEventExchangeGoods_req"));

  ASSERT_TRUE(rig.tapWhenIdle("gotoRankList"));
  ASSERT_TRUE(rig.waitForScene("Rank")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.getRank_req"));
  ASSERT_TRUE(rig.waitUntil([&] { return !rig.waitingOverlayShown(); })) << rig.tree();
  auto* rank = rig.screenOfKind<Rank>();
  ASSERT_NE(nullptr, rank);
  ASSERT_NE(nullptr, rank->getWeekList());
  EXPECT_TRUE(rank->getWeekList()->isVisible());
  EXPECT_FALSE(rig.isReachable("weekRank"));
  // The own row below the twenty listed ones, reached by scrolling.
  const std::string own = "rankRow" + std::to_string(player.weekRankRows + 1);
  // Out of reach at first, which makes the scroll below a real test. With twenty listed rows the
  // own row is rankRow21.
  EXPECT_FALSE(rig.isReachable(own));
  ASSERT_TRUE(rig.scrollTo(own)) << rig.lastScrollFailure() << rig.tree();
  auto* row = rig.findAs<RankCell>(own);
  ASSERT_NE(nullptr, row);
  EXPECT_TRUE(row->isHighlighted());
  EXPECT_EQ(player.name, stage::inspect::textOf(row->getChildByTag(1)));

  ASSERT_TRUE(rig.tap("dayRank"));
  EXPECT_TRUE(rank->getDayList()->isVisible());
  EXPECT_FALSE(rank->getWeekList()->isVisible());
  // Ranks count from 1 and rows from 0, so rank 1 is row 0. Here the own row sits at its rank
  // inside the list, unlike the week list's extra row at the end.
  auto* mine = dynamic_cast<RankCell*>(rank->getDayList()->getRows().at(player.myDayRank - 1));
  ASSERT_NE(nullptr, mine);
  EXPECT_TRUE(mine->isHighlighted());

  // Taken before the tap: a SpecialEvent scene was already open earlier, so the name alone could
  // not tell the new one from it.
  const uint64_t switches = rig.sceneSwitches();
  ASSERT_TRUE(rig.tap("buttonReturn"));
  ASSERT_TRUE(rig.waitForNewScene("SpecialEvent", switches)) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.getEventExchangeGoods_req", 2));
}

TEST(EventsRigTest, TheShopListsEachGoodOnceBuysAtOneTapAndOpensTheCardDetail) {
  ghtest::ClientRig rig;
  const ghtest::PlayerFixture& player = rig.options().player;
  // The event screen's goods request is held; the exchange's first answer too.
  std::atomic<int> goodsRequests{0};
  std::atomic<int> exchanges{0};
  // Installed before the event screen opens, because that screen sends the first goods request. An
  // empty vector sends no frame back; from the second request on, the normal reply goes out.
  rig.gameServer().on("GH.getEventExchangeGoods_req", [&](const ghtest::ReceivedFrame&) {
    if (goodsRequests++ == 0) return std::vector<std::string>{};
    return std::vector<std::string>{ghtest::encodeFrame(player.exchangeGoodsReply())};
  });
  // Leaving the exchange unanswered keeps the overlay up until the test sends the result itself.
  rig.gameServer().on("GH.isEventExchangeSuccess_req", [&](const ghtest::ReceivedFrame&) {
    ++exchanges;
    return std::vector<std::string>{};
  });
  ASSERT_TRUE(openEvents(rig)) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.getEventExchangeGoods_req"));

  ASSERT_TRUE(rig.tapWhenIdle("gotoExchangeShop"));
  ASSERT_TRUE(rig.waitForScene("ExchangeShop")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.getEventExchangeGoods_req", 2));
  // The shop's own answer must be shown first; if it came after the held one, it would overwrite
  // the 999 awaited below.
  ASSERT_TRUE(rig.waitUntil([&] { return rig.textOf("moneyA") == std::to_string(player.eventCoinA); }));
  // The held answer to the event screen now reaches the shop as well.
  GH::getEventExchangeGoods_res held = player.exchangeGoodsReply();
  // A different coin count makes the late answer recognisable. Its goods are the same as before,
  // so rows added twice would show up in the size checks below.
  held.set_exa(999);
  rig.gameServer().send(ghtest::encodeFrame(held));
  ASSERT_TRUE(rig.waitUntil([&] { return rig.textOf("moneyA") == "999"; })) << rig.tree();
  auto* shop = rig.screenOfKind<ExchangeShop>();
  ASSERT_NE(nullptr, shop);
  for (int tab = 0; tab < 4; ++tab)
    EXPECT_EQ(player.exchangeGoods[tab].size(), shop->getList(tab)->getRows().size()) << tab;
  EXPECT_EQ(2u, shop->getCardItems().size());

  // Tab 2, a buy; the overlay takes a second tap.
  ASSERT_TRUE(rig.tapWhenIdle("shopClick02"));
  ASSERT_TRUE(rig.tap("buttonSure"));
  ASSERT_TRUE(rig.waitForRequest("GH.isEventExchangeSuccess_req"));
  // The goods are indexed from 0, so the second tab's are at [1].
  const int goodId = player.exchangeGoods[1][0].goodId;
  EXPECT_EQ(goodId, rig.lastRequest<GH::isEventExchangeSuccess_req>().goodid());
  EXPECT_TRUE(rig.waitingOverlayShown());
  // The result of this tap is ignored on purpose. The five steps after it give a second request
  // time to appear before the count is checked.
  rig.tap("buttonSure");
  rig.step(5);
  EXPECT_EQ(1u, rig.gameServer().frameCount("GH.isEventExchangeSuccess_req"));

  // Exchanged: the shop is built anew, with one new goods request.
  const uint64_t switches = rig.sceneSwitches();
  GH::isEventExchangeSuccess_res done;
  done.set_ret(1);
  done.set_regoodid(goodId);
  done.set_content_1("Exchanged!");
  rig.gameServer().send(ghtest::encodeFrame(done));
  ASSERT_TRUE(rig.waitForNewScene("ExchangeShop", switches)) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.getEventExchangeGoods_req", 3));
  ASSERT_TRUE(rig.waitUntil([&] { return !rig.waitingOverlayShown() && rig.isReachable("goods101"); }))
      << rig.tree();
  // The wait above is over once the third request is in; ten more steps leave room for an unwanted
  // fourth or a second rebuild to show in the exact counts.
  rig.step(10);
  EXPECT_EQ(3u, rig.gameServer().frameCount("GH.getEventExchangeGoods_req"));
  EXPECT_EQ(1, rig.sceneSwitches() - switches);

  // A tap on the first tab's card: the card detail with only its centred close.
  shop = rig.screenOfKind<ExchangeShop>();
  // The shop was looked up again because the exchange replaced the scene that the earlier pointer
  // came from.
  ASSERT_NE(nullptr, shop);
  ASSERT_FALSE(shop->getCardItems().empty());
  const stage::Point card = stage::inspect::centreInWorld(shop->getCardItems().at(0)->getCardNode());
  // A drag that starts and ends on the same point acts as a tap, here aimed at the card's position
  // instead of a node name.
  rig.drag(card, card, 1);
  ASSERT_TRUE(rig.waitForNode("button_cancel_middle")) << rig.tree();
  EXPECT_FALSE(rig.isReachable("button_cancel"));
  EXPECT_FALSE(rig.isReachable("buttonOK"));
  ASSERT_TRUE(rig.tap("button_cancel_middle"));
  EXPECT_FALSE(rig.isReachable("button_cancel_middle"));
}

// Visits three exits of the event screen in turn. Closing either popup builds the event screen
// anew, so each close is awaited as a scene switch.
TEST(EventsRigTest, TheBulletinTheCoinAchievementsAndTheEventBattles) {
  ghtest::ClientRig rig;
  const ghtest::PlayerFixture& player = rig.options().player;
  ASSERT_TRUE(openEvents(rig)) << rig.tree();

  ASSERT_TRUE(rig.tapWhenIdle("openIntroNode"));
  ASSERT_TRUE(rig.waitForRequest("GH.getEventBulletin_req"));
  ASSERT_TRUE(rig.waitUntil([&] { return rig.textOf("noticeContent") == player.eventNoticeText; }))
      << rig.tree();
  EXPECT_EQ(player.eventNoticeTitle, rig.textOf("noticeTitle"));
  uint64_t switches = rig.sceneSwitches();
  ASSERT_TRUE(rig.tap("buttonClose"));
  ASSERT_TRUE(rig.waitForNewScene("SpecialEvent", switches)) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.getEventExchangeGoods_req", 2));

  ASSERT_TRUE(rig.tapWhenIdle("openScoreAchieve"));
  ASSERT_TRUE(rig.waitForRequest("GH.getCoinAchievement_req"));
  // The rows are counted only once row ten exists.
  ASSERT_TRUE(rig.waitForNode("scoreRow10")) << rig.tree();
  auto* popup = rig.findAs<ScoreAchieve>("ScoreAchieve");
  ASSERT_NE(nullptr, popup);
  int crowned = 0;
  for (scoreCell* row : popup->getRows()) crowned += row->getGoldenCrown()->isVisible() ? 1 : 0;
  EXPECT_EQ(player.coinAchievementsReached, crowned);
  // Read again for the second close; the count from before the bulletin closed has already been
  // passed, so it could not single out this switch.
  switches = rig.sceneSwitches();
  ASSERT_TRUE(rig.tap("buttonClose"));
  ASSERT_TRUE(rig.waitForNewScene("SpecialEvent", switches)) << rig.tree();

  ASSERT_TRUE(rig.tapWhenIdle("gotoBattleList"));
  ASSERT_TRUE(rig.waitForScene("BattleQuest")) << rig.tree();
  EXPECT_EQ(3, GameManager::getInstance()->m_roomType);
}

}  // namespace
