#pragma once
// The reveal of drawn cards ("cardLotteryView.ccbi", loader "cardLotteryView"): copies of the drawn
// cards on a horizontal scroll view (several scroll in from the right over 5 s, taps ignored
// meanwhile; a single draw shows its first card, which pops up), the looping timeline "GetNewCard",
// and OK, which leads back to the draw scene (or, for a new player in the first-time course, to the
// course's home step). A tap on a card that is not the end of a scroll opens the card detail for it.
// The copies are named "lotteryCard<bag index>".
//
// The draw scene opens it as a scene; the first-time course adds the layer to its own scene
// (ScreenLinks::makeLotteryResult).

#include <vector>

#include "core/GameCard.h"
#include "core/GameScreen.h"
#include "engine/RefContainers.h"
#include "engine/ScrollView.h"

class CardLotteryResult : public GameScreen, public stage::ScrollViewDelegate {
 public:
  static constexpr int kTouchPriority = 2;
  static constexpr float kScrollInSeconds = 5.0f;
  static constexpr const char* kTimeline = "GetNewCard";

  static CardLotteryResult* create() { return createScreen(new CardLotteryResult()); }
  const char* kind() const override { return "CardLotteryResult"; }

  // The cards to show (the layer keeps them) and how.
  void setResult(bool multiple, const std::vector<GameCard*>& cards);

  // "buttonOK"
  void gettedCardConfirmCallback(stage::Ref* sender);

  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchEnded(stage::Touch* touch) override;
  void onTouchCancelled(stage::Touch* touch) override;
  void onScrollViewScrolled(stage::ScrollView* view) override;
  void onScrollViewZoomed(stage::ScrollView*) override {}
  void onExit() override;

  // --- for tests
  bool isMultiple() const { return m_multiple; }
  const stage::RefVector<GameCard>& getShownCards() const { return m_shownCards; }
  stage::ScrollView* getScrollView() const { return m_scrollView.get(); }
  stage::Layer* getContainer() const { return m_container.get(); }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  CardLotteryResult() = default;
  void showCards();
  void scrollInDone();
  GameCard* showCopy(GameCard* drawn, int tag);

  bool m_multiple = false;
  bool m_scrolled = false;
  float m_heightOffset = 0;
  stage::RefVector<GameCard> m_drawnCards;
  stage::RefVector<GameCard> m_shownCards;
  stage::RefPtr<stage::ScrollView> m_scrollView;
  stage::RefPtr<stage::Layer> m_container;
};

using CardLotteryResultLoader = ScreenLoader<CardLotteryResult>;

class CreateLotteryResultView : public SceneFactory {
 public:
  // The result as a scene: view type 11, the card detail (10, hidden) and the result.
  void goToLotteryResultScene(bool multiple, const std::vector<GameCard*>& cards);
  // The result layer for the caller to add; null when its file gives nothing.
  CardLotteryResult* getLotteryResultnode(bool multiple, const std::vector<GameCard*>& cards);
};
