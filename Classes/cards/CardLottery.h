#pragma once
// The card-draw screen: a plain layer (no scene file of its own) that holds the draw layer
// (CardLotteryContent, read from "newCardLottery.ccbi"). On stage, after its child, it writes screen
// code 5 and view type 11 and becomes the current view; off stage it unloads the draw's and the
// result's sprite sheets.

#include "cards/CardLotteryContent.h"
#include "core/GameScreen.h"

class CardLottery : public GameScreen {
 public:
  static CardLottery* create() { return createScreen(new CardLottery()); }
  const char* kind() const override { return "CardLottery"; }

  CardLotteryContent* getContent() const { return m_content.get(); }
  void onExit() override;

 protected:
  bool init() override;

 private:
  CardLottery() = default;
  stage::RefPtr<CardLotteryContent> m_content;
};

// The draw scene: the player frame (10), the card detail (10, hidden), the waiting overlay (99) and
// the draw screen.
class CreateCardLotteryView : public SceneFactory {
 public:
  void goToCardLotteryScene();
  // The draw layer read from its file (the loader "cardLottery"), or null.
  static CardLotteryContent* createCardLotteryLayer();
};
