#pragma once
// The sell-and-strengthen confirmation frame ("cardsellrequest.ccbi", loader "CardSellFrame"): copies
// of the cards of GameManager's selection list in rows of five, and confirm and cancel. It remembers
// the bag mode it was opened in and puts it back on confirm and cancel.
//
// For a sale (bag modes 1 and 6) it is a scene of its own: it shows the total price, confirm sends
// SellCard_req, and the reply takes the sold cards out of the bag and opens the bag again; cancel
// goes back to the bag. For strengthening (modes 2 and 3) it is a child of the strengthen screen:
// confirm has the screen's preview send the strengthen request, cancel gives the screen its menus
// back. A tap on a copy opens the card detail for it. The copies are named "saleCard<bag index>".

#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/RefContainers.h"
#include "engine/Sprite.h"

namespace GH {
class SellCard_res;
}
class GameCard;

class CardSell : public GameScreen {
 public:
  static constexpr int kTagBase = 51;
  static constexpr int kTouchPriority = 30;
  static constexpr int kMenuPriority = 29;
  static constexpr int kCopyZ = 100;
  static constexpr int kOverlayZ = 101;

  static CardSell* create() { return createScreen(new CardSell()); }
  const char* kind() const override { return "CardSell"; }

  // The sell price of one card (the bag's price tag).
  static int calculateSellGold(GameCard* card);

  void cardSellCallback(stage::Ref* sender);        // "sellBtnOnClick": confirm
  void cardSellCancelCallback(stage::Ref* sender);  // "sellCancelBtnOnClick": cancel
  void GetCardSellChangeCallBack(const GH::SellCard_res& reply);
  // The card detail for the copy at the tapped index.
  void callCardDetailFrame();

  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchEnded(stage::Touch* touch) override;
  void update(float dt) override;
  void onExit() override;

  // --- state, for tests
  int getOpeningMode() const { return m_openingMode; }
  long getTotal() const { return m_total; }
  const stage::RefVector<GameCard>& getCopies() const { return m_copies; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  CardSell() = default;
  bool isSale() const;
  void placeCopies();
  void showCopyDetail(int index);

  float m_heightOffset = 0;
  int m_openingMode = 0;
  int m_tappedIndex = -1;
  long m_total = 0;
  stage::RefVector<GameCard> m_copies;

  // bound from the scene file
  stage::RefPtr<stage::LabelTTF> m_sellingPriceLabel;
  stage::RefPtr<stage::LabelTTF> m_sellGold;
  stage::RefPtr<stage::LabelTTF> m_upgradeConfirmLabel;
  stage::RefPtr<stage::Menu> m_sellMenu;
  stage::RefPtr<stage::Sprite> m_cardFrame;  // "frame_1_0.png", never shown: its size spaces the copies
};

using CardSellFrameLoader = ScreenLoader<CardSell>;

class CreateCardSellFrame : public SceneFactory {
 public:
  // The frame read from its file, or null.
  virtual stage::Node* createCardSellFrame();
  // The sale scene: the frame, the player frame and the card detail (10, hidden).
  virtual void createCardSellFrameScene();
};
