/*
 * Runs two purchases, each guarded by its own outstanding flag between request and reply. A press
 * on an offer row goes through requestRecharge to the server, and rechargeCallBack then starts the
 * payment with the name and price kept in members meanwhile. The bag expansion goes from
 * buyBagClicked through yesClicked to bugBagCallBack, which updates the player record and the
 * numbers on show. The rows are built from the offer table on entering the stage, and onExit cuts
 * their pointers to the shop before dropping them.
 */
#include "home/Pay.h"

#include "core/ClampedMath.h"
#include "core/ConfigTables.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenHelpers.h"
#include "core/ScreenLinks.h"
#include "core/StonePayment.h"
#include "core/TipsLabel.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "home/PayRules.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

void GoToPayScene::gotoPayScene() {
  stage::Node* screen = readScreen("stoneBuy.ccbi", "stoneBuy", PayViewLoader::loader());
  if (screen == nullptr) return;  // logged; the running scene stays
  addPlayerFrame(10);
  addScreen(screen, 0);
  show();
}

bool Pay::init() {
  GH_BIND_MEMBER("frameBagBuy", m_frameBagBuy);
  GH_BIND_MEMBER("bagCount", m_bagCount);
  GH_BIND_MEMBER("newBagCount", m_newBagCount);
  GH_BIND_MEMBER("casting", m_casting);
  GH_BIND_MEMBER("iconPoint", m_iconPoint);
  GH_BIND_MEMBER("stoneNumber", m_stoneNumber);
  bindMenuHandler("buttonBagBuy", STAGE_SEL_NOTIFY(Pay::buyBagClicked));
  bindMenuHandler("buttonYes", STAGE_SEL_NOTIFY(Pay::yesClicked));
  bindMenuHandler("buttonNo", STAGE_SEL_NOTIFY(Pay::noClicked));
  observe(&Pay::rechargeCallBack);
  observe(&Pay::bugBagCallBack);
  setStageSettings(GAME_SCENE_STONE_SHOP, kNoScreenCode, kKeepViewType);

  m_heightOffset = tallLayoutOffset();
  m_gameManager->setCurrentView(this);
  if (NewWorkConnection* overlay = m_gameManager->getConnectWaitingViewInit()) {
    addChild(overlay, kOverlayZ);
    overlay->setNetWorkConnection(0);
  }
  const playInfo& player = m_gameManager->m_playerInfo;
  StonePayment::setRoleEntries(player.uid, player.name, player.level, player.moneyNum);
  return true;
}

void Pay::onStageEntered() {
  // The list is added at depth 10 further down; at depth 80 the confirmation and the marker stay
  // in front of it.
  for (stage::Sprite* node : {m_frameBagBuy.get(), m_iconPoint.get(), m_casting.get()})
    if (node != nullptr) node->setZOrder(kPopupZ);
  // What stands above the list moves up with the taller list of the tall layout.
  if (stage::Node* top = getChildByName(kTopName)) top->setPositionY(top->getPositionY() + m_heightOffset);

  stage::Layer* container = stage::Layer::create();
  container->setContentSize(stage::Size(kContainerWidth, kContainerHeight));
  // With no tall offset the container starts at -370, so its top is at 940 - 370 = 570, 10 below
  // the top of the 580 high view.
  container->setPosition(0, m_heightOffset - 370);
  int i = 0;
  for (const auto& entry : m_gameManager->m_stoneOfferTable) {
    const BuyStoneElement* offer = entry.second.get();
    PayCell* cell = CreatePayCellItem::createPayCellItem();
    if (cell == nullptr) continue;
    cell->initData(offer->ID, offer->number, offer->rmb, offer->average, this);
    // i advances only for a row that was made, so a failed one leaves no gap. Rows stand at 880,
    // 750, 620 and so on; the seventh, at 100, still fits the fixed container height.
    cell->setPosition(320, PayRules::offerY(i++));
    container->addChild(cell);
    m_cells.pushBack(cell);
  }
  if (m_stoneNumber) m_stoneNumber->setString(std::to_string(m_gameManager->m_playerInfo.moneyNum));

  m_scrollView = stage::ScrollView::create(stage::Size(640, 580 + m_heightOffset), container);
  m_scrollView->setDirection(stage::ScrollDirection::Vertical);
  m_scrollView->setAnchorPoint(stage::Point(0, 0));
  m_scrollView->setPosition(0, 108);
  m_scrollView->setDelegate(this);
  addChild(m_scrollView.get(), kScrollZ);
  m_scrollStartY = container->getPositionY();
}

void Pay::onScrollViewScrolled(stage::ScrollView* view) {
  // With a start of -370, the unscrolled list puts the marker at 130 + 550 x 0.99 = 674.5, and a
  // container y of -185 gives 0.5, so 405.
  if (m_iconPoint && view != nullptr && view->getContainer() != nullptr)
    m_iconPoint->setPositionY(PayRules::markerY(view->getContainer()->getPositionY(), m_scrollStartY));
}

// ---- the offers

void Pay::setselectState(const std::string& name, float price) {
  m_selectedOfferName = name;
  m_selectedOfferPrice = price;
}

void Pay::requestRecharge(PayCell* cell) {
  if (cell == nullptr) return;
  if (m_orderOutstanding) {
    stage::log("stone shop: an order is outstanding; offer %d waits", cell->getOfferId());
    return;
  }
  const BuyStoneElement* offer = m_gameManager->m_stoneOfferTable.get(cell->getOfferId());
  if (offer == nullptr) {
    stage::log("stone shop: offer %d has no record", cell->getOfferId());
    return;
  }
  showWaitingOverlay(true);
  // rechargeCallBack takes the name and price from here, not from the reply; the guard above keeps
  // a second press from replacing them while the order is outstanding.
  setselectState(cell->getOfferName(), offer->money);
  m_orderOutstanding = true;
  const std::string guid = stage::UserDefault::getInstance()->getStringForKey("guid");
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->buyDiamond(m_gameManager->m_playerInfo.uid, offer->ID, guid);
}

void Pay::rechargeCallBack(const GH::Recharge_res& reply) {
  if (!m_orderOutstanding) {
    stage::log("stone shop: an order reply (ret %d) came with no order outstanding; nothing is paid",
               reply.ret());
    return;
  }
  m_orderOutstanding = false;
  showWaitingOverlay(false);
  // Here 0 counts as a refusal, whereas bugBagCallBack goes on with a ret of 0.
  if (reply.ret() <= 0) {
    m_gameManager->addhint(
        TipsLabel::serverText(reply.content_1(), reply.highlightcontent(), reply.content_2()), nullptr, 0);
    return;
  }
  stage::log("stone shop: order %s granted", reply.dealseq().c_str());
  StonePayment::payOrder(m_selectedOfferName, m_selectedOfferPrice, kPp1, this, reply.dealseq());
}

// ---- the bag expansion

void Pay::buyBagClicked(stage::Ref*) {
  playButtonSound();
  // A capacity of 195 shows 195 and 200, 199 shows 199 and 204, and 200 shows "MAX" twice.
  const PayRules::ExpansionLabels labels = PayRules::expansionLabels(m_gameManager->m_playerInfo.bagMaxSize);
  if (m_bagCount) m_bagCount->setString(labels.now);
  if (m_newBagCount) m_newBagCount->setString(labels.after);
  setShown(m_frameBagBuy, true);
}

void Pay::yesClicked(stage::Ref*) {
  playButtonSound();
  if (m_expansionOutstanding) return;
  m_expansionOutstanding = true;
  showWaitingOverlay(true);
  setShown(m_frameBagBuy, false);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->buyBag(m_gameManager->m_playerInfo.uid);
}

void Pay::noClicked(stage::Ref*) {
  playButtonSound();
  setShown(m_frameBagBuy, false);
}

void Pay::bugBagCallBack(const GH::ExpansionCardBag_res& reply) {
  m_expansionOutstanding = false;
  showWaitingOverlay(false);
  // The server's text is shown for success and failure alike, so it comes before the check of ret.
  m_gameManager->addhint(
      TipsLabel::serverText(reply.content_1(), reply.highlightcontent(), reply.content_2()), nullptr, 0);
  if (reply.ret() < 0) return;
  playInfo& player = m_gameManager->m_playerInfo;
  auto* frame = dynamic_cast<PlayerFrameLink*>(m_gameManager->getPlayerInfoView());
  if (frame != nullptr) {
    // This takes an increase, and PlayerInforScreen's version adds it to the same player record.
    // The record is therefore changed directly only without a frame; doing both would count the 5
    // places twice.
    frame->setPlayerBagMax(kExpansionPlaces);
  } else {
    player.bagMaxSize = addClamped(player.bagMaxSize, kExpansionPlaces);
  }
  player.moneyNum = subClamped(player.moneyNum, kExpansionStones);
  if (m_stoneNumber) m_stoneNumber->setString(std::to_string(player.moneyNum));
  // Unlike the bag call, this one takes the new total, which has already been reduced above.
  if (frame != nullptr) frame->setPlayerMoneyInfo(player.moneyNum);
}

void Pay::onExit() {
  // Holds a reference until the end, so that the members used after GameScreen::onExit still exist
  // if leaving the stage drops the last other one.
  stage::RefPtr<Pay> keep(this);
  // A cell's shop pointer is not counted, so a cell that outlives the shop must not keep it.
  for (PayCell* cell : m_cells) cell->setShop(nullptr);
  GameScreen::onExit();
  for (PayCell* cell : m_cells) cell->removeAllChildren();
  m_cells.clear();
  m_scrollView.reset();
}
