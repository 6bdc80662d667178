/*
 * Builds the two kinds of grid cell, a scaled card made from a level-1 bag cell or a plain back
 * image, and takes the card down again when the cell ends.
 */
#include "cards/CardBookCell.h"

#include "core/ClassFactory.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

CardBookCell* CardBookCell::createOwned(int cardId, const std::string& time) {
  auto bagCell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
  bagCell->cardId = cardId;
  bagCell->level = 1;
  bagCell->skillLevel = 1;
  stage::RefPtr<GameCard> card = ClassFactory::produceCard(bagCell.get());
  // Checked before the cell is created, so the code below can read the template without further
  // tests.
  if (!card || card->getCardProperty() == nullptr) {
    stage::log("card book: card %d has no template; it is left out", cardId);
    return nullptr;
  }
  auto* cell = stage::autoreleased(new CardBookCell());
  cell->m_owned = 1;
  cell->m_card = card;
  cell->m_bagCell = bagCell;
  const CardsProperties& t = *card->getCardProperty();
  cell->m_templateId = t.id;
  cell->m_code = t.code;
  cell->m_breed = t.breed;
  cell->m_time = time;
  stage::Sprite* node = card->getCardNode();
  node->setPosition(0, 0);
  node->setScale(0.5f);
  cell->addChild(node);
  cell->setName("bookCard" + std::to_string(t.id));
  return cell;
}

CardBookCell* CardBookCell::createBack(const CardsProperties& cardTemplate) {
  auto* cell = stage::autoreleased(new CardBookCell());
  // Only the breed is set, which lets the element tabs filter backs too; the ids stay -1 and
  // isOwned() stays false.
  cell->m_breed = cardTemplate.breed;
  stage::Sprite* back = stage::Sprite::create("beimian.png");
  back->setPosition(0, 0);
  back->setScale(0.48f);
  cell->addChild(back);
  return cell;
}

CardBookCell::~CardBookCell() {
  releaseCard();
}

// May run more than once: the layer calls it for two lists that share cells, and the destructor
// calls it again. After the first run m_card is null and nothing is detached twice.
void CardBookCell::releaseCard() {
  if (m_card) m_card->detachCard();
  m_card.reset();
  m_bagCell.reset();
}
