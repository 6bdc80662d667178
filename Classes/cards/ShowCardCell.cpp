/*
 * Fills a grid cell with a bag card's own node and its number labels, and handles taps on it.
 * initData must come first, as most other methods do nothing without a card. A tap goes from
 * setSelect either to the card popup or to addNumber, which keeps the shared selection list, the
 * numbered badges and the sale prices in step. Badges and prices hang on the card's node rather
 * than on the cell. removecell lets the card go again.
 */
#include "cards/ShowCardCell.h"

#include "cards/BagRules.h"
#include "cards/ShowCardLayer.h"
#include "core/GameManager.h"
#include "core/ScreenLinks.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace {

const stage::Color3B kDarkColor(80, 80, 80);
const stage::Color3B kNormalColor(255, 255, 255);

// Null nodes are skipped because darken also passes parts that a card or an emptied cell may not
// have.
void tint(stage::Node* node, const stage::Color3B& color) {
  if (node != nullptr) node->setColor(color);
}

std::string badgeImage(int number) {
  return "icon_" + std::to_string(number) + ".png";
}

}  // namespace

ShowCardCell* ShowCardCell::create(ShowCardLayer* grid) {
  auto* cell = stage::autoreleased(new ShowCardCell(grid));
  cell->setContentSize(stage::Size(kWidth, kHeight));
  return cell;
}

ShowCardCell::ShowCardCell(ShowCardLayer* grid) : m_grid(grid), m_gameManager(GameManager::getInstance()) {}

stage::LabelAtlas* ShowCardCell::digits(const std::string& text) {
  return stage::LabelAtlas::create(text, "SpriteNumber.png", 15, 14, '0');
}

void ShowCardCell::initData(int index) {
  GameCard* card = m_gameManager->m_bagCardList.at(static_cast<size_t>(index));
  if (card == nullptr) {
    stage::log("ShowCardCell: the bag card list has no card %d", index);
    return;
  }
  m_card = card;
  stage::Sprite* node = card->getCardNode();
  // The card's node is moved here, not copied, so it has to leave its former parent before this
  // cell adds it.
  node->removeFromParentAndCleanup(false);
  card->setGridCell(this);
  node->setPosition(72, 150);
  node->setScale(0.58f);
  addChild(node);

  m_attackLabel = digits(std::to_string(card->getAttack()));
  m_attackLabel->setPosition(60, 40);
  addChild(m_attackLabel.get());
  m_defenseLabel = digits(std::to_string(card->getArmor()));
  m_defenseLabel->setPosition(60, 20);
  addChild(m_defenseLabel.get());
  m_costLabel = digits(std::to_string(card->getCost()));
  m_costLabel->setPosition(60, 0);
  addChild(m_costLabel.get());
  m_labelSprite = stage::Sprite::create("cardLabel.png");
  m_labelSprite->setPosition(33, 30);
  addChild(m_labelSprite.get());

  const CardsProperties* t = card->getCardProperty();
  const CardBagCell* bagCell = card->getCardBagCell();
  // The slots match the key numbers that sortKey accepts, 1 to 8. Missing data is stored as -1,
  // the same value sortKey returns for a key outside that range.
  m_keys[1] = bagCell != nullptr ? bagCell->cardIndex : -1;
  m_keys[2] = t != nullptr ? t->cost : -1;
  m_keys[3] = t != nullptr ? t->quality_id : -1;
  m_keys[4] = t != nullptr ? t->attack : -1;
  m_keys[5] = bagCell != nullptr ? bagCell->level : -1;
  m_keys[6] = card->getSkillProperty() != nullptr ? card->getSkillProperty()->class_ : -1;
  m_keys[7] = t != nullptr ? t->breed : -1;
  m_keys[8] = index;
  setName("cardCell" + std::to_string(bagCell != nullptr ? bagCell->bagIndex : -1));
}

int ShowCardCell::sortKey(int key) const {
  return key >= 1 && key <= 8 ? m_keys[key] : -1;
}

bool ShowCardCell::inTeam() const {
  // A negative team position means the card is in no team; an empty cell or a card without a bag
  // cell counts the same.
  const CardBagCell* cell = m_card ? m_card->getCardBagCell() : nullptr;
  return cell != nullptr && cell->teamPosition >= 0;
}

void ShowCardCell::setSelect(int index) {
  // A darkened cell ignores taps whatever the view type, which is how shading also locks a card.
  if (m_shade == kDarkened || !m_card) return;
  switch (BagRules::tapAction(m_gameManager->m_viewType)) {
    case BagRules::Tap::SelectAndOpen:
      // The selection is replaced, not extended, so this card is the only one in it when the popup
      // opens.
      m_gameManager->m_selectionList.clear();
      m_gameManager->m_selectionList.pushBack(m_card.get());
      [[fallthrough]];
    case BagRules::Tap::Open: {
      m_gameManager->m_currentCardList.clear();
      m_gameManager->m_currentCardList.pushBack(m_card.get());
      stage::Layer* popup = m_gameManager->getCardInfoView();
      // The popup is shown only if it can take a card; selfClicked runs either way.
      if (auto* detail = dynamic_cast<CardDetailLink*>(popup)) {
        popup->setVisible(true);
        detail->showCardInfo(m_card.get());
      }
      m_card->selfClicked();
      break;
    }
    case BagRules::Tap::ToggleBadge:
      addNumber(index);
      break;
  }
}

void ShowCardCell::placeBadge(int number, float scale) {
  stage::Sprite* node = m_card->getCardNode();
  // The old badge goes first, so the node never carries two under the same tag. Callers must have
  // checked m_card.
  if (stage::Node* old = node->getChildByTag(kBadgeTag)) old->removeFromParent();
  stage::Sprite* badge = stage::Sprite::create(badgeImage(number));
  badge->setPosition(104, 166);
  badge->setScale(scale);
  node->addChild(badge, 10, kBadgeTag);
}

// Toggles the card in the selection list. A card already there is taken out and the later ones
// move up a number; a new one is appended with the next number, unless the view type's limit is
// reached.
void ShowCardCell::addNumber(int index) {
  if (!m_card) return;
  stage::RefVector<GameCard>& selection = m_gameManager->m_selectionList;
  const long at = selection.indexOf(m_card.get());
  const int n = static_cast<int>(selection.size());
  if (at >= 0) {
    // Runs before the erase, so a later card's old position p equals its new number counted from
    // 1. With A, B, C selected and A tapped, B (p = 1) gets icon_1.png and C (p = 2) gets
    // icon_2.png.
    for (long p = at + 1; p < n; ++p) {
      stage::Node* later = selection.at(static_cast<size_t>(p))->getCardNode()->getChildByTag(kBadgeTag);
      if (auto* badge = dynamic_cast<stage::Sprite*>(later)) {
        badge->setTexture(stage::TextureCache::getInstance()->addImage(badgeImage(static_cast<int>(p))));
        badge->setScale(1.5f);
      }
      // m_badgeNumber counts from 0, one less than the number in the image: B above stores 0 and C
      // stores 1. A selected card may have no grid cell at the moment, hence the cast check.
      if (auto* laterCell = dynamic_cast<ShowCardCell*>(selection.at(static_cast<size_t>(p))->getGridCell()))
        laterCell->m_badgeNumber = static_cast<int>(p) - 1;
    }
    if (stage::Node* badge = m_card->getCardNode()->getChildByTag(kBadgeTag)) badge->removeFromParent();
    selection.erase(static_cast<size_t>(at));
    m_badgeNumber = -1;
    // The buttons stay usable while at least one card is still selected.
    if (selection.empty() && m_grid != nullptr) m_grid->setButtonUse(false);
    removeMoney();
    return;
  }
  // Checked only after the removal branch, so a selected card can still be taken out when the
  // selection is full.
  if (n >= BagRules::badgeLimit(m_gameManager->m_viewType)) return;
  if (m_grid != nullptr) m_grid->setTappedIndex(index);
  placeBadge(n + 1, 1.5f);
  selection.pushBack(m_card.get());
  // n is the size before the push: the third card shows badge 3 and stores 2.
  m_badgeNumber = n;
  if (m_grid != nullptr) m_grid->setButtonUse(true);
  addMoney();
}

void ShowCardCell::addMoney() {
  // Prices appear only while picking cards to sell; addNumber calls this in every mode and relies
  // on the check here.
  if (m_gameManager->m_viewType != BagRules::kSellPicking || !m_card) return;
  const CardsProperties* t = m_card->getCardProperty();
  const CardBagCell* cell = m_card->getCardBagCell();
  // The price depends on both the template and the owned card's level, so it falls back to 0 when
  // either is missing.
  const int price = t != nullptr && cell != nullptr
                        ? BagRules::sellPrice(t->isMaterial, t->quality_id, t->cost, cell->level)
                        : 0;
  // Clears an earlier label and icon, so repeated calls don't stack them on the node.
  removePriceTag();
  stage::Sprite* node = m_card->getCardNode();
  stage::LabelAtlas* label = digits(std::to_string(price));
  label->setPosition(60, 227);
  label->setScale(2.0f);
  node->addChild(label, 100, kPriceTag);
  stage::Sprite* icon = stage::Sprite::createWithSpriteFrameName("icon_gold.png");
  icon->setPosition(30, 242);
  icon->setScale(2.0f);
  node->addChild(icon, 100, kGoldIconTag);
}

void ShowCardCell::removeMoney() {
  if (m_gameManager->m_viewType != BagRules::kSellPicking) return;
  removePriceTag();
}

void ShowCardCell::removePriceTag() {
  if (!m_card) return;
  stage::Sprite* node = m_card->getCardNode();
  node->removeChildByTag(kGoldIconTag);
  node->removeChildByTag(kPriceTag);
}

void ShowCardCell::darken(int shade) {
  // Stored even for an empty cell, since setSelect reads the shade.
  m_shade = shade;
  if (!m_card) return;
  // Any shade other than kDarkened gives white, which shows the textures in their own colours.
  const stage::Color3B& color = shade == kDarkened ? kDarkColor : kNormalColor;
  GameCard* card = m_card.get();
  tint(card->getCardNode(), color);
  tint(card->getPicture(), color);
  tint(card->getLevelLabel(), color);
  tint(card->getLvSprite(), color);
  if (card->hasSkill()) {
    tint(card->getSkillIcon(), color);
    tint(card->getSkillLevelLabel(), color);
  }
  tint(card->getEvolutionSign(), color);
  tint(card->getTeamBadge(), color);
  tint(card->getStar(), color);
  tint(m_attackLabel.get(), color);
  tint(m_defenseLabel.get(), color);
  tint(m_costLabel.get(), color);
  tint(m_labelSprite.get(), color);
}

void ShowCardCell::removecell() {
  // Another cell may have taken the card over in its own initData; clearing the link then would
  // cut the card off from its new cell.
  if (m_card && m_card->getGridCell() == this) m_card->setGridCell(nullptr);
  m_card.reset();
  // Also detaches the card's node if it still hangs here. The label references are dropped
  // afterwards, so a later darken finds nothing to tint.
  removeAllChildren();
  m_attackLabel.reset();
  m_defenseLabel.reset();
  m_costLabel.reset();
  m_labelSprite.reset();
}
