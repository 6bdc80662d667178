#pragma once
// The turning card icon that marks a card dropped by an enemy until the scene collects it:
// "cardRotation.ccbi" (root class "cardRotation") with its timeline "cardRotation".

#include "core/CardBagCell.h"
#include "core/GameCard.h"
#include "engine/AnimationManager.h"
#include "engine/Node.h"
#include "engine/NodeLoader.h"
#include "engine/SceneBinding.h"

class CardRotate : public stage::Node, public stage::MemberAssigner, public stage::HandlerResolver {
 public:
  static CardRotate* create() { return stage::autoreleased(new CardRotate()); }
  const char* kind() const override { return "CardRotate"; }

  // Shows the card of the template and starts turning after the delay. A template the card table
  // lacks shows no card (a log line); the icon still turns.
  void initData(int cardId, float delay);
  void onExit() override;

  bool assignMember(stage::Ref*, const std::string&, stage::Node*) override { return false; }
  stage::SelNotify resolveMenuHandler(stage::Ref*, const std::string&) override { return nullptr; }
  stage::SelControl resolveControlHandler(stage::Ref*, const std::string&) override { return nullptr; }

  GameCard* getCard() const { return m_card.get(); }

 private:
  CardRotate() = default;
  stage::RefPtr<CardBagCell> m_cell;
  stage::RefPtr<GameCard> m_card;
};

class CardRotateViewLoader : public stage::NodeLoader {
 public:
  static CardRotateViewLoader* loader() { return stage::autoreleased(new CardRotateViewLoader()); }
  stage::Node* createNode(const Json::Value&) override { return CardRotate::create(); }
};

class CreateCardRotateItem {
 public:
  // Reads "cardRotation.ccbi"; the icon comes hidden (null when the file gives no node).
  static CardRotate* createCardRotateItem();
};
