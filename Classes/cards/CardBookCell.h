#pragma once
// One cell of the card book's grid: an owned template (a level-1 card of it, owned by the cell with
// its CardBagCell, at scale 0.5) or a card back ("beimian.png", scale 0.48) standing for a template
// the book does not hold.

#include <string>

#include "core/CardBagCell.h"
#include "core/ConfigRecords.h"
#include "core/GameCard.h"
#include "engine/Node.h"

class CardBookCell : public stage::Node {
 public:
  // An owned cell for the template id; null, logged, when the card table has no such template.
  // Named "bookCard<template id>".
  static CardBookCell* createOwned(int cardId, const std::string& time);
  // A card back for the template.
  static CardBookCell* createBack(const CardsProperties& cardTemplate);
  const char* kind() const override { return "CardBookCell"; }
  ~CardBookCell() override;

  bool isOwned() const { return m_owned == 1; }
  GameCard* getCard() const { return m_card.get(); }
  int getTemplateId() const { return m_templateId; }
  int getCode() const { return m_code; }
  int getBreed() const { return m_breed; }
  const std::string& getTime() const { return m_time; }
  // The cell's card goes with its CardBagCell (the book leaves the stage).
  void releaseCard();

 private:
  CardBookCell() = default;

  int m_owned = 0;
  stage::RefPtr<GameCard> m_card;
  stage::RefPtr<CardBagCell> m_bagCell;
  int m_templateId = -1;
  int m_code = -1;
  int m_breed = -1;
  std::string m_time;
};
