// The evolution screen over the shipped resources: the price, whether the evolution is possible, the
// placeholders of the materials, confirm and the evolution on stepped time.

#include <string>
#include <vector>

#include "card_work_fixture.h"
#include "cards/CardEvolve.h"
#include "cards/EvolveRules.h"
#include "engine/SceneValidator.h"
#include "proto/Glimmerhold.pb.h"

namespace cardtest {
namespace {

// Sets up an evolution in the bag: a test adds the base and its materials, opens the screen,
// confirms and then plays the server by delivering a reply. The base has bag index 20 and the
// materials start at 31, so they never collide.
class EvolveTest : public CardWorkTest {
 protected:
  void resetState() override { resetWithBag(100000); }

  // The card to evolve (bag index 20), the first of the current-card list.
  GameCard* addBase(int templateId, int level) {
    GameCard* base = addCard(templateId, 20, level);
    // The screen evolves the card in this list, so a base left from an earlier setup must go
    // first.
    gm->m_currentCardList.clear();
    gm->m_currentCardList.pushBack(base);
    return base;
  }
  // Water N evolution materials (template 10000) under the bag indexes.
  void addWaterMaterials(const std::vector<int>& bagIndexes) {
    for (int bagIndex : bagIndexes) addCard(10000, bagIndex);
  }

  CardEvolve* openEvolve() {
    {
      // The capture ends with this block, before the lookup, so it does not swallow what the test
      // logs afterwards.
      stage::LogCapture quiet;
      SceneFactory::make<GotoCardEvolveView>()->createCardEvolveScene();
      step();
    }
    return screenOfKind<CardEvolve>();
  }

  // A reply as the server sends it: newIndex is the evolved card's bag index, gold is the new
  // total and not the price, and a ret other than 0, such as -1, is a refusal.
  static GH::CardEvolve_res evolved(int newIndex, const std::vector<int>& consumed, int gold, int ret = 0) {
    GH::CardEvolve_res reply;
    reply.set_ret(ret);
    reply.set_playgold(gold);
    reply.set_cardid(newIndex);
    for (int bagIndex : consumed) reply.add_bagindex(bagIndex);
    return reply;
  }

  // The bag indexes in the order they were sent; the tests compare that order too.
  std::vector<int> sentMaterials() const {
    const GH::CardEvolve_req request = lastSent<GH::CardEvolve_req>();
    return std::vector<int>(request.bagindex().begin(), request.bagindex().end());
  }
};

TEST_F(EvolveTest, TheFileBindsTheScreensTables) {
  stage::RefPtr<CardEvolve> screen(CardEvolve::create());
  EXPECT_EQ("", stage::SceneValidator::report("cardimprove.ccbi", screen->sceneBindings()));
}

TEST_F(EvolveTest, ThePriceByQuality) {
  // The price is 5000 for each quality counted from one: quality 2 costs 3 x 5000 = 15000, quality
  // 6 costs 7 x 5000 = 35000.
  EXPECT_EQ(5000, EvolveRules::price(0));
  EXPECT_EQ(15000, EvolveRules::price(2));
  EXPECT_EQ(35000, EvolveRules::price(6));
  EXPECT_FLOAT_EQ(560, EvolveRules::placeholderX(4));
  EXPECT_FLOAT_EQ(0, EvolveRules::placeholderX(5));
  // The template is 10000 plus ten times the element plus the quality: 10000 + 20 + 4. Water is
  // element 0, hence 10000 for N and 10002 for R.
  EXPECT_EQ(10024, EvolveRules::placeholderTemplate(2, 4));

  addBase(103, 40);  // R
  openEvolve();
  EXPECT_EQ("15000", text("revolution_cost"));
}

// What keeps the evolution from being possible, one thing at a time, on a level-30 N water card that
// evolves (101) with its three N materials and 5000 gold.
TEST_F(EvolveTest, TheConfirmWorksOnlyWhenTheEvolutionIsPossible) {
  struct Row {
    std::string what;
    int templateId, level, materials, gold;
    bool possible;
    std::string price;
  };
  const Row rows[] = {
      {"everything there", 101, 30, 3, 5000, true, "5000"},
      {"a level below the maximum", 101, 29, 3, 5000, false, "5000"},
      {"an evolution-material base", 10000, 30, 3, 5000, false, "0"},
      {"no evolution target", 111, 30, 3, 5000, false, "5000"},
      {"a material missing", 101, 30, 2, 5000, false, "5000"},
      {"gold one short", 101, 30, 3, 4999, false, "5000"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Every row reuses the bag indexes 20 and 31 upward, so the bag is emptied first. The reset
    // also sets the gold to 100000, which is why the row's gold is written after it.
    resetState();
    gm->m_playerInfo.goldNum = r.gold;
    addBase(r.templateId, r.level);
    std::vector<int> materials;
    for (int i = 0; i < r.materials; ++i) materials.push_back(31 + i);
    addWaterMaterials(materials);
    CardEvolve* screen = openEvolve();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(r.possible, screen->isPossible());
    EXPECT_EQ(r.possible, reachable("buttonSure"));
    EXPECT_EQ(r.possible, reachable("type_sure"));
    EXPECT_EQ(!r.possible, reachable("type_sure_disable"));
    EXPECT_EQ(!r.possible, reachable("backgroundNews"));
    EXPECT_EQ(r.price, text("revolution_cost"));
    // Only gold or a base that is itself an evolution material turns the price red. The latter
    // shows a red 0 although 5000 gold is there; a low level, a missing target or a missing
    // material leaves the price white.
    const bool red = r.templateId == 10000 || r.gold < 5000;
    EXPECT_EQ(red ? stage::Color3B(255, 0, 0) : stage::Color3B(255, 255, 255),
              named("revolution_cost")->getColor());
    // The target depends on the template alone: 101 shows one even while the level, a material or
    // the gold is short.
    EXPECT_EQ(r.templateId == 101, screen->getTargetCard() != nullptr);
  }
}

TEST_F(EvolveTest, ThreeRequiredNMaterialsWithTwoOwnedShowThreePlaceholdersTheThirdGrey) {
  addBase(101, 30);
  addWaterMaterials({31, 32});
  CardEvolve* screen = openEvolve();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(stage::Point(125, 585), screen->getBaseCard()->getCardNode()->getPosition());
  EXPECT_EQ(stage::Point(515, 585), screen->getTargetCard()->getCardNode()->getPosition());
  EXPECT_EQ(102, screen->getTargetCard()->getCardBagCell()->cardId);
  ASSERT_EQ(3u, screen->getPlaceholders().size());
  // The places are 121 apart: 79, 200, 321. The fifth does not follow that step, since it lies at
  // 560 and not at 563.
  const float xs[] = {79, 200, 321};
  for (int k = 0; k < 3; ++k) {
    GameCard* placeholder = screen->getPlaceholders().at(static_cast<size_t>(k));
    EXPECT_EQ(10000, placeholder->getCardBagCell()->cardId);
    stage::Sprite* node = placeholder->getCardNode();
    EXPECT_EQ(CardEvolve::kPlaceholderTag + k, node->getTag());
    EXPECT_EQ(stage::Point(xs[k], 225), node->getPosition());
    EXPECT_FLOAT_EQ(0.47f, node->getScale());
    // Owned materials fill the places from the left, so with two of three it is index 2 that turns
    // grey. Node, picture and star must all carry the tint.
    const stage::Color3B expected = k == 2 ? stage::Color3B(80, 80, 80) : stage::Color3B(255, 255, 255);
    EXPECT_EQ(expected, node->getColor()) << k;
    EXPECT_EQ(expected, placeholder->getPicture()->getColor()) << k;
    EXPECT_EQ(expected, placeholder->getStar()->getColor()) << k;
  }
  EXPECT_FALSE(screen->isPossible());
}

TEST_F(EvolveTest, APlaceholderBeyondTheFifthSitsAtXZero) {
  // Holds the real record while the table slot has the substitute, so that it can be put back.
  stage::RefPtr<EvolveConfig> kept(gm->m_evolutionTable.get(0));
  auto six = stage::RefPtr<EvolveConfig>::adopt(new EvolveConfig());
  six->quality_id = 0;
  // Four N and two R make six placeholders: indexes 0 to 3 are N, 4 and 5 are R.
  six->mq_0 = 4;
  six->mq_2 = 2;
  six->mq_4 = 0;
  six->mq_6 = 0;
  gm->m_evolutionTable.set(0, six.get());
  addBase(101, 30);
  CardEvolve* screen = openEvolve();
  // Put back before the first ASSERT, because a failing one leaves the test at once and would keep
  // the substitute in the table.
  gm->m_evolutionTable.set(0, kept.get());
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(6u, screen->getPlaceholders().size());
  EXPECT_EQ(10002, screen->getPlaceholders().at(4)->getCardBagCell()->cardId);  // R after the four N
  EXPECT_FLOAT_EQ(560, screen->getPlaceholders().at(4)->getCardNode()->getPositionX());
  EXPECT_FLOAT_EQ(0, screen->getPlaceholders().at(5)->getCardNode()->getPositionX());
}

// Mended: a team card that is an evolution material is neither counted, nor sent, nor destroyed.
TEST_F(EvolveTest, TeamCardsAreNeverConsumed) {
  addBase(101, 30);
  addWaterMaterials({31, 32, 33});
  // The only team card, so it takes slot 0. Two usable materials remain of the three owned, which
  // leaves the third placeholder grey.
  putInTeam(card(32));
  CardEvolve* screen = openEvolve();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->isPossible());
  EXPECT_EQ(stage::Color3B(80, 80, 80), screen->getPlaceholders().at(2)->getCardNode()->getColor());

  addWaterMaterials({34});
  // The screen counted its materials when it opened; this call makes it count again with card 34.
  screen->cardEvolveChanged();
  ASSERT_TRUE(screen->isPossible());
  ASSERT_TRUE(tap("buttonSure"));
  ASSERT_EQ(1u, sentCount("GH.CardEvolve_req"));
  EXPECT_EQ((std::vector<int>{31, 33, 34}), sentMaterials());
  EXPECT_EQ(20, lastSent<GH::CardEvolve_req>().cardid());
  deliver(evolved(90, {31, 32, 33}, 95000));  // the server names 32: the client deletes what it chose
  // Just past the 2.5 s at which the used cards are deleted.
  advance(2.6);
  for (int gone : {31, 33, 34}) EXPECT_EQ(nullptr, card(gone)) << gone;
  ASSERT_NE(nullptr, card(32));
  EXPECT_EQ(0, card(32)->getCardBagCell()->teamPosition);
  EXPECT_EQ(card(32), gm->m_teamList.at(0));
}

TEST_F(EvolveTest, ADoubleTapSendsOnceAndARefusalLetsThePlayerConfirmAgain) {
  addBase(101, 30);
  addWaterMaterials({31, 32, 33});
  CardEvolve* screen = openEvolve();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(tap("buttonSure"));
  // The first tap has already put the button out of reach, so no second request can leave before
  // the reply.
  EXPECT_FALSE(tap("buttonSure"));
  EXPECT_EQ(1u, sentCount("GH.CardEvolve_req"));
  EXPECT_FALSE(overlayShown());  // no waiting overlay: the screen stays as it is
  // The refusal carries a gold of 1 and a list of consumed cards on purpose: neither may be
  // applied.
  deliver(evolved(90, {31, 32, 33}, 1, -1));
  // Longer than the whole 3.5 s run, so an evolution started by mistake would have shown its
  // effects.
  advance(4.0);
  EXPECT_EQ(100000, gm->m_playerInfo.goldNum);
  EXPECT_NE(nullptr, card(20));
  EXPECT_NE(nullptr, card(31));
  EXPECT_TRUE(hints().empty());
  ASSERT_TRUE(tap("buttonSure"));
  EXPECT_EQ(2u, sentCount("GH.CardEvolve_req"));
}

// A team card of slot 1 evolves: the reply at once, the burst at 0.5 s, the change at 2.5 s, the new
// base at 3.5 s.
TEST_F(EvolveTest, TheEvolutionPlaysAndTheEvolvedCardTakesTheOldCardsPlace) {
  // Card 1 fills slot 0, so that the base lands in slot 1 and the evolved card's slot is told
  // apart from a default of 0.
  addCard(26, 1, 5);
  putInTeam(card(1));
  GameCard* old = addBase(101, 30);
  putInTeam(old);
  addWaterMaterials({31, 32, 33, 34});
  // Six cards are in the bag: 1, 20 and 31 to 34. The reply below names three, so 6 - 3 = 3
  // remain.
  gm->m_playerInfo.bagUsedSize = 6;
  CardEvolve* screen = openEvolve();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(tap("buttonSure"));
  EXPECT_EQ((std::vector<int>{31, 32, 33}), sentMaterials());

  // Names 99 in place of 33: the gold and the bag size follow the reply, while the deletion at 2.5
  // s follows the materials that were sent.
  deliver(evolved(90, {31, 32, 99}, 95000));
  EXPECT_EQ(95000, gm->m_playerInfo.goldNum);
  EXPECT_EQ(3, gm->m_playerInfo.bagUsedSize);  // lowered by the reply's list, whatever it names
  EXPECT_EQ(90, screen->getNewBagIndex());
  EXPECT_FALSE(reachable("typeAfterImprove"));
  EXPECT_FALSE(reachable("blackCard"));
  // The target waits unseen at the centre, where the base arrives by 0.5 s; it becomes visible
  // only with the change.
  EXPECT_FALSE(screen->getTargetCard()->getCardNode()->isVisible());
  EXPECT_EQ(stage::Point(320, 600), screen->getTargetCard()->getCardNode()->getPosition());
  EXPECT_TRUE(screen->isTouchEnabled());
  // A true result means only that something took the touch. The bag staying hidden proves that it
  // was not the button.
  ASSERT_TRUE(tap("gotoCardBag"));  // the screen takes every touch while it plays
  EXPECT_FALSE(bag()->isVisible());
  step();
  EXPECT_TRUE(showsImage("sfx_card_glow.png"));

  advance(0.5);
  EXPECT_EQ(stage::Point(320, 600), screen->getBaseCard()->getCardNode()->getPosition());
  EXPECT_TRUE(showsImage("sfx_evolve_burst.png"));
  EXPECT_FALSE(showsImage("sfx_card_glow.png"));
  // The old card must outlive the burst, as the screen still shows it until the change.
  EXPECT_NE(nullptr, card(20));

  // Brings the total to 2.5 s. The cards are swapped in one go: the old base and its materials
  // leave, the new card takes over slot, badge and current-card list, and touches are released.
  advance(2.0);
  EXPECT_FALSE(screen->isTouchEnabled());
  EXPECT_EQ(nullptr, card(20));
  for (int gone : {31, 32, 33}) {
    EXPECT_EQ(nullptr, card(gone)) << gone;
    // The deleted cards must also leave the manager's own list of evolution materials, or it would
    // go on offering them.
    for (GameCard* listed : *gm->evolutionMaterials(0)) EXPECT_NE(gone, listed->getCardBagCell()->bagIndex);
  }
  EXPECT_NE(nullptr, card(34));
  GameCard* fresh = card(90);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(102, fresh->getCardBagCell()->cardId);
  EXPECT_EQ(1, fresh->getCardBagCell()->teamPosition);
  EXPECT_EQ(fresh, gm->m_teamList.at(1));
  ASSERT_NE(fresh->getTeamBadge(), nullptr);
  EXPECT_EQ("InTeam.png", stage::inspect::imageOf(fresh->getTeamBadge()));
  EXPECT_EQ(std::vector<int>{90}, bagIndexes(gm->m_currentCardList));
  EXPECT_NE(nullptr, fresh->getGridCell());
  EXPECT_TRUE(screen->getTargetCard()->getCardNode()->isVisible());
  EXPECT_EQ(CardEvolve::kBaseTag, screen->getTargetCard()->getCardNode()->getTag());

  // At 3.5 s the evolved card is the base of the next evolution, 102 to 103, and the index -1 says
  // that no new card is pending.
  advance(1.0);
  ASSERT_NE(screen->getBaseCard(), nullptr);
  EXPECT_EQ(90, screen->getBaseCard()->getCardBagCell()->bagIndex);
  EXPECT_EQ(102, screen->getBaseCard()->getCardBagCell()->cardId);
  ASSERT_NE(screen->getTargetCard(), nullptr);
  EXPECT_EQ(103, screen->getTargetCard()->getCardBagCell()->cardId);
  EXPECT_EQ(-1, screen->getNewBagIndex());
}

TEST_F(EvolveTest, TheTargetOpensInTheCardDetailAndAnotherCardIsPickedInTheBag) {
  addBase(101, 30);
  CardEvolve* screen = openEvolve();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(tap("cardView"));
  ASSERT_TRUE(popup()->isVisible());
  // The target is no bag card, yet the popup can show it from its own copy.
  EXPECT_EQ(102, popup()->getCardCopy()->getCardBagCell()->cardId);
  ASSERT_TRUE(tap("button_cancel_middle"));
  ASSERT_TRUE(tap("gotoCardBag"));
  EXPECT_TRUE(bag()->isVisible());
  EXPECT_EQ(10, gm->m_viewType);
  // Going to the bag keeps the current base in the backup list while another card is picked.
  EXPECT_EQ(std::vector<int>{20}, bagIndexes(gm->m_materialBackupList));
}

}  // namespace
}  // namespace cardtest
