// The gift bag over the home, with a recording transport: its files, what a gift's row shows by kind
// and source, single claims with and without a card, the claim of all with its hint forms, and the
// close that gives the home back its touches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "engine/LabelTTF.h"
#include "engine/SceneValidator.h"
#include "home/HomeLayer.h"
#include "home/HomeTouch.h"
#include "home/Reward.h"
#include "home/RewardCell.h"
#include "home/RewardList.h"
#include "meta_fixture.h"
#include "proto/Glimmerhold.pb.h"
#include "support/LoginFixture.h"

namespace {

struct Gift {
  std::string id;
  int type;
  int number;
  int way;
  int cardId = 0;
};

GH::PlayerGift_res giftReply(const std::vector<Gift>& gifts) {
  GH::PlayerGift_res reply;
  reply.set_ret(0);
  for (const Gift& g : gifts) {
    reply.add_giftid(g.id);
    reply.add_gifttype(g.type);
    reply.add_giftnumber(g.number);
    reply.add_giftway(g.way);
    reply.add_gifttime("2024-03-0" + std::to_string(reply.giftid_size()) + " 10:00");
    reply.add_cardid(g.cardId);
  }
  return reply;
}

class GiftBagTest : public ghtest::MetaScreenTest {
 protected:
  void resetState() override {
    MetaScreenTest::resetState();
    gm->m_loginAwardPending = 0;
    gm->m_dailyGiftPending = 0;
  }

  // The home, then the gift bag from its button, on stage and asking for the gifts.
  Reward* openGiftBag() {
    home = openScene<HomeLayer>(&GotoHomeView::createHomeScene);
    if (home == nullptr) return nullptr;
    deliver(ghtest::PlayerFixture().indexReply());  // the summary takes the home's overlay away
    if (!tap("buttonGift")) return nullptr;
    return dynamic_cast<Reward*>(home->getGiftPopup());
  }
  RewardCell* row(const std::string& name) const {
    auto* popup = dynamic_cast<Reward*>(home->getGiftPopup());
    if (popup == nullptr || popup->getList() == nullptr) return nullptr;
    return rowNamed<RewardCell>(popup->getList()->getRows(), name);
  }
  bool claim(const std::string& rowName) { return pressIn(row(rowName), "buttonGet"); }
  static std::string taggedText(stage::Node* node, int tag) {
    return stage::inspect::textOf(node->getChildByTag(tag));
  }

  HomeLayer* home = nullptr;
};

TEST_F(GiftBagTest, ItsSceneFilesBindEveryNameOfTheirTables) {
  stage::RefPtr<Reward> popup(Reward::create());
  EXPECT_EQ("", stage::SceneValidator::report("giftBag.ccbi", popup->sceneBindings()));
  stage::RefPtr<RewardCell> cell(RewardCell::create());
  EXPECT_EQ("", stage::SceneValidator::report("giftBagNode.ccbi", cell->sceneBindings()));
}

TEST_F(GiftBagTest, TheHomeOpensItOverTheMaskAndItAsksForTheGifts) {
  Reward* popup = openGiftBag();
  ASSERT_NE(nullptr, popup);
  EXPECT_EQ(home->getParent(), popup->getParent());
  EXPECT_EQ(HomeLayer::kPopupZ, popup->getZOrder());
  EXPECT_TRUE(home->getMask()->isVisible());
  EXPECT_EQ(1u, sentCount("GH.PlayerGift_req"));
  EXPECT_EQ(ghtest::kPlayerUid, lastSent<GH::PlayerGift_req>().uid());
  EXPECT_TRUE(overlayShown());
  EXPECT_EQ(home, gm->getCurrentView());  // the home stays the current view

  // An empty bag: no rows, "oneClickGet" disabled.
  deliver(giftReply({}));
  EXPECT_FALSE(overlayShown());
  ASSERT_NE(nullptr, popup->getList());
  EXPECT_EQ(0u, popup->getList()->getCellCount());
  EXPECT_EQ(stage::Point(-320, -410), popup->getList()->getPosition());
  EXPECT_FALSE(reachable("oneClickGet"));
}

// Each kind's picture and amount, a card gift's head picture and name, and the sources.
TEST_F(GiftBagTest, ARowShowsItsKindsPictureAmountAndSource) {
  Reward* popup = openGiftBag();
  ASSERT_NE(nullptr, popup);
  const CardsProperties* card = gm->getCardProperty(203);
  ASSERT_NE(nullptr, card);
  deliver(giftReply({{"a", 1, 20, 1},
                     {"b", 2, 500, 11},
                     {"c", 3, 30, 0},
                     {"d", 4, 1, 12, 203},
                     {"e", 5, 5, 4},
                     {"f", 6, 2, 4},
                     {"g", 7, 9, 4},
                     {"h", 4, 1, 4, 999}}));
  EXPECT_TRUE(reachable("oneClickGet"));
  ASSERT_EQ(8u, popup->getList()->getCellCount());

  const GameConfig* texts = gm->m_textTable.get();
  struct Case {
    const char* row;
    std::string picture;  // empty: none
    std::string amount;   // empty: no amount label
    std::string kindText;
    std::string source;  // empty: left as the file has it
  };
  const Case cases[] = {
      {"rewarda", "rewardFriend.png", "20", texts->rewardTypeText(1), texts->rewardWayText(1)},
      {"rewardb", "rewardGold.png", "500", texts->rewardTypeText(2), texts->rewardWayText(11)},
      {"rewardc", "rewardStone.png", "30", texts->rewardTypeText(3), ""},       // way 0
      {"rewardd", card->image_head, card->name, texts->rewardTypeText(4), ""},  // way 12
      {"rewarde", "rewardBag.png", "5", texts->rewardTypeText(5), texts->rewardWayText(4)},
      {"rewardf", "rewardCost.png", "2", texts->rewardTypeText(6), texts->rewardWayText(4)},
      {"rewardg", "", "", "", texts->rewardWayText(4)},                        // a kind outside 1 to 6
      {"rewardh", "", "", texts->rewardTypeText(4), texts->rewardWayText(4)},  // a card the tables lack
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    RewardCell* cell = row(c.row);
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(c.picture, stage::inspect::imageOf(cell->getChildByTag(RewardCell::kPictureTag)));
    EXPECT_EQ(c.kindText, taggedText(cell, RewardCell::kKindTag));
    EXPECT_EQ(c.source, taggedText(cell, RewardCell::kSourceTag));
    ASSERT_EQ(!c.amount.empty(), cell->getAmountLabel() != nullptr);
    if (!c.amount.empty()) {
      stage::LabelTTF* amount = cell->getAmountLabel();
      auto* kind = static_cast<stage::LabelTTF*>(cell->getChildByTag(RewardCell::kKindTag));
      EXPECT_EQ(c.amount, amount->getString());
      EXPECT_EQ(RewardCell::kAmountFontSize, amount->getFontSize());
      // It ends where the kind's text starts.
      EXPECT_FLOAT_EQ(kind->getPositionX() - kind->getContentSize().width / 2,
                      amount->getPositionX() + amount->getContentSize().width / 2);
      EXPECT_EQ(kind->getPositionY(), amount->getPositionY());
    }
  }
  EXPECT_EQ("2024-03-01 10:00", taggedText(row("rewarda"), RewardCell::kTimeTag));
}

// A claim sends the row's gift; its reply shows the hint on the popup, adds a card under the bag
// index it names unless that index is taken or the template unknown, and removes the row; the last
// row's claim disables "oneClickGet".
TEST_F(GiftBagTest, SingleClaimsAddTheirCardsOnceAndTheLastDisablesClaimingAll) {
  Reward* popup = openGiftBag();
  ASSERT_NE(nullptr, popup);
  auto inBag = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
  inBag->cardId = 101;
  inBag->bagIndex = inBag->cardIndex = 5;
  {
    stage::LogCapture quiet;
    gm->cardsAdd(ClassFactory::produceCard(inBag.get()));
  }
  GameCard* held = gm->m_bagCardTable.get(5);
  ASSERT_NE(nullptr, held);
  deliver(giftReply({{"g1", 2, 500, 1}, {"g2", 4, 1, 1, 203}, {"g3", 4, 1, 1, 305}, {"g4", 4, 1, 1, 999}}));

  struct Case {
    const char* row;
    int cardIndex;
    int cardId;
    bool added;
  };
  const Case cases[] = {
      {"rewardg1", 0, 203, false},   // no card, whatever cardId says
      {"rewardg2", 57, 203, true},   // a new card under bag index 57
      {"rewardg3", 5, 305, false},   // bag index 5 is held: not added again, not replaced
      {"rewardg4", 58, 999, false},  // an unknown template: not made
  };
  size_t left = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const size_t bagBefore = gm->m_bagCardList.size();
    ASSERT_TRUE(claim(c.row));
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(std::string(c.row).substr(6), lastSent<GH::GetPlayerGift_req>().giftid());
    GH::GetPlayerGift_res reply;
    reply.set_ret(0);
    reply.set_content_1("Got ");
    reply.set_highlightcontent(c.row);
    reply.set_content_2("!");
    reply.set_cardindex(c.cardIndex);
    reply.set_cardid(c.cardId);
    deliver(reply);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ("Got " + std::string(c.row) + "!", hintsOn(popup).back());
    EXPECT_EQ(nullptr, row(c.row));
    EXPECT_EQ(--left, popup->getList()->getCellCount());
    EXPECT_EQ(bagBefore + (c.added ? 1 : 0), gm->m_bagCardList.size());
    EXPECT_EQ(left > 0, reachable("oneClickGet"));
  }
  GameCard* added = gm->m_bagCardTable.get(57);
  ASSERT_NE(nullptr, added);
  EXPECT_EQ(203, added->getCardBagCell()->cardId);
  EXPECT_EQ(57, added->getCardBagCell()->cardIndex);
  EXPECT_EQ(1, added->getCardBagCell()->level);
  EXPECT_EQ(-1, added->getCardBagCell()->teamPosition);
  EXPECT_EQ(held, gm->m_bagCardTable.get(5));
  EXPECT_EQ(101, held->getCardBagCell()->cardId);
  EXPECT_EQ(nullptr, gm->m_bagCardTable.get(58));

  // A refused claim changes nothing but the overlay.
  deliver(giftReply({{"g5", 2, 1, 1}}));
  ASSERT_TRUE(claim("rewardg5"));
  GH::GetPlayerGift_res refused;
  refused.set_ret(-1);
  refused.set_cardindex(60);
  refused.set_cardid(203);
  deliver(refused);
  EXPECT_FALSE(overlayShown());
  EXPECT_NE(nullptr, row("rewardg5"));
  EXPECT_EQ(nullptr, gm->m_bagCardTable.get(60));
}

TEST_F(GiftBagTest, ClaimingAllAddsTheCardsShowsEachHintFormAndEmptiesTheList) {
  Reward* popup = openGiftBag();
  ASSERT_NE(nullptr, popup);
  struct Case {
    const char* what;
    std::vector<std::string> content1, highlight, content2, hints;
  };
  const Case cases[] = {
      {"three parts", {"a", "b"}, {"x", "y"}, {"1", "2"}, {"ax1", "by2"}},
      {"without last parts", {"a", "b", "c"}, {"x"}, {}, {"ax", "b", "c"}},
      {"without first parts", {}, {"x", "y"}, {"1", "2", "3"}, {"x1", "y2", "3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    deliver(giftReply({{"g1", 2, 500, 1}, {"g2", 4, 1, 1, 203}}));
    ASSERT_TRUE(tap("oneClickGet"));
    EXPECT_TRUE(overlayShown());
    GH::GetAllGift_res reply;
    reply.set_ret(0);
    for (const std::string& t : c.content1) reply.add_content_1(t);
    for (const std::string& t : c.highlight) reply.add_highlightcontent(t);
    for (const std::string& t : c.content2) reply.add_content_2(t);
    const size_t hintsBefore = hintsOn(popup).size();
    deliver(reply);
    EXPECT_FALSE(overlayShown());
    const std::vector<std::string> hints = hintsOn(popup);
    EXPECT_EQ(c.hints, std::vector<std::string>(hints.begin() + static_cast<long>(hintsBefore), hints.end()));
    EXPECT_EQ(0u, popup->getList()->getCellCount());
    EXPECT_FALSE(reachable("oneClickGet"));
  }
  EXPECT_EQ(3u, sentCount("GH.GetAllGift_req"));

  // Cards: one per bag index; a bag index without a template entry is skipped.
  deliver(giftReply({{"g1", 4, 1, 1, 203}}));
  ASSERT_TRUE(tap("oneClickGet"));
  GH::GetAllGift_res cards;
  cards.set_ret(0);
  cards.add_cardindex(70);
  cards.add_cardindex(71);
  cards.add_cardindex(72);
  cards.add_cardid(203);
  cards.add_cardid(305);
  deliver(cards);
  ASSERT_NE(nullptr, gm->m_bagCardTable.get(70));
  EXPECT_EQ(203, gm->m_bagCardTable.get(70)->getCardBagCell()->cardId);
  ASSERT_NE(nullptr, gm->m_bagCardTable.get(71));
  EXPECT_EQ(305, gm->m_bagCardTable.get(71)->getCardBagCell()->cardId);
  EXPECT_EQ(nullptr, gm->m_bagCardTable.get(72));

  // A refused claim of all changes nothing but the overlay.
  deliver(giftReply({{"g9", 2, 500, 1}}));
  ASSERT_TRUE(tap("oneClickGet"));
  GH::GetAllGift_res refused;
  refused.set_ret(-1);
  refused.add_content_1("no");
  deliver(refused);
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(1u, popup->getList()->getCellCount());
  EXPECT_TRUE(reachable("oneClickGet"));
}

TEST_F(GiftBagTest, ClosingGivesTheHomeItsTouchesBackAndAsksForTheSummary) {
  Reward* popup = openGiftBag();
  ASSERT_NE(nullptr, popup);
  deliver(giftReply({{"g1", 2, 500, 1}}));
  stage::RefPtr<Reward> keep(popup);
  EXPECT_FALSE(home->isTouchEnabled());
  // While it is up, it claims the touches that reach it: the home's buttons below take none.
  const size_t dungeonRequests = sentCount("GH.getDungeonInfo_req");
  tapAt(centreOf(named("buttonDungeon")));
  EXPECT_EQ(home, screenOfKind<HomeLayer>());
  EXPECT_EQ(dungeonRequests, sentCount("GH.getDungeonInfo_req"));

  const size_t summaries = sentCount("GH.UpdateIndex_req");
  ASSERT_TRUE(tap("buttonClose"));
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(nullptr, popup->getParent());
  EXPECT_EQ(nullptr, home->getGiftPopup());
  EXPECT_FALSE(home->getMask()->isVisible());
  EXPECT_TRUE(home->isTouchEnabled());
  EXPECT_EQ(summaries + 1, sentCount("GH.UpdateIndex_req"));
  EXPECT_EQ(ghtest::kPlayerUid, lastSent<GH::UpdateIndex_req>().uid());
  EXPECT_EQ(0u, popup->getChildrenCount());
}

}  // namespace
