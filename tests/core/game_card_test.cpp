// The card entity: stats in single precision, the evolution sign, the layout, the stone cover.

#include <gtest/gtest.h>

#include <limits>

#include "core_state_fixture.h"
#include "engine/Probe.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

namespace coretest {
namespace {

using stage::RefPtr;

// Pins down a single card built from a template and a bag cell: its computed numbers, the child
// nodes it hangs on its card node, and how these change on later calls. Each test registers its
// own template, sets its fields and then has the fixture's makeCard build the card. Results are
// read back through the card's getters or by looking up children of the card node by tag. The
// cards never enter the bag, so the tests depend on the shared game state only for its tables.
class GameCardTest : public GameStateTest {};

// A stat is the base times ((level - 1) * growth + 1), cut to an int: 250 at growth 0.05 and level
// 2 gives 250 * 1.05 = 262.5, so 262.
TEST_F(GameCardTest, StatsAreSinglePrecisionAndTruncated) {
  struct Case {
    int hp;
    float growth;
    int level;
    int expectedHp;
    int expectedLevelExp;
  };
  const Case cases[] = {
      {250, 0.05f, 1, 250, 90},  {250, 0.05f, 2, 262, 94},
      {250, 0.05f, 3, 275, 99},  {250, 0.05f, 10, 362, 162},  // 362.5 truncated
      {100, 0.01f, 6, 104, 120},  // 104.99999 in single precision; double precision gives 105
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("hp " + std::to_string(c.hp) + " level " + std::to_string(c.level));
    // Each row gets a fresh template, whose fields are set before the card is made. Attack and
    // armor take the same base and growth as hp, so one expected number serves all three.
    CardsProperties* t = addTemplate(2, 0, 0);
    t->hp = c.hp;
    t->growth_hp = c.growth;
    t->attack = c.hp;
    t->growth_attack = c.growth;
    t->armor = c.hp;
    t->growth_armor = c.growth;
    t->cost = 7;
    RefPtr<GameCard> card = makeCard(t->id, 1, c.level);
    EXPECT_EQ(card->getHp(), c.expectedHp);
    EXPECT_EQ(card->getAttack(), c.expectedHp);
    EXPECT_EQ(card->getArmor(), c.expectedHp);
    EXPECT_EQ(card->getCost(), 7);
    EXPECT_EQ(card->getLevelExp(), c.expectedLevelExp);
    EXPECT_EQ(card->getLevelLabel()->getString(), std::to_string(c.level));
  }
  // The last case really does differ in double precision.
  EXPECT_EQ(static_cast<int>(100 * ((6 - 1) * 0.01 + 1)), 105);
}

// A level from the server far outside the game's: the stats and the level experience stand at the
// ends of the int range (no overflow; the sanitizer build checks the arithmetic).
TEST_F(GameCardTest, ALevelFarOutsideTheGamesGivesClampedNumbers) {
  const int kMax = std::numeric_limits<int>::max();
  const int kMin = std::numeric_limits<int>::min();
  struct Case {
    int level;
    int expectedHp;
    int expectedLevelExp;
  };
  // At the top level the product is about 250 * 0.05 * 2147483647, some 27 billion, far above the
  // int range. At the bottom level even level - 1 leaves that range. Stats follow the sign of the
  // level, while level experience is expected at the maximum for both ends.
  for (const Case& c : {Case{kMax, kMax, kMax}, Case{kMin, kMin, kMax}}) {
    SCOPED_TRACE(c.level);
    CardsProperties* t = addTemplate(2, 0, 0);
    t->hp = t->attack = t->armor = 250;
    t->growth_hp = t->growth_attack = t->growth_armor = 0.05f;
    RefPtr<GameCard> card = makeCard(t->id, 1, c.level);
    EXPECT_EQ(card->getHp(), c.expectedHp);
    EXPECT_EQ(card->getAttack(), c.expectedHp);
    EXPECT_EQ(card->getLevelExp(), c.expectedLevelExp);
  }
}

// The sign needs all three conditions at once: a preview template, the top level and isMaterial 0.
// Each other row breaks at least one of them.
TEST_F(GameCardTest, EvolutionSignTruthTable) {
  struct Case {
    bool evolves;  // preview_id set
    bool atMax;    // level = the quality's max_level (40 for quality 2)
    int isMaterial;
    bool shown;
  };
  const Case cases[] = {
      {true, true, 0, true},  {false, true, 0, false}, {true, false, 0, false}, {false, false, 0, false},
      {true, true, 1, false}, {true, true, 2, false},  {true, true, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("evolves ") + (c.evolves ? "yes" : "no") + ", at max " +
                 (c.atMax ? "yes" : "no") + ", material " + std::to_string(c.isMaterial));
    CardsProperties* t = addTemplate(2, 1, c.isMaterial, c.evolves ? 103 : -1);
    // Level 39 is one short of the limit, so the row catches a comparison that is off by one.
    RefPtr<GameCard> card = makeCard(t->id, 1, c.atMax ? 40 : 39);
    // The flag and the child node must agree: 0 goes with a sign on the node, -1 with none.
    EXPECT_EQ(card->getEvolutionFlag(), c.shown ? 0 : -1);
    stage::Node* sign = card->getCardNode()->getChildByTag(GameCard::kEvolutionSignTag);
    EXPECT_EQ(sign != nullptr, c.shown);
    if (sign != nullptr) {
      EXPECT_EQ(stage::inspect::imageOf(sign), "evolveIcon.png");
    }
  }
  // A shown sign goes when the card no longer qualifies, and is never doubled.
  CardsProperties* t = addTemplate(2, 1, 0, 103);
  RefPtr<GameCard> card = makeCard(t->id, 1, 40);
  // The card already got its sign while being made, as the table above shows, so this is a
  // repeated call.
  card->addEvolutionSign();
  int signs = 0;
  // Counts the children because a lookup by tag returns a single node and would hide a second
  // sign.
  for (stage::Node* child : card->getCardNode()->getChildren()) signs += child->getTag() == 10 ? 1 : 0;
  EXPECT_EQ(signs, 1);
  // The level is changed in the bag cell behind the card's back; the next addEvolutionSign has to
  // read it again and take the old sign away.
  card->getCardBagCell()->level = 12;
  card->addEvolutionSign();
  EXPECT_EQ(card->getCardNode()->getChildByTag(GameCard::kEvolutionSignTag), nullptr);
  EXPECT_EQ(card->getEvolutionFlag(), -1);
}

TEST_F(GameCardTest, CardNodeLayout) {
  // The frame image gets a known size before the card is made, so the layout can be checked in
  // fixed numbers; the black cover below must match this 208 x 300.
  stage::TextureCache::getInstance()->addImage("cardFrame_test.png")->setSize(stage::Size(208, 300));
  CardsProperties* t = addTemplate(2, 1, 0);
  RefPtr<GameCard> card = makeCard(t->id, 1, 5);
  card->addSkillLevel(3);
  stage::Sprite* node = card->getCardNode();
  // The node's user data leads from a node back to its card. It must be cleared when the card is
  // destroyed, which the game state tests check.
  EXPECT_EQ(node->getUserData(), card.get());
  EXPECT_EQ(card->getPicture()->getPosition(), stage::Point(104, 160));
  EXPECT_FLOAT_EQ(card->getPicture()->getScaleX(), 0.9f);
  EXPECT_FLOAT_EQ(card->getPicture()->getScaleY(), 1.1f);
  EXPECT_EQ(card->getStar()->getPosition(), stage::Point(203, 10));
  // With this anchor the position is the star's lower right corner, so the star ends 5 short of
  // the frame's right edge (208 - 203).
  EXPECT_EQ(card->getStar()->getAnchorPoint(), stage::Point(1, 0));
  ASSERT_NE(card->getSkillIcon(), nullptr);
  EXPECT_EQ(card->getSkillIcon()->getPosition(), stage::Point(175, 274));
  EXPECT_EQ(card->getSkillLevelLabel()->getParent(), card->getSkillIcon());
  EXPECT_EQ(card->getSkillLevelLabel()->getString(), "3");
  EXPECT_EQ(card->getLevelLabel()->getZOrder(), 100);
  EXPECT_EQ(card->getLevelLabel()->getString(), "5");

  card->addPokeNum(12);
  ASSERT_NE(card->getPokeSprite(), nullptr);
  EXPECT_EQ(card->getPokeSprite()->getDisplayFrameName(), "number_12.png");
  ASSERT_NE(card->getElementIcon(), nullptr);
  EXPECT_EQ(card->getElementIcon()->getDisplayFrameName(), "icon_1card.png");
  card->setCardContentBlack();
  ASSERT_NE(card->getBlackCover(), nullptr);
  EXPECT_EQ(card->getBlackCover()->getContentSize(), stage::Size(208, 300));
  EXPECT_EQ(card->getBlackCover()->getOpacity(), 90);

  // Without a skill (none in the template, or one the tables lack) there is no icon.
  stage::LogCapture log;
  for (int skill : {-1, 424242}) {
    RefPtr<GameCard> plain = makeCard(addTemplate(0, 3, 0, -1, skill)->id, 2);
    // Setting a skill level on a card without a skill must be harmless: there is no icon to carry
    // the label, so no label is made.
    plain->addSkillLevel(4);
    EXPECT_FALSE(plain->hasSkill());
    EXPECT_EQ(plain->getSkillIcon(), nullptr);
    EXPECT_EQ(plain->getSkillLevelLabel(), nullptr);
    plain->addPokeNum(3);
    EXPECT_EQ(plain->getElementIcon(), nullptr);  // breed 3 has no element icon
  }
  EXPECT_TRUE(log.contains("skill 424242, which the tables lack"));
}

TEST_F(GameCardTest, StoneCoverTakesFiveHits) {
  RefPtr<GameCard> card = makeCard(addTemplate(1, 0, 0)->id, 1);
  EXPECT_EQ(card->getStoneState(), GameCard::kStoneFree);
  card->addStoneSign();
  // The second call must neither stack another stone nor change the five taps.
  card->addStoneSign();
  int stones = 0;
  for (stage::Node* child : card->getCardNode()->getChildren())
    stones += child->getTag() == GameCard::kStoneTag;
  EXPECT_EQ(stones, 1);
  EXPECT_EQ(card->getStoneState(), GameCard::kStoneCovered);
  EXPECT_EQ(card->getStoneTapsLeft(), 5);

  // Looks the stone up anew on each call, so no pointer outlives the hit that removes the node.
  auto stoneImage = [&]() -> std::string {
    stage::Node* stone = card->getCardNode()->getChildByTag(GameCard::kStoneTag);
    return stone != nullptr ? stage::inspect::imageOf(stone) : "gone";
  };
  EXPECT_EQ(stoneImage(), "Stone001.png");
  std::vector<std::string> seen;
  // Taps one to four step the picture from Stone002 to Stone005, and the fifth removes the stone
  // and frees the card.
  for (int tap = 0; tap < 5; ++tap) {
    card->hit();
    seen.push_back(stoneImage());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Stone002.png", "Stone003.png", "Stone004.png", "Stone005.png",
                                            "gone"}));
  EXPECT_EQ(card->getStoneState(), GameCard::kStoneFree);
  // A hit on a free card must change nothing; in particular it must not bring the stone back.
  card->hit();
  EXPECT_EQ(card->getStoneState(), GameCard::kStoneFree);
  EXPECT_EQ(stoneImage(), "gone");
}

TEST_F(GameCardTest, SuperLinkAnimationEndsAtTheCentreFaded) {
  RefPtr<GameCard> card = makeCard(addTemplate(3, 2, 0)->id, 1);
  // Comes before the animation because the element icon's own fade is checked below.
  card->addPokeNum(1);
  stage::Scene* scene = runScene();
  // The node has to be in the running scene for the director's clock to drive its actions.
  scene->addChild(card->getCardNode());
  card->getCardNode()->setPosition(100, 200);
  card->cardSuperLinkAnimation();
  EXPECT_EQ(card->getCardNode()->getZOrder(), 100);
  EXPECT_FALSE(card->getLevelLabel()->isVisible());
  // By 0.2 s the card has risen from 200 to 630 with x still at 100; the move to the centre comes
  // later.
  director()->advance(0.2);
  EXPECT_NEAR(card->getCardNode()->getPositionY(), 630, 1e-3);
  EXPECT_NEAR(card->getCardNode()->getPositionX(), 100, 1e-3);
  // This brings the clock to 0.85 s, between the end of the node's fade and the end of the icon's.
  director()->advance(0.65);  // the node fades out between 0.7 and 0.8 s, the element icon until 1.0 s
  EXPECT_EQ(card->getCardNode()->getOpacity(), 0);
  EXPECT_GT(card->getElementIcon()->getOpacity(), 0);
  // At 1.85 s everything has finished, so the end values can be compared exactly.
  director()->advance(1.0);
  EXPECT_EQ(card->getCardNode()->getPosition(), stage::Point(320, 630));
  EXPECT_FLOAT_EQ(card->getCardNode()->getScale(), 0.7f);
  EXPECT_EQ(card->getElementIcon()->getOpacity(), 0);
  // The picture grows by 0.6 on each axis from its layout scales of 0.9 and 1.1, not by a common
  // factor.
  EXPECT_FLOAT_EQ(card->getPicture()->getScaleX(), 1.5f);
  EXPECT_FLOAT_EQ(card->getPicture()->getScaleY(), 1.7f);
  EXPECT_EQ(card->getPicture()->getOpacity(), 0);
}

}  // namespace
}  // namespace coretest
