#pragma once
// The event exchange shop: the goods of the event in four tabs (GoodsList), bought with the two event
// coins, whose amounts the header shows ("moneyA", "moneyB"). A buy asks at once (no confirmation, no
// price check); a tap on a card of the current tab opens the shared card-detail popup. Read from
// "exchangeShopLayer.ccbi" (loader "exchangeShopLayer"); the tabs are the children of tags 1 to 4 of
// the menu of tag 5 in the node of tag 20. The special events open it; it has no return button.
//
// It asks for the goods each time it comes on stage, and every goods reply (whatever its ret) fills
// the four lists and the card arrays from empty and selects the first tab; the special events' own
// goods request may bring a second reply. It sets no current view; its own update does nothing.

#include <array>

#include "core/GameCard.h"
#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/RefContainers.h"
#include "home/GoodsList.h"

namespace GH {
class getEventExchangeGoods_res;
}

class ExchangeShop : public GameScreen {
 public:
  static constexpr int kTabs = 4;
  static constexpr int kTabNodeTag = 20;
  static constexpr int kTabMenuTag = 5;
  static constexpr int kTabMenuPriority = -10;
  static constexpr int kListZ = 10;
  static constexpr int kOverlayZ = 99;
  static constexpr int kCardDetailZ = 100;
  static constexpr int kCardDetailPriority = -129;
  static constexpr int kDragDistance = 9;  // a touch that moved further to the side is a drag

  static ExchangeShop* create() { return createScreen(new ExchangeShop()); }
  const char* kind() const override { return "ExchangeShop"; }

  void initData(const GH::getEventExchangeGoods_res& reply);

  // --- the tabs (no sound): tab t becomes the current one, unless it is already
  void gotoShop01(stage::Ref* sender);
  void gotoShop02(stage::Ref* sender);
  void gotoShop03(stage::Ref* sender);
  void gotoShop04(stage::Ref* sender);
  void showTab(int tab);

  // A card a row shows as its item, for the card-detail taps.
  void addCardItem(GameCard* card, ExchangeShopGoodsNode* row);

  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchMoved(stage::Touch* touch) override;
  void onTouchEnded(stage::Touch* touch) override;
  void onExit() override;

  // --- for tests
  int getCurrentTab() const { return m_currentTab; }
  GoodsList* getList(int tab) const;
  stage::MenuItem* getTab(int tab) const;
  const stage::RefVector<GameCard>& getCardItems() const { return m_cardItems; }
  bool isDragging() const { return m_dragging; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  ExchangeShop() = default;
  void findTabs();
  // Opens the shared card-detail popup on the card, in this shop.
  void showCardDetail(GameCard* card);

  int m_currentTab = 0;
  stage::Point m_touchStart;
  bool m_dragging = false;
  std::array<stage::RefPtr<GoodsList>, kTabs> m_lists;
  std::array<stage::RefPtr<stage::MenuItem>, kTabs> m_tabs;
  stage::RefVector<GameCard> m_cardItems;              // every card shown as an item
  stage::RefVector<ExchangeShopGoodsNode> m_cardRows;  // the row of each, index for index
  stage::RefPtr<stage::LabelTTF> m_moneyA;
  stage::RefPtr<stage::LabelTTF> m_moneyB;
};

using ExchangeShopLoader = ScreenLoader<ExchangeShop>;

// The shop's scene: the view, then the player frame at z 100.
class GOTOExchangeShop : public SceneFactory {
 public:
  void createExchangeShopView();
};
