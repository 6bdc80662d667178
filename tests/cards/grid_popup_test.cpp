// The bag grid over real cells (sort, filter, taps, price tags, badges, the base cells, scrolling on
// stepped time), the replacement panel and the team exchange, and the card-detail popup.

#include <string>
#include <vector>

#include "card_views_fixture.h"
#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/ProgressTimer.h"
#include "engine/TouchDispatcher.h"
#include "proto/Glimmerhold.pb.h"
#include "support/Delivery.h"

namespace cardtest {
namespace {

std::string order(const ShowCardLayer* grid) {
  std::string out;
  for (const auto& cell : grid->shownCells())
    out += std::to_string(cell->getCard()->getCardBagCell()->bagIndex);
  return out;
}

std::string positions(const ShowCardLayer* grid) {
  std::string out;
  for (const auto& cell : grid->shownCells()) out += std::to_string(cell->sortKey(8));
  return out;
}

stage::TouchDispatcher* touches() {
  return stage::Director::getInstance()->getTouchDispatcher();
}

TEST_F(CardViewsTest, TheGridSortsUnstablyFiltersAndLaysOutRowsOfFour) {
  gm->getCardBagInit();
  addCard(addTemplate(2, 0), 1);  // A
  addCard(addTemplate(2, 1), 2);  // B
  addCard(addTemplate(1, 0), 3);  // C
  ShowCardLayer* g = grid();
  g->sortCard(2);
  EXPECT_EQ("321", order(g));  // C, B, A: equal costs changed their order
  EXPECT_EQ("012", positions(g));
  g->sortCard(-2);
  EXPECT_EQ("213", order(g));
  EXPECT_EQ("012", positions(g));
  g->sortCard(0);
  EXPECT_EQ("213", order(g));
  g->setCardBreed(1);
  g->sortCard(8);
  EXPECT_EQ("2", order(g));
  g->setCardBreed(-1);
  g->sortCard(8);
  EXPECT_EQ("123", order(g));  // back in bag order, positions as list places

  for (int i = 4; i <= 12; ++i) addCard(101, i);
  g->setCardBreed(-1);
  g->sortCard(1);
  EXPECT_EQ(12u, g->getChildren().size());
  EXPECT_EQ(stage::Point(320, -780), g->shownCells()[10]->getPosition());  // row 2, column 2
  EXPECT_EQ(250, g->track().scrollLimit());
}

TEST_F(CardViewsTest, TheGridTakesNoTapRightOfItsFourthColumn) {
  for (int i = 1; i <= 8; ++i) addCard(101, i);
  openBag(3);  // base picking: a tap opens the card
  const float top = grid()->getPositionY();
  touches()->tap(stage::Point(635, top - 100));  // x 635 of the layer: beyond the fourth column
  EXPECT_FALSE(popup()->isVisible());
  EXPECT_TRUE(gm->m_currentCardList.empty());
  touches()->tap(stage::Point(185, top - 100));
  EXPECT_TRUE(popup()->isVisible());
  EXPECT_EQ(card(2), gm->m_currentCardList.front());
}

TEST_F(CardViewsTest, SellPickingPutsPriceTagsAndRenumbersBadges) {
  addCard(26, 1, 10);  // kind 0, cost 4, quality 2, level 10
  addCard(10000, 2);   // kind 1, quality 0
  addCard(9002, 3);    // kind 2, quality 2
  addCard(9202, 4);    // kind 4, quality 3
  addCard(addTemplate(2, 0, 0, 5), 5);
  openBag(1);
  for (size_t i = 0; i < 5; ++i) grid()->shownCells()[i]->addNumber(static_cast<int>(i));
  auto price = [this](int bagIndex) {
    return stage::inspect::textOf(card(bagIndex)->getCardNode()->getChildByTag(ShowCardCell::kPriceTag));
  };
  EXPECT_EQ("2200", price(1));
  EXPECT_EQ("500", price(2));
  EXPECT_EQ("1000", price(3));
  EXPECT_EQ("25000", price(4));
  EXPECT_EQ("0", price(5));
  EXPECT_TRUE(reachable("button_sell"));

  auto badge = [this](int bagIndex) {
    return stage::inspect::imageOf(card(bagIndex)->getCardNode()->getChildByTag(ShowCardCell::kBadgeTag));
  };
  EXPECT_EQ("icon_3.png", badge(3));
  cellOf(2)->addNumber(1);  // card 2 leaves: the later ones move up
  EXPECT_EQ("", badge(2));
  EXPECT_EQ("", price(2));
  EXPECT_EQ("icon_1.png", badge(1));
  EXPECT_EQ("icon_2.png", badge(3));
  EXPECT_EQ("icon_3.png", badge(4));
  EXPECT_EQ(1.5f, card(3)->getCardNode()->getChildByTag(ShowCardCell::kBadgeTag)->getScale());
  EXPECT_EQ(1, cellOf(3)->getBadgeNumber());
}

TEST_F(CardViewsTest, MaterialPickingKeepsTheBaseDarkAlsoAfterTheGridIsRemade) {
  gm->getCardBagInit();
  for (int i = 1; i <= 6; ++i) addCard(101, i);
  gm->m_viewType = 2;
  gm->m_darkenedCellList.pushBack(cellOf(1));  // the previous base
  gm->m_darkenedCellList.pushBack(cellOf(2));  // the base now
  gm->m_currentCardList.pushBack(card(2));
  cellOf(1)->darken(ShowCardCell::kDarkened);
  grid()->refresh();
  EXPECT_EQ(ShowCardCell::kNormal, cellOf(1)->getShade());
  EXPECT_EQ(ShowCardCell::kDarkened, cellOf(2)->getShade());
  ASSERT_EQ(1u, gm->m_darkenedCellList.size());

  stage::RefPtr<ShowCardCell> before(cellOf(2));
  grid()->initfresh();
  ASSERT_EQ(1u, gm->m_darkenedCellList.size());
  EXPECT_EQ(cellOf(2), gm->m_darkenedCellList.front());  // the same card's new cell
  EXPECT_NE(before.get(), cellOf(2));
  grid()->refresh();
  EXPECT_EQ(ShowCardCell::kDarkened, cellOf(2)->getShade());

  gm->destoryCards(card(2));  // its cell leaves the grid and the list
  EXPECT_TRUE(gm->m_darkenedCellList.empty());
  EXPECT_EQ(5u, grid()->fullCells().size());
}

TEST_F(CardViewsTest, ADragGlidesOnHalvingEachFrameAndTheLayerFollowsTheOffset) {
  for (int i = 1; i <= 40; ++i) addCard(101, i);
  openBag(0);
  ShowCardLayer* g = grid();
  const float home = g->getPositionY();
  touches()->touchBegan(stage::Point(300, 200));
  touches()->touchMoved(stage::Point(300, 300));
  step();
  touches()->touchMoved(stage::Point(300, 340));  // the last move: 40
  touches()->touchEnded(stage::Point(300, 340));
  std::vector<float> grown;
  for (int i = 0; i < 8; ++i) {
    const float before = g->track().offset();
    step();
    grown.push_back(g->track().offset() - before);
  }
  EXPECT_EQ((std::vector<float>{40, 20, 10, 5, 2.5f, 1.25f, 0, 0}), grown);
  step(30);  // the drag's moves have ended
  EXPECT_NEAR(home + g->track().offset(), g->getPositionY(), 0.01);
  EXPECT_EQ(218.75f, g->track().offset());

  // A drag that ends 9 points from where it began is a tap, however far it went.
  touches()->touchBegan(stage::Point(300, 400));
  for (int y = 420; y <= 600; y += 20) touches()->touchMoved(stage::Point(300, static_cast<float>(y)));
  touches()->touchEnded(stage::Point(300, 409));
  step();
  EXPECT_FALSE(g->isGliding());
}

TEST_F(CardViewsTest, AFlingPastTheTopRestsAtTheSnapBackAndTheIndicatorAtItsRest) {
  for (int i = 1; i <= 12; ++i) addCard(101, i);  // limit 250, height 750
  openBag(0);
  ShowCardLayer* g = grid();
  touches()->touchBegan(stage::Point(300, 200));
  touches()->touchMoved(stage::Point(300, 500));  // 300: past the limit
  touches()->touchEnded(stage::Point(300, 500));
  step(40);
  EXPECT_EQ(251, g->track().offset());
  EXPECT_EQ(900, g->getPositionY());  // content height + 150
  stage::Node* indicator = named("lightpoint");
  EXPECT_EQ(139, indicator->getPositionY());  // moved by -600 from 600, then back to its lower rest

  touches()->touchBegan(stage::Point(300, 500));
  touches()->touchMoved(stage::Point(300, 100));  // down past the bottom
  touches()->touchEnded(stage::Point(300, 100));
  step(40);
  EXPECT_EQ(0, g->track().offset());
  EXPECT_EQ(650, g->getPositionY());
  EXPECT_EQ(600, indicator->getPositionY());  // above 641: back to 600
}

// --- the replacement panel and the team exchange

TEST_F(CardViewsTest, TheMemberPanelFiltersCoversAndDarkensAboveTheBudget) {
  gm->getCardBagInit();
  const int fire16 = addTemplate(16, 1);
  putInTeam(addCard(fire16, 1));              // leader: fire, cost 16
  putInTeam(addCard(addTemplate(10, 1), 2));  // the replaced member: cost 10
  putInTeam(addCard(addTemplate(29, 1), 3));  // team total 55
  addCard(fire16, 5);
  addCard(addTemplate(15, 1), 6);
  addCard(101, 7);  // water
  gm->m_replacedTeamSlot = 1;
  openBag(5);

  EXPECT_EQ("15", text("cardteamCostNumber"));                // 60 - 55 + 10
  EXPECT_EQ(ShowCardCell::kDarkened, cellOf(5)->getShade());  // 16 outside the team
  EXPECT_EQ(ShowCardCell::kNormal, cellOf(6)->getShade());    // 15 fits
  EXPECT_EQ(ShowCardCell::kNormal, cellOf(1)->getShade());    // 16, but in the team
  const std::string shown = order(grid());
  EXPECT_EQ(std::string::npos, shown.find('7'));  // only fire cards
  for (const char* tab : {"teamAll", "teamBlue", "teamRed", "teamGreen"}) EXPECT_FALSE(reachable(tab)) << tab;
  ASSERT_EQ(3u, bag()->getTabCovers().size());  // water, wood and all
  EXPECT_EQ("button_water_disable.png", stage::inspect::imageOf(bag()->getTabCovers()[0].get()));
  EXPECT_EQ("button_all_disable.png", stage::inspect::imageOf(bag()->getTabCovers()[2].get()));
  EXPECT_TRUE(reachable("cardteamCost"));
  EXPECT_FALSE(reachable("cardbagFrame"));
  ASSERT_NE(bag()->getReplacementPreview(), nullptr);

  bag()->removeMenuSprite();  // leaving: covers and preview go, every shown cell is normal
  EXPECT_TRUE(bag()->getTabCovers().empty());
  EXPECT_EQ(nullptr, bag()->getReplacementPreview());
  EXPECT_EQ(ShowCardCell::kNormal, cellOf(5)->getShade());
}

TEST_F(CardViewsTest, TheLeaderPanelDarkensTeamCardsOfOtherElementsAndShowsTheSkillOrNone) {
  gm->getCardBagInit();
  addDozen();                                                     // leader water, 2 fire, 3 wood
  GameCard* noSkill = addCard(addTemplate(2, 0, 0, 0, 777), 13);  // water, a skill the tables lack
  gm->m_replacedTeamSlot = 0;
  openBag(4);
  EXPECT_EQ(ShowCardCell::kNormal, cellOf(1)->getShade());
  EXPECT_EQ(ShowCardCell::kDarkened, cellOf(2)->getShade());
  EXPECT_EQ(ShowCardCell::kDarkened, cellOf(3)->getShade());
  EXPECT_TRUE(reachable("cardSkill"));
  EXPECT_EQ("Storm Call Lv 1", text("cardSkill"));
  EXPECT_TRUE(reachable("teamRed"));  // the leader's panel keeps the tabs

  // A leader without a skill: the label hides; the next panel with a skill shows it again.
  gm->m_teamList.replace(0, noSkill);
  noSkill->getCardBagCell()->teamPosition = 0;
  bag()->setInfoShowState(true);
  EXPECT_FALSE(reachable("cardSkill"));
  gm->m_teamList.replace(0, card(1));
  bag()->setInfoShowState(true);
  EXPECT_TRUE(reachable("cardSkill"));
  EXPECT_EQ("Storm Call Lv 1", text("cardSkill"));
}

TEST_F(CardViewsTest, APanelForAnEmptySlotShowsNothingAndTheOkSendsNothing) {
  gm->getCardBagInit();
  addDozen();
  gm->m_replacedTeamSlot = 7;  // no team card there
  openBag(5);
  EXPECT_FALSE(reachable("cardteamCost"));
  EXPECT_TRUE(reachable("cardbagFrame"));
  EXPECT_EQ(nullptr, bag()->getReplacementPreview());
  gm->m_currentCardList.pushBack(card(6));
  transport.clear();
  popup()->setVisible(true);
  popup()->okBtnClick(nullptr);
  EXPECT_TRUE(transport.sent().empty());
  EXPECT_FALSE(popup()->isVisible());

  gm->m_replacedTeamSlot = 1;  // a team card, but no card chosen
  gm->m_currentCardList.clear();
  popup()->okBtnClick(nullptr);
  EXPECT_TRUE(transport.sent().empty());
}

TEST_F(CardViewsTest, TheTeamExchangeReplyActsOnItsEchoedIndexes) {
  struct Case {
    const char* name;
    int ret, team, replace;
    std::vector<int> teamAfter;  // bag indexes in slot order
    bool opensTeam;
  };
  const Case cases[] = {
      {"replace with a card outside", 0, 2, 6, {1, 6, 3}, true},
      {"swap two team cards", 0, 2, 3, {1, 3, 2}, true},
      {"the same card", 0, 2, 2, {1, 2, 3}, true},
      {"refused", -1, 2, 6, {1, 2, 3}, false},
      {"an index the bag lacks", 0, 2, 99, {1, 2, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stage::LogCapture log;
    resetState();
    gm->getCardBagInit();
    addDozen();
    gm->m_replacedTeamSlot = 1;
    openBag(5);
    const uint64_t before = director()->getSceneSwitchCount();
    GH::GetTeamCardExchange_res reply;
    reply.set_ret(c.ret);
    reply.set_curteamcardid(c.team);
    reply.set_curreplacecardid(c.replace);
    ghtest::deliverReply(reply);
    step();
    EXPECT_EQ(c.teamAfter, bagIndexes(gm->m_teamList));
    for (size_t slot = 0; slot < gm->m_teamList.size(); ++slot) {
      GameCard* member = gm->m_teamList.at(slot);
      EXPECT_EQ(static_cast<int>(slot), member->getTeamPosition());
      EXPECT_EQ(static_cast<int>(slot), member->getCardBagCell()->teamPosition);
      EXPECT_NE(nullptr, member->getTeamBadge());
    }
    for (int outside : {2, 6})
      if (!gm->m_teamList.contains(card(outside))) {
        EXPECT_EQ(-1, card(outside)->getCardBagCell()->teamPosition);
        EXPECT_EQ(nullptr, card(outside)->getTeamBadge());
      }
    EXPECT_EQ(c.opensTeam, director()->getSceneSwitchCount() != before);
    EXPECT_EQ(c.replace == 99, log.contains("names no bag card"));
  }
}

// --- the popup

TEST_F(CardViewsTest, ThePopupShowsTheMaterialKindOrTheMaximumLevelAndTheExperienceBar) {
  addCard(10000, 1);  // kind 1
  addCard(9001, 2);   // kind 2
  addCard(9101, 3);   // kind 3
  addCard(9201, 4);   // kind 4
  addCard(101, 5);    // kind 0, quality 0: max level 30
  addCard(addTemplate(2, 0, 2, 5), 6);
  addCard(102, 7, 3, 40);  // level 3: 99 to the next level
  addCard(101, 8, 30, 5);  // at its maximum level
  openBag(0);
  const struct {
    int bagIndex;
    const char* maxLevel;
  } kinds[] = {{1, "(Evolution material)"},
               {2, "(Strengthen material)"},
               {3, "(Skill material)"},
               {4, "(Gold card)"},
               {5, "(MAX 30)"},
               {6, "(MAX 40)"}};
  for (const auto& k : kinds) {
    popup()->showCardInfo(card(k.bagIndex));
    EXPECT_EQ(k.maxLevel, text("cardMaxLevel")) << k.bagIndex;
  }
  popup()->showCardInfo(card(7));
  EXPECT_EQ(40, stage::inspect::percentageOf(popup()->getExpBar()));  // 40 x 100 / 99
  EXPECT_EQ("59", text("typeNeedExp"));
  EXPECT_EQ("frame_exp_darkgreen1.png", stage::inspect::imageOf(popup()->getExpBar()->getSprite()));
  EXPECT_EQ("3", text("number_level"));
  EXPECT_EQ(std::to_string(card(7)->getHp()), text("number_HP"));
  popup()->showCardInfo(card(8));
  EXPECT_EQ(100, stage::inspect::percentageOf(popup()->getExpBar()));
  EXPECT_EQ("0", text("typeNeedExp"));
  EXPECT_EQ("frame_exp_pink1.png", stage::inspect::imageOf(popup()->getExpBar()->getSprite()));
  EXPECT_EQ(card(8)->getCardProperty()->name, text("card_name"));
  // One copy at a time, without its level digits.
  EXPECT_NE(nullptr, popup()->getChildByTag(CardDetailView::kCopyTag));
  EXPECT_FALSE(popup()->getCardCopy()->getLevelLabel()->isVisible());
}

TEST_F(CardViewsTest, ThePopupsSellButtonAndSkillFollowTheCard) {
  gm->getCardBagInit();
  addDozen();
  const int unknownSkill = addTemplate(2, 0, 0, 0, 777);  // a skill the tables lack
  addCard(unknownSkill, 13);
  openBag(0);
  popup()->setVisible(true);
  auto shown = [this](const char* name) { return stage::inspect::findByName(popup(), name)->isVisible(); };
  popup()->showCardInfo(card(1));  // a team card in browse mode: only the disabled sell label
  EXPECT_FALSE(stage::inspect::isReachable(stage::inspect::findByName(popup(), "button_card_sell")));
  EXPECT_TRUE(shown("button_card_sell"));
  EXPECT_FALSE(shown("sell_type"));
  EXPECT_TRUE(shown("type_sell_disable"));
  popup()->showCardInfo(card(6));  // outside the team: both labels, the button works
  EXPECT_TRUE(stage::inspect::isReachable(stage::inspect::findByName(popup(), "button_card_sell")));
  EXPECT_TRUE(shown("sell_type"));
  EXPECT_TRUE(shown("type_sell_disable"));
  EXPECT_EQ("Flame Lash Lv 1", text("cardskill"));
  popup()->showCardInfo(card(9));  // no skill
  EXPECT_EQ("", text("cardskill"));
  EXPECT_EQ("", text("skill_describtion"));
  popup()->showCardInfo(card(13));  // no skill record
  EXPECT_EQ("", text("cardskill"));
  EXPECT_EQ(-1, cellOf(13)->sortKey(6));
}

TEST_F(CardViewsTest, ReplaceInTeamViewOpensTheBagForTheSlot) {
  gm->getCardBagInit();
  addDozen();
  for (int i = 4; i <= 8; ++i) putInTeam(card(i));  // slots 3 to 7
  for (const auto& [slot, mode] : {std::pair{0, 4}, std::pair{7, 5}}) {
    gm->m_viewType = 9;
    gm->m_currentCardList.clear();
    gm->m_currentCardList.pushBack(gm->m_teamList.at(static_cast<size_t>(slot)));
    stage::LogCapture quiet;
    stage::RefPtr<CardDetailView> detail(popup() != nullptr ? popup() : CardDetailView::create());
    detail->replaceBtnClick(nullptr);
    step();
    EXPECT_EQ(mode, gm->m_viewType) << slot;
    EXPECT_EQ(slot, gm->m_replacedTeamSlot);
    EXPECT_NE(nullptr, dynamic_cast<GotoBagDetailView*>(director()->getRunningScene()));
  }
}

TEST_F(CardViewsTest, PickingCallsReachOnlyAStrengthenOrEvolutionScreen) {
  gm->getCardBagInit();
  addDozen();
  struct Case {
    int mode;
    bool picking;  // the current view is a strengthen / evolution screen
    std::vector<std::string> calls;
    int modeAfter;
  };
  const Case cases[] = {
      {3, true, {"buttonStatusChange on", "loadBaseCard"}, 3},
      {3, false, {}, 3},
      {10, true, {"cardEvolveChanged"}, 8},
      {10, false, {}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.picking ? " over the screen" : " over another view"));
    openBag(c.mode);
    stage::RefPtr<PickingScreen> screen(PickingScreen::create());
    stage::RefPtr<stage::Layer> other(stage::Layer::create());
    gm->setCurrentView(c.picking ? static_cast<stage::Layer*>(screen.get()) : other.get());
    gm->m_currentCardList.clear();
    gm->m_currentCardList.pushBack(card(6));
    popup()->setVisible(true);
    stage::LogCapture log;
    popup()->okBtnClick(nullptr);
    EXPECT_EQ(c.calls, screen->calls);
    EXPECT_EQ(!c.picking, log.contains("is no "));
    // The rest of the step runs either way.
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_FALSE(bag()->isVisible());
    EXPECT_FALSE(grid()->isTouchEnabled());
    EXPECT_EQ(c.modeAfter, gm->m_viewType);
  }

  // The bag's confirm in material picking and its return in modes 2 and 3.
  for (const bool picking : {true, false}) {
    openBag(2);
    stage::RefPtr<PickingScreen> screen(PickingScreen::create());
    stage::RefPtr<stage::Layer> other(stage::Layer::create());
    gm->setCurrentView(picking ? static_cast<stage::Layer*>(screen.get()) : other.get());
    gm->m_selectionList.clear();
    gm->m_selectionList.pushBack(card(7));
    stage::LogCapture log;
    bag()->fodderDecide(nullptr);
    EXPECT_EQ(std::vector<int>{7}, bagIndexes(gm->m_materialBackupList));
    bag()->backButton(nullptr);
    EXPECT_EQ(picking ? (std::vector<std::string>{"saveGameCardTemp", "buttonStatusChange on", "loadBaseCard",
                                                  "saveGameCardTemp"})
                      : std::vector<std::string>{},
              screen->calls);
    EXPECT_EQ(!picking, log.contains("is no strengthen screen"));
    EXPECT_EQ(std::vector<int>{7}, bagIndexes(gm->m_selectionList));
    EXPECT_FALSE(bag()->isVisible());
  }
}

}  // namespace
}  // namespace cardtest
