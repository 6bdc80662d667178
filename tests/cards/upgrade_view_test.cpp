// The strengthen screen and its preview over the shipped resources: the cost and the slots, picking
// materials in the bag, the preview's numbers, the confirmation frame, and the result on stepped time.

#include <string>
#include <vector>

#include "card_work_fixture.h"
#include "cards/CardSell.h"
#include "cards/CardUpgrade.h"
#include "cards/CardUpgradePreview.h"
#include "cards/UpgradeRules.h"
#include "engine/Director.h"
#include "engine/SceneValidator.h"
#include "engine/Scheduler.h"
#include "home/PlayerInforScreen.h"
#include "proto/Glimmerhold.pb.h"

namespace cardtest {
namespace {

using State = CardUpgradePreview::ResultState;

class UpgradeTest : public CardWorkTest {
 protected:
  void resetState() override { resetWithBag(100000); }

  CardUpgrade* openUpgrade() {
    {
      stage::LogCapture quiet;
      EXPECT_TRUE(ScreenLinks::openScene(ScreenLinks::kCardUpgradeScene));
      step();
    }
    return screenOfKind<CardUpgrade>();
  }
  CardUpgradePreview* preview() const {
    CardUpgrade* s = screenOfKind<CardUpgrade>();
    return s != nullptr ? s->getPreview() : nullptr;
  }

  // The cards picked in the bag and confirmed there (what the bag's confirm hands the screen).
  void pick(const std::vector<int>& bagIndexes) {
    gm->m_selectionList.clear();
    for (int bagIndex : bagIndexes) gm->m_selectionList.pushBack(card(bagIndex));
    screenOfKind<CardUpgrade>()->saveGameCardTemp();
  }

  // The screen's confirm, then the frame's: the request goes out.
  void confirm() {
    stage::LogCapture quiet;
    ASSERT_TRUE(tap("buttonSure"));
    ASSERT_NE(screenOfKind<CardUpgrade>()->getChildByTag(CardUpgrade::kFrameTag), nullptr);
    ASSERT_TRUE(tap("sellBtnOnClick"));
  }

  static GH::CardStrength_res strengthened(int bagIndex, int level, int exp, int skillLevel, int gold,
                                           int ret = 0) {
    GH::CardStrength_res reply;
    reply.set_cardindex(bagIndex);
    reply.set_cardlv(level);
    reply.set_exp(exp);
    reply.set_skill_lv(skillLevel);
    reply.set_playgold(gold);
    reply.set_ret(ret);
    return reply;
  }

  bool menuMainEnabled() const {
    auto* frame = dynamic_cast<PlayerFrameLink*>(gm->getPlayerInfoView());
    return frame != nullptr && frame->getMenuMain() != nullptr && frame->getMenuMain()->isEnabled();
  }
  // Reachable, and its menu takes touches.
  bool usable(const std::string& name) const {
    stage::Node* node = named(name);
    auto* menu = node != nullptr ? dynamic_cast<stage::Menu*>(node->getParent()) : nullptr;
    return reachable(name) && menu != nullptr && menu->isEnabled();
  }
  std::vector<std::string> shownHints() const {
    return reachableOf(
        stage::Director::getInstance()->getRunningScene(),
        {"selectCardHint01", "selectCardHint02", "selectCardHint03", "selectCardHint04", "selectCardHint05"});
  }
  // A base of the test's own: fire, quality 0 (maximum level 30), skill 1, in the bag as bag index 50.
  GameCard* addBase(int level, int exp, int skillId = 1) {
    GameCard* base = addCard(addTemplate(2, 1, 0, 0, skillId), 50, level, exp);
    gm->m_currentCardList.clear();
    gm->m_currentCardList.pushBack(base);
    return base;
  }
};

TEST_F(UpgradeTest, TheFilesBindTheScreensTables) {
  stage::RefPtr<CardUpgrade> screen(CardUpgrade::create());
  EXPECT_EQ("", stage::SceneValidator::report("cardrevolution.ccbi", screen->sceneBindings()));
  stage::RefPtr<CardUpgradePreview> shown(CardUpgradePreview::create());
  EXPECT_EQ("", stage::SceneValidator::report("cardviewRevolution.ccbi", shown->sceneBindings()));
}

TEST_F(UpgradeTest, AnEmptyCurrentCardListStrengthensTheLeader) {
  addDozen();
  CardUpgrade* screen = openUpgrade();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(1u, gm->m_currentCardList.size());
  EXPECT_EQ(card(1), gm->m_currentCardList.front());
  GameCard* base = screen->getPreview()->getBaseCard();
  ASSERT_NE(base, nullptr);
  EXPECT_NE(base, card(1));  // the preview's own copy
  EXPECT_EQ(1, base->getCardBagCell()->bagIndex);
  EXPECT_EQ(0, base->getCardBagCell()->teamPosition);
  EXPECT_EQ(screen->getPreview(), base->getCardNode()->getParent());
  EXPECT_EQ(CardUpgradePreview::kBaseCardTag, base->getCardNode()->getTag());
  EXPECT_EQ("Stormcaller Vessa", text("card_name"));
  EXPECT_EQ("5", text("number_level"));
  // Level 5 of quality 2: 5 x 3 x 100 + 1000.
  EXPECT_EQ(2500, screen->getUpgradeCost());
  EXPECT_EQ("2500", text("revolution_cost"));
  EXPECT_EQ(std::to_string(UpgradeRules::levelExp(5) - 40), text("typeNeedExp"));
}

TEST_F(UpgradeTest, GoldEqualToTheCostWorksAndOneLessHidesTheSlots) {
  struct Row {
    int gold;
    bool enough;
  };
  for (const Row& r : {Row{2500, true}, Row{2499, false}}) {
    SCOPED_TRACE(r.gold);
    resetState();
    addDozen();
    gm->m_playerInfo.goldNum = r.gold;
    CardUpgrade* screen = openUpgrade();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(r.enough, screen->isGoldEnough());
    EXPECT_EQ(r.enough, reachable("selectCardHint01"));
    EXPECT_EQ(!r.enough, reachable("backgroundNews"));
    EXPECT_EQ(r.enough, screen->isTouchEnabled());
    EXPECT_EQ(r.enough ? stage::Color3B(255, 255, 255) : stage::Color3B(255, 0, 0),
              named("revolution_cost")->getColor());
  }
}

TEST_F(UpgradeTest, TheSlotsShowTheMaterialsAndTheNextFreeSlot) {
  addDozen();
  CardUpgrade* screen = openUpgrade();
  ASSERT_NE(screen, nullptr);
  const std::vector<std::string> all = {"selectCardHint01", "selectCardHint02", "selectCardHint03",
                                        "selectCardHint04", "selectCardHint05"};
  const std::vector<int> materials = {4, 5, 6, 7, 8, 9};
  for (int n = 0; n <= 6; ++n) {
    SCOPED_TRACE(std::to_string(n) + " materials");
    pick(std::vector<int>(materials.begin(), materials.begin() + n));
    const int placed = std::min(n, 5);
    EXPECT_EQ(placed, screen->getPlacedCount());
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + std::min(placed + 1, 5)), shownHints());
    for (int i = 0; i < 6; ++i) {
      stage::Node* view = screen->getChildByTag(CardUpgrade::materialTag(i));
      EXPECT_EQ(i < placed, view != nullptr) << i;
      if (view == nullptr) continue;
      EXPECT_EQ(CardUpgrade::kMaterialZ, view->getZOrder());
      EXPECT_FLOAT_EQ(CardUpgrade::kMaterialScale, view->getScale());
      EXPECT_EQ(named(all[static_cast<size_t>(i)])->getPosition(), view->getPosition());
    }
    EXPECT_EQ(n > 0, reachable("buttonSure"));
    EXPECT_EQ(n > 0, reachable("type_sure"));
    EXPECT_EQ(n == 0, reachable("type_sure_disable"));
  }
}

TEST_F(UpgradeTest, ASlotTapOpensTheBagForMaterialsAndItsConfirmFillsTheSlots) {
  addDozen();
  CardUpgrade* screen = openUpgrade();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(tap("selectCardHint01"));
  EXPECT_TRUE(bag()->isVisible());
  EXPECT_TRUE(gm->getBlackLayerView()->isVisible());
  EXPECT_EQ(2, gm->m_viewType);
  ASSERT_TRUE(stage::inspect::tapNode(cellOf(5)));
  ASSERT_TRUE(stage::inspect::tapNode(cellOf(6)));
  EXPECT_EQ((std::vector<int>{5, 6}), bagIndexes(gm->m_selectionList));
  ASSERT_TRUE(stage::inspect::tapNode(stage::inspect::findByName(bag(), "buttonSure")));
  step();
  EXPECT_FALSE(bag()->isVisible());
  EXPECT_EQ(2, screen->getPlacedCount());
  EXPECT_TRUE(reachable("buttonSure"));
  EXPECT_TRUE(usable("buttonCancel"));
  // Two level-5 cards on the water R base of level 5: a water N+ (132 x 1.5) and a fire N (122).
  EXPECT_EQ("+320", text("getExp"));
}

TEST_F(UpgradeTest, AHiddenSlotOrTheCourseTakesNoTap) {
  addDozen();
  CardUpgrade* screen = openUpgrade();
  ASSERT_NE(screen, nullptr);
  {
    stage::LogCapture log;
    tapAt(named("selectCardHint03")->getPosition());  // hidden
    EXPECT_TRUE(log.contains("no action click"));
  }
  EXPECT_FALSE(bag()->isVisible());
  gm->m_courseFlag = 2;  // only 1 lets the slots open the bag
  tapAt(named("selectCardHint01")->getPosition());
  EXPECT_FALSE(bag()->isVisible());
}

TEST_F(UpgradeTest, TheCourseTurnsOnlyTheNavigationOff) {
  addDozen();
  gm->m_courseFlag = 0;
  openUpgrade();
  EXPECT_FALSE(usable("returnToCardTeam"));
  EXPECT_FALSE(usable("cardImprove"));
  EXPECT_FALSE(usable("gotoCardBag"));
  EXPECT_TRUE(reachable("selectCardHint01"));
}

TEST_F(UpgradeTest, CancelClearsTheSlotsTheBadgesTheSelectionAndTheBackup) {
  addDozen();
  CardUpgrade* screen = openUpgrade();
  ASSERT_NE(screen, nullptr);
  gm->m_viewType = 2;
  cellOf(4)->addNumber(0);
  cellOf(5)->addNumber(1);
  gm->m_materialBackupList.pushBack(card(4));
  screen->saveGameCardTemp();
  ASSERT_EQ(2, screen->getPlacedCount());
  ASSERT_FALSE(text("getExp").empty());
  ASSERT_TRUE(tap("buttonCancel"));
  EXPECT_EQ(0, screen->getPlacedCount());
  EXPECT_TRUE(screen->getMaterialCardArray().empty());
  EXPECT_TRUE(gm->m_selectionList.empty());
  EXPECT_TRUE(gm->m_materialBackupList.empty());
  EXPECT_EQ(nullptr, card(4)->getCardNode()->getChildByTag(ShowCardCell::kBadgeTag));
  EXPECT_EQ(std::vector<std::string>{"selectCardHint01"}, shownHints());
  EXPECT_EQ("", text("getExp"));
  EXPECT_EQ(0, screen->getPreview()->getPreviewGain());
}

TEST_F(UpgradeTest, ThePreviewShowsWhatTheMaterialsWouldGive) {
  // Level 1 of 30, no experience; one R strengthen material of another element gives 1000: the walk
  // stops at level 9.
  addBase(1, 0);
  const int strengthenR = addTemplate(4, 2, 2, 2, -1);
  addCard(strengthenR, 60);
  CardUpgrade* screen = openUpgrade();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ("", text("nextLevel"));
  EXPECT_FALSE(reachable("icon_triangle_light1"));
  pick({60});
  EXPECT_EQ("+1000", text("getExp"));
  EXPECT_EQ("9", text("nextLevel"));
  GameCard* next = screen->getPreview()->getPreviewCard();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(9, next->getCardBagCell()->level);
  EXPECT_EQ(std::to_string(next->getHp()), text("nextHP"));
  EXPECT_TRUE(reachable("icon_triangle_light4"));
  EXPECT_FALSE(reachable("skillUpNumber"));

  // Four skill materials of qualities 0, 2, 4, 6: 50 %.
  std::vector<int> skillMaterials;
  for (int quality : {0, 2, 4, 6}) {
    const int id = addTemplate(2, 2, quality, 3, -1);
    addCard(id, 70 + quality);
    skillMaterials.push_back(70 + quality);
  }
  pick(skillMaterials);
  EXPECT_EQ("50%", text("skillUpNumber"));
  EXPECT_TRUE(reachable("skillUpRate_text"));

  // An ordinary card of the base's skill class adds 2; one whose skill the table lacks adds nothing.
  const int sameClass = addTemplate(2, 2, 0, 0, 1);
  const int unknownSkill = addTemplate(2, 2, 0, 0, 777);
  {
    stage::LogCapture quiet;
    addCard(sameClass, 80);
    addCard(unknownSkill, 81);
  }
  pick({80, 81});
  EXPECT_EQ("2%", text("skillUpNumber"));
  pick({81});
  EXPECT_FALSE(reachable("skillUpNumber"));
}

TEST_F(UpgradeTest, ABaseAtItsMaximumPreviewsOnlyTheSkillUpChance) {
  addBase(30, 0);
  const int sameClass = addTemplate(2, 2, 0, 0, 1);  // an ordinary card of the same skill
  addCard(sameClass, 61);
  CardUpgrade* screen = openUpgrade();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ("(MAX)", text("nextLevel"));
  EXPECT_EQ("(MAX)", text("nextDefense"));
  EXPECT_EQ("", text("typeNeedExp"));
  EXPECT_TRUE(screen->acceptsMaterials());
  EXPECT_TRUE(reachable("selectCardHint01"));
  EXPECT_FALSE(screen->getPreview()->getExpBar()->isVisible());
  pick({61});
  EXPECT_EQ("(MAX)", text("nextLevel"));
  EXPECT_EQ("", text("getExp"));
  EXPECT_EQ("2%", text("skillUpNumber"));
  EXPECT_FALSE(reachable("icon_triangle_light1"));
}

TEST_F(UpgradeTest, AMaterialBaseTakesNoMaterials) {
  addDozen();
  gm->m_currentCardList.pushBack(card(11));  // 9001, a strengthen material
  CardUpgrade* screen = openUpgrade();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->acceptsMaterials());
  EXPECT_TRUE(shownHints().empty());
}

TEST_F(UpgradeTest, ConfirmOpensTheFrameWithTheMaterialsAndItsCancelGivesTheMenusBack) {
  addDozen();
  CardUpgrade* screen = openUpgrade();
  ASSERT_NE(screen, nullptr);
  gm->m_viewType = 2;
  pick({4, 5});
  ASSERT_TRUE(tap("buttonSure"));
  auto* frame = dynamic_cast<CardSell*>(screen->getChildByTag(CardUpgrade::kFrameTag));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(CardUpgrade::kFrameZ, frame->getZOrder());
  EXPECT_EQ(2, frame->getOpeningMode());
  EXPECT_EQ(2u, frame->getCopies().size());
  EXPECT_FALSE(reachable("sellGold"));  // no price for strengthening
  EXPECT_TRUE(reachable("upgradeConfirmLabel"));
  EXPECT_FALSE(screen->getChildByTag(CardUpgrade::kFrameTag) == nullptr);
  EXPECT_EQ(State::Confirming, screen->getPreview()->getResultState());
  EXPECT_FALSE(usable("buttonCancel"));  // revolutionMenu off
  EXPECT_FALSE(usable("gotoCardBag"));   // the base-change menu off
  ASSERT_TRUE(tap("sellCancelBtnOnClick"));
  step();
  EXPECT_EQ(nullptr, screen->getChildByTag(CardUpgrade::kFrameTag));
  EXPECT_TRUE(usable("buttonCancel"));
  EXPECT_TRUE(usable("gotoCardBag"));
  EXPECT_EQ(State::Idle, screen->getPreview()->getResultState());
  EXPECT_EQ(2, gm->m_viewType);
  EXPECT_EQ(0u, sentCount("GH.CardStrength_req"));

  // Confirmed: the request names the materials in order and the base; the frame stays until the reply.
  ASSERT_TRUE(tap("buttonSure"));
  ASSERT_TRUE(tap("sellBtnOnClick"));
  ASSERT_EQ(1u, sentCount("GH.CardStrength_req"));
  const GH::CardStrength_req request = lastSent<GH::CardStrength_req>();
  EXPECT_EQ(ghtest::kPlayerUid, request.uid());
  EXPECT_EQ(1, request.cardid());
  EXPECT_EQ((std::vector<int>{4, 5}), std::vector<int>(request.bagindex().begin(), request.bagindex().end()));
  EXPECT_TRUE(overlayShown());
  EXPECT_NE(nullptr, screen->getChildByTag(CardUpgrade::kFrameTag));
}

TEST_F(UpgradeTest, ARefusedReplyIsOnlyLoggedAndTheMenusStayOff) {
  addDozen();
  CardUpgrade* screen = openUpgrade();
  gm->m_viewType = 2;
  pick({4});
  confirm();
  {
    stage::LogCapture log;
    deliver(strengthened(1, 9, 0, 1, 10, -1));
    EXPECT_TRUE(log.contains("Error ..................upgradeRes->ret() < 0"));
  }
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(nullptr, screen->getChildByTag(CardUpgrade::kFrameTag));
  EXPECT_EQ(5, card(1)->getCardBagCell()->level);
  EXPECT_NE(nullptr, card(4));
  EXPECT_FALSE(screen->getReturnMenu()->isEnabled());
  EXPECT_FALSE(usable("buttonCancel"));
  EXPECT_FALSE(usable("gotoCardBag"));
  EXPECT_TRUE(menuMainEnabled());
}

// One material of 100 on a level-1 base (need 90): a level-up step, then the final step with 10.
TEST_F(UpgradeTest, TheResultStepsUpALevelThenFinishes) {
  GameCard* stored = addBase(1, 0);
  addCard(10010, 61);  // a fire evolution material: 100 x 1.5
  addCard(201, 62);    // not picked
  CardUpgrade* screen = openUpgrade();
  CardUpgradePreview* p = screen->getPreview();
  gm->m_viewType = 2;
  gm->m_playerInfo.goldNum = 5000;
  gm->m_playerInfo.bagUsedSize = 9;
  pick({61});
  EXPECT_EQ("+150", text("getExp"));
  EXPECT_EQ("2", text("nextLevel"));
  EXPECT_EQ("90", text("typeNeedExp"));
  confirm();
  deliver(strengthened(50, 2, 60, 2, 3900));

  // The reply: the bag card takes the server's numbers at once, the material leaves the bag, the
  // frame's main menu is off until the end.
  EXPECT_EQ(State::Reply, p->getResultState());
  EXPECT_EQ(2, stored->getCardBagCell()->level);
  EXPECT_EQ(60, stored->getCardBagCell()->exp);
  EXPECT_EQ(2, stored->getCardBagCell()->skillLevel);
  EXPECT_EQ("2", stage::inspect::textOf(stored->getSkillLevelLabel()));
  EXPECT_EQ(nullptr, card(61));
  EXPECT_EQ(3900, gm->m_playerInfo.goldNum);
  EXPECT_EQ(static_cast<int>(gm->m_bagCardList.size()), gm->m_playerInfo.bagUsedSize);
  EXPECT_FALSE(menuMainEnabled());
  EXPECT_FALSE(screen->getReturnMenu()->isEnabled());
  EXPECT_FALSE(screen->isTouchEnabled());
  EXPECT_TRUE(shownHints().empty());
  step();
  EXPECT_TRUE(showsImage("sfx_card_glow.png"));

  // The material view flies in over 0.3 s; the level-up step starts: the shown base walks from level 1.
  advance(0.32);
  EXPECT_EQ(State::Steps, p->getResultState());
  EXPECT_EQ(2, p->getBaseCard()->getCardBagCell()->level);
  const std::vector<stage::TimerInfo> timers = stage::inspect::timersOf(p);
  ASSERT_EQ(1u, timers.size());
  EXPECT_FLOAT_EQ(0.02f, timers[0].interval);
  // 17 ticks of the ticker (need 90 and gain 90 by seventeenths), then the labels' step values and no
  // timer left, the preview's pump included.
  advance(0.2);
  const float need = std::stof(text("typeNeedExp"));
  EXPECT_LT(need, 90);
  EXPECT_GT(need, 0);
  advance(0.2);
  EXPECT_EQ("60", text("getExp"));
  EXPECT_EQ("0", text("typeNeedExp"));
  EXPECT_TRUE(stage::inspect::timersOf(p).empty());
  EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(p));
  EXPECT_FALSE(menuMainEnabled());

  // At 1.0 s the bar is full: the level-up sign, the numbers of level 2, the final step with 60 of 94.
  advance(0.62);
  EXPECT_EQ("2", text("number_level"));
  const int levelNeed = std::stoi(text("typeNeedExp"));  // 94 of level 2, counting down
  EXPECT_LE(levelNeed, UpgradeRules::levelExp(2));
  EXPECT_GT(levelNeed, 94 - 60);
  advance(0.4);
  EXPECT_EQ("0", text("getExp"));
  EXPECT_EQ(std::to_string(94 - 60), text("typeNeedExp"));
  EXPECT_EQ("Splash Lv2", text("cardskill"));  // the skill-up sign

  // The end: menus, slots and the cost of level 2 back; the bar keeps its last value.
  advance(0.45);
  EXPECT_EQ(State::End, p->getResultState());
  EXPECT_TRUE(menuMainEnabled());
  EXPECT_TRUE(screen->getReturnMenu()->isEnabled());
  EXPECT_TRUE(screen->isTouchEnabled());
  EXPECT_EQ(std::vector<std::string>{"selectCardHint01"}, shownHints());
  EXPECT_EQ(UpgradeRules::cost(2, 0), screen->getUpgradeCost());
  EXPECT_NEAR(60.0 * 100 / 94, p->getExpBar()->getPercentage(), 0.01);
  EXPECT_EQ("", text("nextLevel"));
  EXPECT_FALSE(showsImage("sfx_card_glow.png"));
}

// A need below 17 counts down one by one; a need of 0 does not count at all; both steps end.
TEST_F(UpgradeTest, ASmallNeedCountsDownOneByOneAndANeedOfNothingDoesNotCount) {
  struct Row {
    int exp;
    int need;
  };
  for (const Row& r : {Row{80, 10}, Row{90, 0}}) {
    SCOPED_TRACE("need " + std::to_string(r.need));
    resetState();
    addBase(1, r.exp);
    addCard(9001, 61);  // an N strengthen material of another element: 500
    CardUpgrade* screen = openUpgrade();
    gm->m_viewType = 2;
    pick({61});
    EXPECT_EQ(std::to_string(r.need), text("typeNeedExp"));
    confirm();
    deliver(strengthened(50, 5, 0, 1, 100));
    // Frame by frame (a frame is shorter than a tick): every value the need label shows.
    std::vector<int> needs;
    for (int frame = 0; frame < 60; ++frame) {
      step();
      needs.push_back(std::stoi(text("typeNeedExp")));
    }
    for (size_t i = 1; i < needs.size(); ++i)
      EXPECT_LE(needs[i], needs[i - 1]) << ::testing::PrintToString(needs);
    for (size_t i = 1; i < needs.size(); ++i)
      EXPECT_LE(needs[i - 1] - needs[i], 1) << ::testing::PrintToString(needs);
    EXPECT_EQ(r.need, needs.front());
    EXPECT_EQ(0, needs.back());
    advance(8.0);  // five level-up steps of a second and the final one
    EXPECT_EQ(State::End, screen->getPreview()->getResultState());
    EXPECT_TRUE(menuMainEnabled());
  }
}

// Mended: the result always ends. Without material views the first step starts at once (and without
// effect 34 nothing is missed); a base above its maximum level counts as at its maximum.
TEST_F(UpgradeTest, AResultWithoutMaterialViewsOrAboveTheMaximumEndsToo) {
  struct Row {
    std::string what;
    int level;
  };
  for (const Row& r : {Row{"no material view, no effect", 1}, Row{"above the maximum", 33}}) {
    SCOPED_TRACE(r.what);
    resetState();
    addBase(r.level, 0);
    addCard(201, 61);
    CardUpgrade* screen = openUpgrade();
    CardUpgradePreview* p = screen->getPreview();
    gm->m_viewType = 2;
    pick({61});
    stage::RefPtr<AnimationElementModel> glow(gm->m_animationTable.get(34));
    if (r.level == 1) {
      screen->initMaterialCard();  // the views gone before the reply
      gm->m_animationTable.erase(34);
    }
    stage::LogCapture quiet;
    p->setConfirming(true);
    p->confirmUpgrade();
    deliver(strengthened(50, r.level, 0, 1, 100));
    advance(3.0);
    gm->m_animationTable.set(34, glow.get());
    EXPECT_EQ(State::End, p->getResultState());
    EXPECT_TRUE(menuMainEnabled());
    EXPECT_TRUE(screen->getReturnMenu()->isEnabled());
  }
}

// Mended: a reply naming a card the bag lacks updates nothing in the bag, and the result still plays.
TEST_F(UpgradeTest, AReplyForACardTheBagLacksStillPlays) {
  addBase(1, 0);
  addCard(201, 61);
  CardUpgrade* screen = openUpgrade();
  gm->m_viewType = 2;
  pick({61});
  confirm();
  {
    stage::LogCapture log;
    deliver(strengthened(777, 9, 0, 1, 100));
    EXPECT_TRUE(log.contains("bag index 777 names no card of the bag"));
  }
  EXPECT_EQ(1, card(50)->getCardBagCell()->level);
  advance(4.0);
  EXPECT_EQ(State::End, screen->getPreview()->getResultState());
}

TEST_F(UpgradeTest, AtTheMaximumTheResultEndsAtOnceWithTheEvolutionSign) {
  // 101 evolves (into 102); a level-30 N card at its maximum: the bar is skipped.
  addDozen();
  GameCard* atMaximum = addCard(101, 40, 30);
  gm->m_currentCardList.pushBack(atMaximum);
  CardUpgrade* screen = openUpgrade();
  gm->m_viewType = 2;
  pick({7});
  confirm();
  deliver(strengthened(40, 30, 0, 1, 100));
  advance(0.32);
  EXPECT_EQ(State::End, screen->getPreview()->getResultState());
  EXPECT_EQ(0, atMaximum->getEvolutionFlag());
  EXPECT_EQ(0, screen->getPreview()->getBaseCard()->getEvolutionFlag());
  bool sign = false;
  walk(screen->getPreview(), [&sign](stage::Node* node) {
    sign = sign || stage::inspect::imageOf(node) == "icon_readyforrevolution.png";
  });
  EXPECT_TRUE(sign);
}

}  // namespace
}  // namespace cardtest
