// The exchange shop over the shipped resources, with a recording transport: the goods reply and its
// rows (the item, the prices, the material), the tabs, the buy and the rows' replies, the rebuild, a
// second goods reply, and the card taps that open the card detail.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/StringFileTexts.h"
#include "core/TipsLabel.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Probe.h"
#include "engine/SceneValidator.h"
#include "engine/Sprite.h"
#include "engine/TouchDispatcher.h"
#include "home/ExchangeShop.h"
#include "home/ExchangeShopGoodsNode.h"
#include "proto/Glimmerhold.pb.h"
#include "support/screen_fixture.h"

namespace {

using Goods = GH::getEventExchangeGoods_res_exchangeGoods;

// Cases fill this by position: good, card, friendship, money, dragon stones, bag space, spId,
// cost. So {8, 0, 0, 500} is good 8 worth 500 gold. A new member put among these would silently
// shift the existing brace lists. The prices have unequal defaults, 5 and 7, so that a row which
// swaps them is noticed.
struct Offer {
  int goodId;
  int cardId = 0, friendship = 0, money = 0, dragonStone = 0, cardBag = 0, spId = 0, cost = 0;
  int priceA = 5, priceB = 7, materials = 0;
};

// Tab t of the argument goes into the reply's list t + 1. Tabs not given stay empty and tabs past
// the fourth are ignored, so goodsReply({{a, b}}) means two goods on the first tab and three empty
// tabs.
GH::getEventExchangeGoods_res goodsReply(const std::vector<std::vector<Offer>>& tabs, int ret = 0) {
  GH::getEventExchangeGoods_res reply;
  reply.set_ret(ret);
  reply.set_exa(120);
  reply.set_exb(340);
  for (size_t t = 0; t < 4; ++t) {
    // The conditional gives a temporary vector, which the range-for keeps alive for the whole
    // inner loop. A missing tab becomes an empty vector, so its loop adds nothing.
    for (const Offer& o : t < tabs.size() ? tabs[t] : std::vector<Offer>{}) {
      Goods* g = t == 0   ? reply.add_exgoods1()
                 : t == 1 ? reply.add_exgoods2()
                 : t == 2 ? reply.add_exgoods3()
                          : reply.add_exgoods4();
      g->set_goodid(o.goodId);
      g->set_cardid(o.cardId);
      g->set_friendship(o.friendship);
      g->set_money(o.money);
      g->set_dragonstone(o.dragonStone);
      g->set_cardbag(o.cardBag);
      g->set_spid(o.spId);
      g->set_cost(o.cost);
      g->set_eventexchangea(o.priceA);
      g->set_eventexchangeb(o.priceB);
      g->set_exchangecardnum(o.materials);
      // The exchange card id stays 0 even for offers that ask for materials, so the material cards
      // the tests expect cannot come from this field.
      g->set_exchangecardid(0);
    }
  }
  return reply;
}

// The good id decides which row takes the reply. A ret of 1 makes the shop rebuild itself, while
// the other values the tests send (2, 0, -1 and 3) only put the text on the row as a hint.
GH::isEventExchangeSuccess_res exchangeReply(int ret, int goodId, const std::string& text = "Exchanged") {
  GH::isEventExchangeSuccess_res reply;
  reply.set_ret(ret);
  reply.set_regoodid(goodId);
  reply.set_content_1(text);
  return reply;
}

// The helpers look the shop up on the running scene instead of keeping it in a member, because a
// successful exchange replaces the shop with a new object.
class ExchangeShopTest : public ghtest::ScreenTest {
 protected:
  void resetState() override {
    ScreenTest::resetState();
    gm->m_viewType = -1;  // as the home leaves it: the shop is reached from there
  }
  // Leaves the shop on stage with its goods request sent and no reply yet, so it has no rows. A
  // test that needs them delivers a reply itself or uses openWith.
  ExchangeShop* open() {
    {
      stage::LogCapture quiet;
      SceneFactory::make<GOTOExchangeShop>()->createExchangeShopView();
      step();
    }
    return screenOfKind<ExchangeShop>();
  }
  // The shop is fetched before the reply arrives and stays the same object while the reply fills
  // it. No frame is stepped after the delivery, so a test that depends on one steps by itself.
  ExchangeShop* openWith(const GH::getEventExchangeGoods_res& reply) {
    ExchangeShop* shop = open();
    stage::LogCapture quiet;
    deliver(reply);
    return shop;
  }
  // Here i counts the rows that were built in the tab. A good the shop leaves out has no row and
  // takes no place. The shop is looked up anew at each call, so after a rebuild this gives the new
  // shop's rows.
  ExchangeShopGoodsNode* row(int tab, int i) const {
    return dynamic_cast<ExchangeShopGoodsNode*>(screenOfKind<ExchangeShop>()->getList(tab)->getRows().at(i));
  }
  static std::string textOf(stage::Node* node) { return stage::inspect::textOf(node); }
  // The hints a row shows.
  static std::vector<std::string> hintsOf(stage::Node* row) {
    std::vector<std::string> texts;
    // Only direct children count, and each hint gives one string, the text of its first segment. A
    // hint without segments would break front().
    for (stage::Node* child : row->getChildren())
      if (auto* hint = dynamic_cast<TipsLabel*>(child)) texts.push_back(hint->getSegments().front().text);
    return texts;
  }
  // A finger that goes down on the node's centre, moves dx to the side and lifts.
  void touchCard(stage::Node* node, float dx) {
    // The centre is taken once, before the finger goes down, so the total distance moved is
    // exactly dx even if the touch itself shifts the node.
    const stage::Point centre = centreOf(node);
    stage::TouchDispatcher* touches = director()->getTouchDispatcher();
    touches->touchBegan(centre);
    touches->touchMoved(stage::Point(centre.x + dx, centre.y));
    touches->touchEnded(stage::Point(centre.x + dx, centre.y));
    step();
  }
  // The game manager keeps the detail layer after it is closed, so a pointer alone proves nothing.
  // The layer must also be visible and hang on the shop now on stage, not on an earlier one.
  bool cardDetailShown() const {
    stage::Layer* detail = gm->getCardInfoView();
    return detail != nullptr && detail->isVisible() && detail->getParent() == screenOfKind<ExchangeShop>();
  }
};

TEST_F(ExchangeShopTest, ItsSceneFilesBindEveryNameOfTheirTables) {
  stage::LogCapture quiet;
  // Both objects are made directly and never put on stage, because only their binding tables are
  // compared with the scene files. The report is a text, and an empty one means that nothing was
  // found to differ.
  stage::RefPtr<ExchangeShop> shop(ExchangeShop::create());
  EXPECT_EQ("", stage::SceneValidator::report("exchangeShopLayer.ccbi", shop->sceneBindings()));
  stage::RefPtr<ExchangeShopGoodsNode> node(ExchangeShopGoodsNode::create());
  EXPECT_EQ("", stage::SceneValidator::report("shopItemNode.ccbi", node->sceneBindings()));
}

TEST_F(ExchangeShopTest, ItAsksOnStageAndBuildsItsTabsFromTheReplyWhateverItsRet) {
  ExchangeShop* shop = open();
  ASSERT_NE(nullptr, shop);
  EXPECT_TRUE(overlayShown());
  EXPECT_EQ(1u, sentCount("GH.getEventExchangeGoods_req"));
  EXPECT_EQ(nullptr, gm->getCurrentView());
  // One tab holds one good, the next holds two, the third none and the fourth one, so each list
  // can be told apart by its size. The ret of -5 must make no difference to what is built.
  deliver(goodsReply({{{1, 0, 0, 500}}, {{2, 0, 10}, {3, 0, 0, 0, 9}}, {}, {{4, 0, 0, 0, 0, 2}}}, -5));
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ("120", text("moneyA"));
  EXPECT_EQ("340", text("moneyB"));
  EXPECT_EQ(0, shop->getCurrentTab());
  // The current tab's button is the disabled one, which is how the player sees where they are and
  // why a tap on it does nothing.
  EXPECT_FALSE(shop->getTab(0)->isEnabled());
  // The empty third tab must have a list as well. All four lists share one position, so visibility
  // alone decides which one the player sees.
  for (int t = 0; t < 4; ++t) {
    ASSERT_NE(nullptr, shop->getList(t));
    EXPECT_EQ(t == 0, shop->getList(t)->isVisible());
    EXPECT_EQ(stage::Point(0, 130), shop->getList(t)->getPosition());
  }
  EXPECT_EQ(2u, shop->getList(1)->getRows().size());
  EXPECT_EQ(0u, shop->getList(2)->getRows().size());
  EXPECT_TRUE(reachable("goods1"));
  EXPECT_FALSE(reachable("goods2"));  // on the hidden second tab
}

TEST_F(ExchangeShopTest, ARowShowsTheFirstItemThatIsNotZero) {
  // A template of a kind the client has no material text for, to see its "(MAX n)".
  const CardsProperties* like = gm->getCardProperty(103);
  // adopt takes over the reference that new already gave, so the template is not retained once too
  // often. Picture, frame, quality and skill are borrowed from card 103, which leaves the material
  // kind 7 as the odd part.
  auto special = stage::RefPtr<CardsProperties>::adopt(new CardsProperties());
  special->id = 77777;
  special->name = "Odd Relic";
  special->quality_id = like->quality_id;
  special->frame_src = like->frame_src;
  special->image_src = like->image_src;
  special->skill_id = like->skill_id;
  special->isMaterial = 7;
  gm->m_cardTemplateTable.set(77777, special.get());

  struct Case {
    const char* name;
    Offer offer;
    std::string image;  // the icon's image or frame; empty: a card (its template's name) or nothing
    std::string itemName;
    std::string intro;
  };
  // The level limit is read from the quality table and not typed in, so the expected text follows
  // the shipped data.
  const std::string max = "(MAX " + std::to_string(gm->getQualityProperty(2)->max_level) + ")";
  const GameConfig* texts = gm->m_textTable.get();
  // The first case sets both card 101 and 500 gold and expects the card, which fixes the order of
  // precedence. Most expected texts come from the same tables the client reads. The last case has
  // every amount at zero and must keep plain texts and no icon.
  const std::vector<Case> cases = {
      {"card before money",
       {1, 101, 0, 500},
       "",
       gm->getCardProperty(101)->name,
       lastStringFileText("eventCard")},
      {"an evolution material",
       {2, 10000},
       "",
       gm->getCardProperty(10000)->name,
       "(" + texts->evolutionCard + ")"},
      {"a strengthen material",
       {3, 9001},
       "",
       gm->getCardProperty(9001)->name,
       "(" + texts->strengthenCard + ")"},
      {"a skill material", {4, 9101}, "", gm->getCardProperty(9101)->name, "(" + texts->skillCard + ")"},
      {"a gold card", {5, 9201}, "", gm->getCardProperty(9201)->name, "(" + texts->goldCard + ")"},
      {"another kind", {6, 77777}, "", gm->getCardProperty(77777)->name, max},
      {"friend points",
       {7, 0, 10},
       "rewardFriend.png",
       lastStringFileText("rewardType1"),
       lastStringFileText("type_getFriendship") + "10"},
      {"gold",
       {8, 0, 0, 500},
       "rewardGold.png",
       lastStringFileText("rewardType2"),
       lastStringFileText("type_getGold") + "500"},
      {"stones",
       {9, 0, 0, 0, 30},
       "rewardStone.png",
       lastStringFileText("rewardType3"),
       lastStringFileText("type_getStone") + "30"},
      {"bag space",
       {10, 0, 0, 0, 0, 5},
       "rewardBag.png",
       lastStringFileText("type_bag"),
       lastStringFileText("type_getCardBag") + "5"},
      {"team cost",
       {11, 0, 0, 0, 0, 0, 0, 3},
       "rewardCost.png",
       lastStringFileText("rewardType6"),
       lastStringFileText("type_getCost") + "3"},
      {"nothing", {12}, "", "Event goods", "Exchange"},
  };
  // All cases go into the first tab in order, so row i belongs to case i. The size check below
  // guards that pairing, since one good left out would shift every later row.
  std::vector<Offer> offers;
  for (const Case& c : cases) offers.push_back(c.offer);
  ExchangeShop* shop = openWith(goodsReply({offers}));
  ASSERT_EQ(cases.size(), shop->getList(0)->getRows().size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    ExchangeShopGoodsNode* goods = row(0, static_cast<int>(i));
    EXPECT_EQ("goods" + std::to_string(c.offer.goodId), goods->getName()) << c.name;
    EXPECT_EQ(c.itemName, textOf(goods->getNameLabel())) << c.name;
    EXPECT_EQ(c.intro, textOf(goods->getIntroLabel())) << c.name;
    // A row shows one of three things: a card shrunk to 0.4 with its template's name, a reward
    // picture, or no item node at all. The branches below follow that split.
    const bool card = c.offer.cardId != 0;
    EXPECT_EQ(card, goods->getItemCard() != nullptr) << c.name;
    if (card) {
      EXPECT_EQ(c.offer.cardId, goods->getItemCard()->getCardProperty()->id) << c.name;
      EXPECT_FLOAT_EQ(0.4f, goods->getItemNode()->getScaleX()) << c.name;
    } else if (!c.image.empty()) {
      EXPECT_EQ(c.image, stage::inspect::imageOf(goods->getItemNode())) << c.name;
    } else {
      EXPECT_EQ(nullptr, goods->getItemNode()) << c.name;
    }
    if (goods->getItemNode() != nullptr) {
      EXPECT_EQ(stage::Point(-230, -10), goods->getItemNode()->getPosition()) << c.name;
      EXPECT_EQ(12, goods->getItemNode()->getZOrder()) << c.name;
    }
  }
  // Every card item, and only those, is kept for the card taps.
  EXPECT_EQ(6u, shop->getCardItems().size());
  // The made-up template is taken out of the table again, so that the shared table is left with
  // the shipped cards only.
  gm->m_cardTemplateTable.erase(77777);
}

TEST_F(ExchangeShopTest, AnSpSkillShowsItsPictureAloneAndAnUnknownOneNothing) {
  // The seventh value is the spId: 3 is in the skill table and 99 is not. Unlike a card without a
  // template, an unknown skill still gets its row, but with no picture and with its name hidden.
  openWith(goodsReply({{{1, 0, 0, 0, 0, 0, 3}, {2, 0, 0, 0, 0, 0, 99}}}));
  ExchangeShopGoodsNode* sp = row(0, 0);
  ASSERT_NE(nullptr, sp->getItemNode());
  EXPECT_EQ(gm->m_spSkillTable.get(3)->image, stage::inspect::imageOf(sp->getItemNode()));
  // The skill picture stands further right and larger than other items, at x -100 and scale 0.7
  // instead of -230 and 0.4 for a card. It has the room because the name and intro labels are
  // hidden.
  EXPECT_EQ(stage::Point(-100, -10), sp->getItemNode()->getPosition());
  EXPECT_FLOAT_EQ(0.7f, sp->getItemNode()->getScaleX());
  EXPECT_FALSE(sp->getNameLabel()->isVisible());
  EXPECT_FALSE(sp->getIntroLabel()->isVisible());
  EXPECT_EQ(nullptr, row(0, 1)->getItemNode());
  EXPECT_FALSE(row(0, 1)->getNameLabel()->isVisible());
}

TEST_F(ExchangeShopTest, PricesMaterialsAndCardsTheTablesLack) {
  // Both prices are zero to show that a free good displays "0" and not an empty label.
  Offer free{1, 0, 0, 100};
  free.priceA = 0;
  free.priceB = 0;
  // Card 103 asks for two materials and gets card 101 as its material. Card 101 would by the same
  // step need card 99, which has no template, so its row goes without a material.
  Offer withMaterial{2, 103};
  withMaterial.materials = 2;
  Offer withoutTemplate{3, 101};
  withoutTemplate.materials = 2;  // no template 99
  Offer materialsWithoutCard{4, 0, 0, 100};
  materialsWithoutCard.materials = 3;
  ExchangeShop* shop;
  {
    // The unknown card 424242 is delivered inside this capture, which keeps what is logged
    // meanwhile out of the test's output.
    stage::LogCapture log;
    shop = openWith(goodsReply({{free, withMaterial, withoutTemplate, materialsWithoutCard, {5, 424242}}}));
  }
  ASSERT_EQ(4u, shop->getList(0)->getRows().size());  // the unknown card is not listed
  EXPECT_FALSE(reachable("goods5"));
  // Every row is built from the same scene file, so these names repeat from row to row. The search
  // has to start at the row and not at the scene.
  auto child = [](ExchangeShopGoodsNode* goods, const char* name) {
    return stage::inspect::findByName(goods, name);
  };

  EXPECT_EQ("0", textOf(child(row(0, 0), "type_gold_number")));
  EXPECT_EQ("0", textOf(child(row(0, 0), "type_silver_number")));
  EXPECT_EQ("5", textOf(child(row(0, 1), "type_gold_number")));
  EXPECT_EQ("7", textOf(child(row(0, 1), "type_silver_number")));

  ExchangeShopGoodsNode* material = row(0, 1);
  ASSERT_NE(nullptr, material->getMaterialCard());
  EXPECT_EQ(101, material->getMaterialCard()->getCardProperty()->id);
  EXPECT_EQ(stage::Point(80, -30), material->getMaterialCard()->getCardNode()->getPosition());
  EXPECT_FLOAT_EQ(0.2f, material->getMaterialCard()->getCardNode()->getScaleX());
  EXPECT_TRUE(child(material, "type_x")->isVisible());
  EXPECT_EQ("2", textOf(child(material, "type_metial_number")));
  // Each of these rows lacks a material for a different reason: row 0 asks for none, row 2 has no
  // template for it, and row 3 asks for three but offers gold and no card. The "x" and the number
  // must vanish in all three.
  for (int i : {0, 2, 3}) {
    EXPECT_EQ(nullptr, row(0, i)->getMaterialCard()) << i;
    EXPECT_FALSE(child(row(0, i), "type_x")->isVisible()) << i;
    EXPECT_FALSE(child(row(0, i), "type_metial_number")->isVisible()) << i;
  }
  // Each row keeps its position in the reply list, also past a good left out.
  EXPECT_EQ(3, row(0, 3)->getIndex());
}

TEST_F(ExchangeShopTest, ATabShowsItsListAndTheCurrentTabAgainDoesNothing) {
  ExchangeShop* shop = openWith(goodsReply({{{1, 0, 0, 5}}, {{2, 0, 0, 5}}, {{3, 0, 0, 5}}, {{4, 0, 0, 5}}}));
  ASSERT_TRUE(tap("shopClick01") == false);  // disabled: the current tab
  // The disabled button lets no tap through, so the handler is called directly to show that it
  // also leaves the current tab alone by itself.
  shop->gotoShop01(nullptr);
  EXPECT_EQ(0, shop->getCurrentTab());
  EXPECT_TRUE(shop->getList(0)->isVisible());
  EXPECT_FALSE(shop->getTab(0)->isEnabled());

  ASSERT_TRUE(tap("shopClick03"));
  EXPECT_EQ(2, shop->getCurrentTab());
  EXPECT_TRUE(shop->getList(2)->isVisible());
  EXPECT_FALSE(shop->getList(0)->isVisible());
  EXPECT_FALSE(shop->getTab(2)->isEnabled());
  EXPECT_TRUE(shop->getTab(0)->isEnabled());
  EXPECT_TRUE(reachable("goods3"));
  // The same direct call after a real switch: choosing the current tab again must not hide its
  // list.
  shop->gotoShop03(nullptr);
  EXPECT_EQ(2, shop->getCurrentTab());
  EXPECT_TRUE(shop->getList(2)->isVisible());
}

TEST_F(ExchangeShopTest, ABuyAsksAtOnceAndOnlyItsRowHearsTheReply) {
  openWith(goodsReply({{{1, 0, 0, 5}, {2, 0, 0, 6}}}));
  // Counted before the buy, so that any later growth can only be a rebuilt shop asking for its
  // goods again.
  const size_t goodsRequests = sentCount("GH.getEventExchangeGoods_req");
  ExchangeShopGoodsNode* second = row(0, 1);
  ASSERT_TRUE(stage::inspect::tapNode(stage::inspect::findByName(second, "buttonSure")));
  step();
  EXPECT_EQ(2, lastSent<GH::isEventExchangeSuccess_req>().goodid());
  EXPECT_EQ(ghtest::kPlayerUid, lastSent<GH::isEventExchangeSuccess_req>().uid());
  EXPECT_TRUE(overlayShown());
  // The overlay takes the next tap: nothing more is sent.
  stage::inspect::tapNode(stage::inspect::findByName(row(0, 0), "buttonSure"));
  step();
  EXPECT_EQ(1u, sentCount("GH.isEventExchangeSuccess_req"));

  // The overlay stays because no row answers for good 7. It is the row with the matching good that
  // takes the overlay down.
  deliver(exchangeReply(2, 7, "Not yours"));  // no row of good 7
  EXPECT_TRUE(overlayShown());
  deliver(exchangeReply(2, 2, "Not enough coins"));
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(std::vector<std::string>{"Not enough coins"}, hintsOf(second));
  EXPECT_TRUE(hintsOf(row(0, 0)).empty());
  // A rebuild would show itself within the next frames, so a few are stepped before the requests
  // are counted.
  step(3);
  EXPECT_EQ(goodsRequests, sentCount("GH.getEventExchangeGoods_req"));  // no rebuild
  // These replies come without a buy before them, since a row goes by the good id alone. Each one
  // adds a hint, and none of these values may start a rebuild.
  for (int ret : {0, -1, 3}) {
    deliver(exchangeReply(ret, 1, "Refused"));
    step(2);
  }
  EXPECT_EQ(3u, hintsOf(row(0, 0)).size());
  EXPECT_EQ(goodsRequests, sentCount("GH.getEventExchangeGoods_req"));
}

TEST_F(ExchangeShopTest, ASuccessfulExchangeRebuildsTheShopOnceWithOneNewGoodsRequest) {
  ExchangeShop* shop = openWith(goodsReply({{{1, 0, 0, 5}, {2, 0, 0, 6}}}));
  const size_t goodsRequests = sentCount("GH.getEventExchangeGoods_req");
  // Delivered without a tap on the buy button. The hint is already on the old row right after the
  // delivery, while the new shop is looked for after the next step, so the two checks must keep
  // this order.
  deliver(exchangeReply(1, 1));
  EXPECT_EQ(1u, hintsOf(row(0, 0)).size());
  step();
  ExchangeShop* rebuilt = screenOfKind<ExchangeShop>();
  ASSERT_NE(nullptr, rebuilt);
  // The old pointer is only compared and not used, because its shop has been replaced.
  EXPECT_NE(shop, rebuilt);
  EXPECT_EQ(goodsRequests + 1, sentCount("GH.getEventExchangeGoods_req"));
  EXPECT_TRUE(overlayShown());
  // More frames pass to show that the rebuild happens once and does not set off another one.
  step(3);
  EXPECT_EQ(goodsRequests + 1, sentCount("GH.getEventExchangeGoods_req"));
  // The new shop's rows, made from its own reply, hear only later replies.
  deliver(goodsReply({{{1, 0, 0, 5}}}));
  EXPECT_TRUE(hintsOf(row(0, 0)).empty());
}

TEST_F(ExchangeShopTest, TwoGoodsRepliesListEachGoodOnce) {
  ExchangeShop* shop = open();
  const auto reply = goodsReply({{{1, 101}, {2, 0, 0, 5}}, {{3, 203}}});
  deliver(reply);
  // The second tab is chosen first so that the next reply's return to tab 0 can be seen. Without
  // this switch the check below would hold by itself.
  ASSERT_TRUE(tap("shopClick02"));
  deliver(reply);  // the special events' own request brings a second reply
  EXPECT_EQ(0, shop->getCurrentTab());
  EXPECT_TRUE(shop->getTab(1)->isEnabled());
  EXPECT_EQ(2u, shop->getList(0)->getRows().size());
  EXPECT_EQ(1u, shop->getList(1)->getRows().size());
  // Cards 101 and 203 give two entries. Four would mean that the second reply was added to the
  // first instead of replacing it.
  EXPECT_EQ(2u, shop->getCardItems().size());
  ASSERT_TRUE(stage::inspect::tapNode(stage::inspect::findByName(row(0, 1), "buttonSure")));
  step();
  deliver(exchangeReply(2, 2, "Once"));
  size_t hints = 0;
  // The whole scene is searched, not only the list, because a row left over from the first reply
  // would still hear the exchange and show a second hint.
  for (stage::Node* node : stage::inspect::findAllByName(director()->getRunningScene(), "goods2"))
    hints += hintsOf(node).size();
  EXPECT_EQ(1u, hints);
}

TEST_F(ExchangeShopTest, ATapOnACardOpensTheCardDetailAndADragDoesNot) {
  Offer material{2, 103};
  material.materials = 1;
  ExchangeShop* shop = openWith(goodsReply({{{1, 101}, material}, {{3, 203}}}));
  step();

  stage::Node* card = row(0, 0)->getItemNode();
  // The limit lies at 10: a sideways move of 10 counts as a drag and 9.9 is still a tap. The drag
  // flag stays set after the finger lifts and is read here before the next touch.
  touchCard(card, 10);  // a drag
  EXPECT_TRUE(shop->isDragging());
  EXPECT_FALSE(cardDetailShown());
  touchCard(card, 9.9f);  // still a tap
  ASSERT_TRUE(cardDetailShown());
  stage::Layer* detail = gm->getCardInfoView();
  EXPECT_EQ(stage::Point(0, -60), detail->getPosition());
  EXPECT_EQ(100, detail->getZOrder());
  EXPECT_TRUE(detail->isTouchEnabled());
  // Outside the bag modes it offers only its centred close.
  EXPECT_TRUE(reachable("button_cancel_middle"));
  EXPECT_FALSE(reachable("button_cancel"));
  EXPECT_FALSE(reachable("buttonOK"));
  // The detail is closed before the next card is touched, so that the later check sees a fresh
  // opening and not this one.
  ASSERT_TRUE(tap("button_cancel_middle"));
  EXPECT_FALSE(detail->isVisible());

  // The material card opens it too, taken again from the shop.
  touchCard(row(0, 1)->getMaterialCard()->getCardNode(), 0);
  EXPECT_TRUE(cardDetailShown());
  EXPECT_TRUE(reachable("button_cancel_middle"));
  ASSERT_TRUE(tap("button_cancel_middle"));

  // A card of a hidden tab's list opens nothing, even under the finger.
  shop = openWith(goodsReply({{{1, 0, 0, 5}}, {{3, 203}}}));
  ExchangeShopGoodsNode* hidden = row(1, 0);
  ASSERT_NE(nullptr, hidden->getItemCard());
  // The list is shown by hand while tab 0 stays current. The card is then visible under the
  // finger, so only the current tab can be what refuses the tap. Once the tab is really chosen,
  // the same touch opens the detail.
  shop->getList(1)->setVisible(true);
  step();
  touchCard(hidden->getItemNode(), 0);
  EXPECT_FALSE(cardDetailShown());
  ASSERT_TRUE(tap("shopClick02"));
  touchCard(hidden->getItemNode(), 0);
  EXPECT_TRUE(cardDetailShown());
}

}  // namespace
