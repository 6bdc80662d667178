#pragma once
// The stone shop: the stone offers of "config_StoneBuy.json" in a scrolling list (PayCell), and the
// card-bag expansion (5 places for 100 stones). Read from "stoneBuy.ccbi" (loader "stoneBuy") by
// GoToPayScene, anew for every visit; opened from the home's and the player frame's stone buttons.
//
// Buying an offer first asks the server for an order (Recharge_req with the offer and the stored
// "guid"); only a granted order starts the platform payment (StonePayment), with the offer's name
// (its stones text), its price as the offer table gives it and the order id. One order at a time:
// from the request to its reply a buy button does nothing, and a reply with no order outstanding
// starts nothing. The stones come from the server later; the payment's result changes nothing.
//
// The expansion's confirmation (frameBagBuy) shows the capacity now and after ("MAX" in both above
// 199 places); its "buttonYes" sends ExpansionCardBag_req once per press until the reply, which adds
// the 5 places and takes the 100 stones on success (both held to the int range). A marker beside
// the list follows the scrolling. The screen's own update does nothing: the player frame pumps the
// replies.

#include <string>

#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/RefContainers.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "home/PayCell.h"

namespace GH {
class Recharge_res;
class ExpansionCardBag_res;
}  // namespace GH

class Pay : public GameScreen, public stage::ScrollViewDelegate {
 public:
  static constexpr int kPopupZ = 80;
  static constexpr int kScrollZ = 10;
  static constexpr int kOverlayZ = 99;
  static constexpr float kContainerWidth = 640;
  static constexpr float kContainerHeight = 940;
  static constexpr int kPp1 = 228;
  static constexpr int kExpansionPlaces = 5;
  static constexpr int kExpansionStones = 100;
  // The node that holds what stands above the list (the stones, the expansion's button).
  static constexpr const char* kTopName = "shopTop";

  static Pay* create() { return createScreen(new Pay()); }
  const char* kind() const override { return "Pay"; }

  // --- buttons
  void buyBagClicked(stage::Ref* sender);  // "buttonBagBuy"
  void yesClicked(stage::Ref* sender);     // "buttonYes"
  void noClicked(stage::Ref* sender);      // "buttonNo"

  // An offer's buy button: the order for it, unless one is outstanding.
  void requestRecharge(PayCell* cell);
  // The offer being bought.
  void setselectState(const std::string& name, float price);

  // --- replies, observed from creation until the shop leaves the stage
  void rechargeCallBack(const GH::Recharge_res& reply);
  void bugBagCallBack(const GH::ExpansionCardBag_res& reply);

  void onScrollViewScrolled(stage::ScrollView* view) override;
  void onExit() override;

  // --- state, for tests
  bool isOrderOutstanding() const { return m_orderOutstanding; }
  const std::string& getSelectedOfferName() const { return m_selectedOfferName; }
  float getSelectedOfferPrice() const { return m_selectedOfferPrice; }
  float getScrollStartY() const { return m_scrollStartY; }
  stage::ScrollView* getScrollView() const { return m_scrollView.get(); }
  const stage::RefVector<PayCell>& getCells() const { return m_cells; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  Pay() = default;

  float m_heightOffset = 0;
  std::string m_selectedOfferName;
  float m_selectedOfferPrice = 0;
  float m_scrollStartY = 0;
  bool m_orderOutstanding = false;
  bool m_expansionOutstanding = false;
  stage::RefVector<PayCell> m_cells;
  stage::RefPtr<stage::ScrollView> m_scrollView;

  stage::RefPtr<stage::Sprite> m_frameBagBuy;
  stage::RefPtr<stage::LabelTTF> m_bagCount;
  stage::RefPtr<stage::LabelTTF> m_newBagCount;
  stage::RefPtr<stage::Sprite> m_casting;
  stage::RefPtr<stage::Sprite> m_iconPoint;
  stage::RefPtr<stage::LabelTTF> m_stoneNumber;
};

using PayViewLoader = ScreenLoader<Pay>;

// The stone shop's scene: the player frame (10), then the shop, whose file's timelines it keeps.
class GoToPayScene : public SceneFactory {
 public:
  void gotoPayScene();
};
