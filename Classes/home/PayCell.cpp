/*
 * Fills an offer row with its texts and passes a buy press on to the shop through a plain pointer.
 * Until initData has run, the ID is -1 and the pointer is null.
 */
#include "home/PayCell.h"

#include "core/ClassFactory.h"
#include "core/ScreenHelpers.h"
#include "engine/Menu.h"
#include "home/Pay.h"

PayCell* CreatePayCellItem::createPayCellItem() {
  return dynamic_cast<PayCell*>(
      ClassFactory::produceViewNode("stoneBuyNode.ccbi", "stoneBuyNode", PayCellViewLoader::loader()));
}

bool PayCell::init() {
  GH_BIND_MEMBER("stoneNumber", m_stoneNumber);
  GH_BIND_MEMBER("costMoney", m_costMoney);
  GH_BIND_MEMBER("averageCost", m_averageCost);
  bindMenuHandler("buttonBuy", STAGE_SEL_NOTIFY(PayCell::buyClicked));
  setBecomesCurrentView(false);
  return true;
}

void PayCell::onStageEntered() {
  if (auto* menu = dynamic_cast<stage::Menu*>(getChildByTag(kMenuTag))) menu->setTouchPriority(kMenuPriority);
}

void PayCell::initData(int offerId, const std::string& stones, const std::string& price,
                       const std::string& average, Pay* shop) {
  m_offerId = offerId;
  m_shop = shop;
  setName("offer" + std::to_string(offerId));
  if (m_stoneNumber) m_stoneNumber->setString(stones);
  if (m_costMoney) m_costMoney->setString(price);
  if (m_averageCost) m_averageCost->setString(average);
}

std::string PayCell::getOfferName() const {
  // Empty when no label was bound, even if initData received a text.
  return m_stoneNumber ? m_stoneNumber->getString() : std::string();
}

void PayCell::buyClicked(stage::Ref*) {
  playButtonSound();
  // Null before initData and again after Pay::onExit; a press then plays the sound and orders
  // nothing.
  if (m_shop != nullptr) m_shop->requestRecharge(this);
}
