// The sell-and-strengthen frame as a sale: the copies' rows, the total, confirm and its reply, cancel
// by the mode it was opened in.

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "card_work_fixture.h"
#include "cards/CardSell.h"
#include "cards/CardSellRules.h"
#include "cards/CardUpgrade.h"
#include "engine/SceneValidator.h"
#include "engine/SoundEngine.h"
#include "proto/Glimmerhold.pb.h"

namespace cardtest {
namespace {

// Fixture for the frame in its sale role. The frame takes its cards from gm's selection list and
// its way back from gm's view type, so a case prepares both, opens the frame, taps confirm or
// cancel, and for confirm delivers a reply. Cards are named by bag index throughout.
class SaleTest : public CardWorkTest {
 protected:
  // The player starts with 1000 gold, the amount a refused sale must leave untouched.
  void resetState() override { resetWithBag(1000); }

  // The sale frame as a scene, over the cards picked (bag indexes), in the mode.
  CardSell* openSale(const std::vector<int>& picked, int mode) {
    // The selection and the mode must be in gm before the scene opens, because the frame is built
    // from them. An empty list adds nothing and keeps what was selected earlier, which the cancel
    // test relies on.
    for (int bagIndex : picked) gm->m_selectionList.pushBack(card(bagIndex));
    gm->m_viewType = mode;
    {
      stage::LogCapture quiet;
      EXPECT_TRUE(ScreenLinks::openScene(ScreenLinks::kCardSellScene));
      step();
    }
    return screenOfKind<CardSell>();
  }

  // The gold is the player's new total, not the proceeds of the sale: the handler stores it as it
  // is. A ret of 0 is the success.
  static GH::SellCard_res soldReply(const std::vector<int>& sold, int gold, int ret = 0) {
    GH::SellCard_res reply;
    reply.set_ret(ret);
    reply.set_playergold(gold);
    for (int bagIndex : sold) reply.add_bagindex(bagIndex);
    return reply;
  }
};

TEST_F(SaleTest, TheFrameFileBindsItsTables) {
  stage::RefPtr<CardSell> frame(CardSell::create());
  EXPECT_EQ("", stage::SceneValidator::report("cardsellrequest.ccbi", frame->sceneBindings()));
}

TEST_F(SaleTest, TheCopiesFillRowsOfFiveSpacedByTheCardFrame) {
  // A card of 220 by 300 counts as 44 by 60 in the grid. Five such widths and six gaps of 400/6
  // make 620 across. x0 adds 22, half a width, to the left gap and the margin of 5.
  const CardSellRules::Grid g = CardSellRules::grid(220, 300);
  EXPECT_FLOAT_EQ(44, g.hw);
  EXPECT_FLOAT_EQ(60, g.hh);
  EXPECT_FLOAT_EQ(400.0f / 6, g.gx);
  EXPECT_FLOAT_EQ(340.0f / 3, g.gy);
  EXPECT_FLOAT_EQ(400.0f / 6 + 5 + 22, g.x0);
  EXPECT_FLOAT_EQ(735 - 340.0f / 3 + 30, g.y0);
  // Places count from 0, so 4 is the last of the first row: four steps of 44 + 66.67 to the right
  // of x0.
  const CardSellRules::Place fifth = CardSellRules::copyPlace(g, 4, 0);
  EXPECT_FLOAT_EQ(g.x0 + 4 * (g.hw + g.gx), fifth.x);
  EXPECT_FLOAT_EQ(g.y0 + 30, fifth.y);
  // Place 5 wraps to the second row: x returns to x0 and y drops by 60 + 113.33. The last
  // argument, 91 here, is a shift added to y unchanged.
  const CardSellRules::Place sixth = CardSellRules::copyPlace(g, 5, 91);
  EXPECT_FLOAT_EQ(g.x0, sixth.x);
  EXPECT_FLOAT_EQ(g.y0 - (g.hh + g.gy) + 30 + 91, sixth.y);

  // On the screen: six picked cards, tags 51 to 56, the sixth at the start of the second row.
  addDozen();
  CardSell* frame = openSale({4, 5, 6, 7, 8, 9}, 1);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(6u, frame->getCopies().size());
  for (int i = 0; i < 6; ++i) {
    stage::Node* copy = frame->getChildByTag(CardSell::kTagBase + i);
    ASSERT_NE(copy, nullptr) << i;
    EXPECT_EQ("saleCard" + std::to_string(4 + i), copy->getName());
    EXPECT_FLOAT_EQ(0.5f, copy->getScale());
    EXPECT_EQ(100, copy->getZOrder());
  }
  // Only the distance between two copies is compared, so any shift the screen adds to all of them
  // cancels out.
  const stage::Point first = frame->getChildByTag(51)->getPosition();
  const stage::Point sixthOnScreen = frame->getChildByTag(56)->getPosition();
  EXPECT_FLOAT_EQ(first.x, sixthOnScreen.x);
  EXPECT_FLOAT_EQ(first.y - (g.hh + g.gy), sixthOnScreen.y);
}

TEST_F(SaleTest, TheTotalIsTheSumOfThePriceTags) {
  const int material = addTemplate(4, 0, 2, 1);  // an evolution material of quality 2: 1000
  const int ordinary = addTemplate(4, 1, 2, 0);  // cost 4, quality 2, level 10: 2200
  addCard(material, 30);
  addCard(ordinary, 31, 10);
  CardSell* frame = openSale({30, 31}, 1);
  ASSERT_NE(frame, nullptr);
  // 1000 for the material and 2200 for the ordinary card. The label must show the same sum, and
  // since the frame also serves strengthening, the upgrade label has to stay hidden in a sale.
  EXPECT_EQ(3200, frame->getTotal());
  EXPECT_EQ("3200", text("sellGold"));
  EXPECT_TRUE(reachable("sellGold"));
  EXPECT_TRUE(reachable("sellingPriceLabel"));
  EXPECT_FALSE(reachable("upgradeConfirmLabel"));
  EXPECT_EQ(1000, CardSell::calculateSellGold(card(30)));
}

TEST_F(SaleTest, ConfirmSendsThePickedCardsInTheirOrder) {
  addDozen();
  // The order 9, 4, 7 is neither rising nor falling, so a request that sorted the cards would be
  // noticed.
  CardSell* frame = openSale({9, 4, 7}, 1);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(tap("sellBtnOnClick"));
  ASSERT_EQ(1u, sentCount("GH.SellCard_req"));
  const GH::SellCard_req request = lastSent<GH::SellCard_req>();
  EXPECT_EQ(ghtest::kPlayerUid, request.uid());
  EXPECT_EQ((std::vector<int>{9, 4, 7}),
            std::vector<int>(request.bagindex().begin(), request.bagindex().end()));
  EXPECT_TRUE(overlayShown());
  // Confirming does not touch the mode; it changes only once a successful reply arrives.
  EXPECT_EQ(1, gm->m_viewType);
}

// Mode 6 ends as 0 while the others keep their value. Modes 1 and 6 return to the bag scene; in
// modes 2 and 3 the frame lies on the strengthen screen and is only taken off it.
TEST_F(SaleTest, CancelGoesBackByTheModeTheFrameWasOpenedIn) {
  struct Row {
    int mode;
    int modeAfter;
    std::string after;  // "bag": the bag scene; "strengthen": the frame leaves the strengthen screen
  };
  const Row rows[] = {{6, 0, "bag"}, {1, 1, "bag"}, {2, 2, "strengthen"}, {3, 3, "strengthen"}};
  for (const Row& r : rows) {
    SCOPED_TRACE("mode " + std::to_string(r.mode));
    resetState();
    addDozen();
    stage::LogCapture quiet;
    CardUpgrade* upgrade = nullptr;
    // The cards are picked by tapping cells of the bag, because cancelling must bring back the
    // picks with their badges. openSale then gets no cards of its own, or they would be in the
    // selection twice.
    if (r.mode == 1) {
      openBag(1);
      ASSERT_TRUE(stage::inspect::tapNode(cellOf(4)));
      ASSERT_TRUE(stage::inspect::tapNode(cellOf(5)));
      ASSERT_EQ(2u, gm->m_selectionList.size());
      ASSERT_NE(openSale({}, 1), nullptr);
    } else if (r.mode == 6) {
      ASSERT_NE(openSale({4}, 6), nullptr);
    } else {
      ASSERT_TRUE(ScreenLinks::openScene(ScreenLinks::kCardUpgradeScene));
      step();
      upgrade = screenOfKind<CardUpgrade>();
      ASSERT_NE(upgrade, nullptr);
      gm->m_viewType = r.mode;
      // The card has to be in the selection before saveGameCardTemp() runs. buttonSure then puts
      // the frame on this screen as a child, without opening another scene.
      gm->m_selectionList.pushBack(card(4));
      upgrade->saveGameCardTemp();
      ASSERT_TRUE(tap("buttonSure"));
      ASSERT_NE(upgrade->getChildByTag(CardUpgrade::kFrameTag), nullptr);
    }
    ASSERT_TRUE(tap("sellCancelBtnOnClick"));
    step();
    EXPECT_EQ(r.modeAfter, gm->m_viewType);
    EXPECT_EQ(0u, sentCount("GH.SellCard_req"));
    EXPECT_EQ(0u, sentCount("GH.CardStrength_req"));
    if (r.after == "bag") {
      EXPECT_EQ(nullptr, screenOfKind<CardSell>());
      EXPECT_TRUE(bag()->isVisible());
      EXPECT_EQ(director()->getRunningScene(), bag()->getParent());
    } else {
      // The same object must still be there: the strengthen screen was kept and not built anew.
      // The confirm button below the frame has to be reachable again.
      EXPECT_EQ(upgrade, screenOfKind<CardUpgrade>());
      EXPECT_EQ(nullptr, upgrade->getChildByTag(CardUpgrade::kFrameTag));
      EXPECT_TRUE(reachable("buttonSure"));
    }
    if (r.mode == 1) {
      EXPECT_EQ((std::vector<int>{4, 5}), bagIndexes(gm->m_selectionList));
      EXPECT_NE(card(4)->getCardNode()->getChildByTag(ShowCardCell::kBadgeTag), nullptr);
      EXPECT_TRUE(reachable("button_sell"));
    }
  }
}

TEST_F(SaleTest, TheReplyRemovesExactlyTheCardsItNamesAndOpensTheBagWithTheHint) {
  addDozen();
  gm->m_playerInfo.bagUsedSize = 12;
  CardSell* frame = openSale({4, 5, 6}, 1);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(tap("sellBtnOnClick"));
  // The reply decides, not the request: 8 goes although it was never sent, and 4 stays although it
  // was. Three cards really leave, so the count falls from 12 to 9. The two misses logged are 99
  // and the second 6, whose card is already gone.
  GH::SellCard_res reply = soldReply({5, 6, 99, 6, 8}, 7300);  // 99 unknown, 6 twice, 8 never sent
  reply.add_content_1("You sold 3 cards for ");
  reply.add_content_1("(second, unread)");
  // The hint joins the first content_1 and the first highlight; further entries and content_2 are
  // ignored, whereas the draw's refusal does show its content_2.
  reply.add_highlightcontent("6300 gold");
  reply.add_content_2("never shown");
  // Clears the recorded calls, so that the sound found below comes from the reply and not from the
  // tap.
  stage::SoundEngine::getInstance()->reset();
  {
    stage::LogCapture log;
    deliver(reply);
    EXPECT_EQ(2u, log.count("names no card of the bag"));
  }
  EXPECT_FALSE(overlayShown());
  for (int sold : {5, 6, 8}) EXPECT_EQ(nullptr, card(sold)) << sold;
  EXPECT_NE(nullptr, card(4));
  EXPECT_EQ(std::vector<int>{4}, bagIndexes(gm->m_selectionList));
  EXPECT_EQ(7300, gm->m_playerInfo.goldNum);
  EXPECT_EQ(9, gm->m_playerInfo.bagUsedSize);
  EXPECT_EQ(-1, gm->m_keepSelectionFlag);
  EXPECT_EQ(0, gm->m_viewType);
  const std::vector<std::string>& sounds = stage::SoundEngine::getInstance()->calls();
  EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const std::string& call) {
    // Compares only the start of the recorded call, so whatever follows the file name does not
    // matter.
    return call.rfind("playEffect sellGold.mp3", 0) == 0;
  }));
  step();
  EXPECT_EQ(nullptr, screenOfKind<CardSell>());
  EXPECT_EQ(std::vector<std::string>{"You sold 3 cards for 6300 gold"}, hints());
  EXPECT_EQ(bag(), gm->getCardBagView());
}

TEST_F(SaleTest, ABagCountAtTheIntLimitStaysThere) {
  addDozen();
  // Removing one card would take the count below the smallest int; it must stay at that limit
  // instead, while the card itself still goes.
  gm->m_playerInfo.bagUsedSize = std::numeric_limits<int>::min();  // as the server last gave it
  ASSERT_NE(openSale({4}, 1), nullptr);
  ASSERT_TRUE(tap("sellBtnOnClick"));
  deliver(soldReply({4}, 5000));
  EXPECT_EQ(nullptr, card(4));
  EXPECT_EQ(std::numeric_limits<int>::min(), gm->m_playerInfo.bagUsedSize);
}

TEST_F(SaleTest, AReplyWithoutTextsShowsAnEmptyHintAndARefusedOneChangesNothing) {
  addDozen();
  openSale({4}, 6);
  ASSERT_TRUE(tap("sellBtnOnClick"));
  // The refusal only lifts the overlay: card, gold and scene stay. The frame keeps listening,
  // which is why a later success can be delivered without another tap.
  deliver(soldReply({4}, 5000, -1));
  EXPECT_FALSE(overlayShown());
  EXPECT_NE(nullptr, card(4));
  EXPECT_EQ(1000, gm->m_playerInfo.goldNum);
  step();
  ASSERT_NE(screenOfKind<CardSell>(), nullptr);  // the player may still cancel
  EXPECT_TRUE(reachable("sellCancelBtnOnClick"));

  deliver(soldReply({4}, 5000));
  step();
  EXPECT_EQ(nullptr, card(4));
  // One hint in all: the success adds its hint even without texts, and the refusal before it added
  // none.
  EXPECT_EQ(std::vector<std::string>{""}, hints());
}

TEST_F(SaleTest, ATapOnACopyShowsItInTheCardDetail) {
  addDozen();
  CardSell* frame = openSale({4, 7}, 1);
  ASSERT_NE(frame, nullptr);
  tapAt(centreOf(named("saleCard7")));
  ASSERT_TRUE(popup()->isVisible());
  ASSERT_NE(popup()->getCardCopy(), nullptr);
  // The detail shows a copy, so the card is recognised by its bag index and not by its address.
  EXPECT_EQ(7, popup()->getCardCopy()->getCardBagCell()->bagIndex);
  // After the touch the copy must be back at its resting scale of 0.5.
  advance(0.3);
  EXPECT_FLOAT_EQ(0.5f, named("saleCard7")->getScale());
}

}  // namespace
}  // namespace cardtest
