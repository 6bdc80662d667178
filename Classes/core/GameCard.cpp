/*
 * Builds a card's node tree from its template, works out its numbers from the level in its bag
 * cell, and adds or removes the parts that screens and the battle ask for. The constructor makes
 * the fixed parts; the stats follow only when cardPopertyInit runs, which needs a cell given by
 * setCardBagCell first. Badges, number, stone and cover are made on demand. Except for the stone,
 * which is found by its tag, a part is held both by the node tree and by a member, so taking one
 * away means removing it from its parent and also letting go of the member.
 */
#include "core/GameCard.h"

#include <cstdint>

#include "core/ClampedMath.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace {

constexpr int kTeamBadgeZ = 11;
constexpr int kLevelZ = 100;
// One below the level digits, so that the digits stay bright on a darkened card.
constexpr int kBlackCoverZ = 99;

const char* const kStoneImages[] = {"Stone001.png", "Stone002.png", "Stone003.png", "Stone004.png",
                                    "Stone005.png"};

// A sprite of an image file; an empty sprite when the name is empty (the template lacks the image:
// the card keeps its parts, that one shows nothing, and it is logged once as `what`).
stage::Sprite* spriteOf(const std::string& file, const std::string& what = "") {
  // The callers use the result without a null test, so a failed load must still give a sprite.
  // Images with fixed names pass no `what` and skip the named log.
  stage::Sprite* sprite = what.empty() ? stage::Sprite::create(file) : namedPicture(file, what);
  return sprite != nullptr ? sprite : stage::Sprite::create();
}

// Without a template the text is empty, which sends spriteOf down its path without a log name.
std::string partOf(const CardsProperties* card, const char* part) {
  return card != nullptr ? cardPart(card->id, part) : "";
}

// The stats rule of one value, in single precision, truncated toward zero.
int grown(int base, int level, float growth) {
  // The level is widened before 1 is taken off, so that the lowest int cannot overflow. Example:
  // base 75, level 3, growth 0.25 gives the factor 1.5, then 112.5, and the result is 112.
  const float factor = static_cast<float>(static_cast<int64_t>(level) - 1) * growth + 1.0f;
  return clampRealToInt(static_cast<float>(base) * factor);
}

}  // namespace

// Runs after the destructor of the derived class, which can therefore still use the card node.
BaseEntity::~BaseEntity() {
  m_cardNode.reset();
}

GameCard::GameCard(CardsProperties* cardTemplate) : m_cardProperty(cardTemplate) {
  GameManager* manager = GameManager::getInstance();
  if (m_cardProperty) {
    m_qualityProperty = manager->getQualityProperty(m_cardProperty->quality_id);
    if (!m_qualityProperty)
      stage::log("GameCard: card %d has quality %d, which the tables lack", m_cardProperty->id,
                 m_cardProperty->quality_id);
    // The id -1 means no skill and is not looked up. An id that the tables lack leaves the record
    // null, so hasSkill is false and no icon is made below.
    if (m_cardProperty->skill_id != -1) {
      m_skillProperty = manager->getSkillProperty(m_cardProperty->skill_id);
      if (!m_skillProperty)
        stage::log("GameCard: card %d has skill %d, which the tables lack; shown without a skill",
                   m_cardProperty->id, m_cardProperty->skill_id);
    }
  }
  // With no template the parts are built from a default record, so the card node, picture, star
  // and level label exist for every card and later methods need not test them.
  const CardsProperties empty;
  const CardsProperties& t = m_cardProperty ? *m_cardProperty : empty;

  m_cardNode = spriteOf(t.frame_src, partOf(m_cardProperty, "frame"));
  m_cardNode->setUserData(this);
  const stage::Size frame = m_cardNode->getContentSize();

  m_picture = spriteOf(t.image_src, partOf(m_cardProperty, "picture"));
  m_picture->setScale(0.9f, 1.1f);
  m_picture->setPosition(frame.width / 2, frame.height / 2 + 10);
  m_cardNode->addChild(m_picture.get(), 0);

  m_star = spriteOf(t.star, partOf(m_cardProperty, "star"));
  m_star->setAnchorPoint(stage::Point(1, 0));
  m_star->setPosition(frame.width - 5, 10);
  m_cardNode->addChild(m_star.get(), 0);

  if (m_skillProperty) {
    m_skillIcon =
        spriteOf(m_skillProperty->icon, "skill " + std::to_string(m_skillProperty->skill_id) + "'s icon");
    m_skillIcon->setPosition(175, 274);
    m_cardNode->addChild(m_skillIcon.get(), 0);
  }

  m_lvSprite = spriteOf("lv.png");
  m_lvSprite->setPosition(30, 37);
  m_cardNode->addChild(m_lvSprite.get(), kLevelZ);

  // Starts without digits; the level shows once cardPopertyInit or setCardLevel has run.
  m_levelLabel = makeDigits("");
  m_levelLabel->setPosition(10, 8);
  m_cardNode->addChild(m_levelLabel.get(), kLevelZ);
}

GameCard::~GameCard() {
  detachCard();
  // Someone else may still hold the card node; it is left without parts.
  if (m_cardNode) m_cardNode->removeAllChildren();
  stage::log("GameCard  delete  ******** ");
}

void GameCard::detachCard() {
  if (m_cardNode) {
    // The node forgets the card before it leaves its parent, so that nothing run by the removal
    // can find a card that is going.
    m_cardNode->setUserData(nullptr);
    m_cardNode->removeFromParent();
  }
  // Outside the test because the grid cell lies in the card's own user data, not in that of the
  // card node.
  setGridCell(nullptr);
}

stage::LabelAtlas* GameCard::makeDigits(const std::string& text) {
  return stage::LabelAtlas::create(text, "SpriteNumber.png", 15, 14, '0');
}

void GameCard::cardPopertyInit() {
  // Without a template or a cell the stats keep their values, -1 on a new card.
  if (!m_cardProperty || !m_cardBagCell) return;
  const CardsProperties& t = *m_cardProperty;
  const int lv = m_cardBagCell->level;
  m_hp = grown(t.hp, lv, t.growth_hp);
  m_attack = grown(t.attack, lv, t.growth_attack);
  m_armor = grown(t.armor, lv, t.growth_armor);
  m_cost = t.cost;
  const int64_t level = lv;
  // One of the two factors is even, so the halving is exact. Level 10 gives 9 x 12 / 2 + 18 + 90 =
  // 162, level 1 gives 90. The 64-bit level keeps the product from overflowing before the clamp.
  m_levelExp = clampToInt((level - 1) * (level + 2) / 2 + 2 * (level - 1) + 90);
  setCardLevel(lv);
}

// Changes the digits only; the stats stay those of the last cardPopertyInit.
void GameCard::setCardLevel(int level) {
  m_levelLabel->setString(std::to_string(level));
}

// Safe to repeat after each change of level or cell: a sign already there is kept, and one that no
// longer applies is taken away. Without a cell or a quality record the sign is not shown.
void GameCard::addEvolutionSign() {
  const bool shown = m_cardProperty && m_cardBagCell && m_qualityProperty &&
                     m_cardProperty->preview_id != -1 &&
                     m_cardBagCell->level == m_qualityProperty->max_level && m_cardProperty->isMaterial == 0;
  if (shown) {
    m_evolutionFlag = 0;
    if (!m_evolutionSign) {
      m_evolutionSign = spriteOf("evolveIcon.png");
      m_evolutionSign->setPosition(33, 274);
      m_cardNode->addChild(m_evolutionSign.get(), 10, kEvolutionSignTag);
    }
    return;
  }
  m_evolutionFlag = -1;
  if (m_evolutionSign) {
    m_evolutionSign->removeFromParent();
    m_evolutionSign.reset();
  }
}

// The digits are a child of the skill icon and move and scale with it. The label is made on the
// first call and only gets a new text afterwards.
void GameCard::addSkillLevel(int level) {
  if (!m_skillIcon) return;
  if (!m_skillLevelLabel) {
    m_skillLevelLabel = makeDigits("");
    m_skillLevelLabel->setPosition(43, 42);
    m_skillIcon->addChild(m_skillLevelLabel.get(), 0);
  }
  m_skillLevelLabel->setString(std::to_string(level));
}

void GameCard::addTeamBadge(const stage::Point& position) {
  removeTeamBadge();
  m_teamBadge = stage::Sprite::createWithSpriteFrameName("InTeam.png");
  m_teamBadge->setPosition(position);
  // As a child of the picture the badge is placed in the picture's space and takes on its scale of
  // 0.9 by 1.1.
  m_picture->addChild(m_teamBadge.get(), kTeamBadgeZ);
}

void GameCard::addRefreshedTeamBadge() {
  removeTeamBadge();
  m_teamBadge = stage::Sprite::createWithSpriteFrameName("InTeam.png");
  // The default badge point (120, 180) times the badge's scale of 0.6.
  m_teamBadge->setPosition(72, 108);
  m_teamBadge->setScale(0.6f);
  m_picture->addChild(m_teamBadge.get(), kTeamBadgeZ);
}

void GameCard::removeTeamBadge() {
  if (!m_teamBadge) return;
  m_teamBadge->removeFromParent();
  m_teamBadge.reset();
}

void GameCard::addPokeNum(int number) {
  m_pokeNum = number;
  // No reset is needed here, since the next line replaces the member.
  if (m_pokeSprite) m_pokeSprite->removeFromParent();
  m_pokeSprite = stage::Sprite::createWithSpriteFrameName("number_" + std::to_string(number) + ".png");
  m_pokeSprite->setScale(1.2f);
  m_pokeSprite->setPosition(33, 275);
  m_cardNode->addChild(m_pokeSprite.get(), 10, kPokerTag);

  // The old icon goes before the breed is tested, so a card with another breed or no template ends
  // up with none.
  if (m_elementIcon) {
    m_elementIcon->removeFromParent();
    m_elementIcon.reset();
  }
  const int breed = m_cardProperty ? m_cardProperty->breed : -1;
  if (breed < 0 || breed > 2) return;
  m_elementIcon = stage::Sprite::createWithSpriteFrameName("icon_" + std::to_string(breed) + "card.png");
  m_elementIcon->setScale(1.2f);
  m_elementIcon->setPosition(33, 275);
  // The icon shares tag, place and depth with the number, so a search by kPokerTag cannot tell
  // them apart; the members can.
  m_cardNode->addChild(m_elementIcon.get(), 10, kPokerTag);
}

void GameCard::addStoneSign() {
  // The tag is the only mark of a stone. Once hit has removed it, a new stone can be laid, again
  // with five taps.
  if (m_cardNode->getChildByTag(kStoneTag) != nullptr) return;
  stage::Sprite* stone = spriteOf(kStoneImages[0]);
  stone->setPosition(104, 156);
  m_cardNode->addChild(stone, 20, kStoneTag);
  m_stoneTapsLeft = 5;
  m_stoneState = kStoneCovered;
}

void GameCard::hit() {
  auto* stone = dynamic_cast<stage::Sprite*>(m_cardNode->getChildByTag(kStoneTag));
  // Four taps bring the count from 5 to 1 and change the image; the fifth finds 1 and frees the
  // card. The count then stays at 1, so further taps only confirm the free state.
  if (m_stoneTapsLeft < 2) {
    if (stone != nullptr) stone->removeFromParent();
    m_stoneState = kStoneFree;
    return;
  }
  // The image follows the count before the tap: 5 -> Stone002, 4 -> Stone003, ... 2 -> Stone005.
  const int before = m_stoneTapsLeft--;
  const int image = 6 - before;
  if (stone != nullptr && image >= 0 && image < 5)
    stone->setTexture(stage::TextureCache::getInstance()->addImage(kStoneImages[image]));
}

void GameCard::cardSuperLinkAnimation() {
  using namespace stage;
  // A parent has to sort its children anew for the card to come to the front; without a parent the
  // depth is just stored.
  if (Node* parent = m_cardNode->getParent()) {
    parent->reorderChild(m_cardNode.get(), 100);
  } else {
    m_cardNode->setZOrder(100);
  }
  const float x = m_cardNode->getPositionX();
  m_cardNode->runAction(
      Sequence::create({MoveTo::create(0.2f, Point(x, 630)), ScaleTo::create(0.2f, 0.4f),
                        ScaleTo::create(0.2f, 0.7f), MoveTo::create(0.3f, Point(320, 630))}));

  // The number, skill, evolution and element parts may be missing, hence the null test.
  auto fadeLate = [](Node* node, float fade) {
    if (node != nullptr) node->runAction(Sequence::create({DelayTime::create(0.7f), FadeOut::create(fade)}));
  };
  fadeLate(m_cardNode.get(), 0.1f);
  fadeLate(m_pokeSprite.get(), 0.1f);
  fadeLate(m_star.get(), 0.1f);
  fadeLate(m_lvSprite.get(), 0.1f);
  fadeLate(m_skillIcon.get(), 0.1f);
  fadeLate(m_skillLevelLabel.get(), 0.1f);
  fadeLate(m_evolutionSign.get(), 0.1f);
  fadeLate(m_elementIcon.get(), 0.3f);

  // Two actions run side by side: the picture grows from 1.2 to 1.5 s and fades from 1.4 to 1.7 s,
  // after the other parts have gone. Nothing here removes the card node afterwards.
  m_picture->runAction(Sequence::create({DelayTime::create(1.2f), ScaleTo::create(0.3f, 1.5f, 1.7f)}));
  m_picture->runAction(Sequence::create({DelayTime::create(1.4f), FadeOut::create(0.3f)}));

  if (m_blackCover) m_blackCover->setVisible(false);
  m_levelLabel->setVisible(false);
}

// The end scale is absolute, so the card is left at 0.58 whatever its scale was before.
void GameCard::selfClicked() {
  m_cardNode->runAction(
      stage::Sequence::create({stage::ScaleTo::create(0.1f, 0.63f), stage::ScaleTo::create(0.1f, 0.58f)}));
}

void GameCard::setCardContentBlack() {
  if (m_blackCover) return;
  const stage::Size frame = m_cardNode->getContentSize();
  m_blackCover = stage::LayerColor::create(stage::Color4B(0, 0, 0, 90), frame.width, frame.height);
  m_blackCover->setPosition(0, 0);
  m_cardNode->addChild(m_blackCover.get(), kBlackCoverZ);
}
