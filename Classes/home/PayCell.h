#pragma once
// One stone offer of the stone shop: its stones, price and average texts and its buy button. Scene file
// "stoneBuyNode.ccbi" (root class "stoneBuyNode"); the row is named "offer<ID>" for the rig and the
// desktop host. Its buy button ("buttonBuy") asks the shop that made it to order the offer.

#include <string>

#include "core/GameScreen.h"
#include "engine/LabelTTF.h"

class Pay;

class PayCell : public GameScreen {
 public:
  static constexpr int kMenuTag = 1;
  static constexpr int kMenuPriority = -10;

  static PayCell* create() { return createScreen(new PayCell()); }
  const char* kind() const override { return "PayCell"; }

  // The offer's texts and ID, and the shop that orders it (not retained: the shop forgets its cells
  // before it goes).
  void initData(int offerId, const std::string& stones, const std::string& price, const std::string& average,
                Pay* shop);
  void setShop(Pay* shop) { m_shop = shop; }

  void buyClicked(stage::Ref* sender);

  int getOfferId() const { return m_offerId; }
  // The offer's name as the player sees it: the text of its stones label.
  std::string getOfferName() const;

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  PayCell() = default;

  int m_offerId = -1;
  Pay* m_shop = nullptr;
  stage::RefPtr<stage::LabelTTF> m_stoneNumber;
  stage::RefPtr<stage::LabelTTF> m_costMoney;
  stage::RefPtr<stage::LabelTTF> m_averageCost;
};

using PayCellViewLoader = ScreenLoader<PayCell>;

class CreatePayCellItem {
 public:
  // A new offer row read from its file (null, logged, when the file gives none).
  static PayCell* createPayCellItem();
};
