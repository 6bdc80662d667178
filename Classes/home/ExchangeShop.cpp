/*
 * Runs the four-tab exchange: entering the stage raises the waiting overlay and asks for the event
 * goods, and the reply refills the lists, selects the first tab and lowers the overlay. Rows that
 * show a card register it with the shop, which keeps cards and rows in two parallel arrays. A tap
 * walks these arrays to find the card under the finger and opens its detail popup. The rows hold a
 * plain pointer back to the shop, so leaving the stage cuts those pointers before the lists are
 * released.
 */
#include "home/ExchangeShop.h"

#include <cstdlib>
#include <string>

#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenHelpers.h"
#include "core/ScreenLinks.h"
#include "core/ServerList.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

// Each of the four tabs offers a few dozen goods: its list is read up to this many.
constexpr int kMaxShopGoods = 200;
// The name passed to readUpTo for each tab's list, in tab order.
const char* const kTabLists[4] = {"exchange goods 1", "exchange goods 2", "exchange goods 3",
                                  "exchange goods 4"};

// Whether the point of the window lies on the card standing in its row.
bool hits(const stage::Node* card, const stage::Point& world) {
  // A card without a parent is in no row at the moment, so it has no place on the screen to be
  // hit.
  return card != nullptr && card->getParent() != nullptr && card->containsWorldPoint(world);
}

void bounce(stage::Node* node, float small, float normal) {
  node->runAction(
      stage::Sequence::create({stage::ScaleTo::create(0.1f, small), stage::ScaleTo::create(0.1f, normal)}));
}

}  // namespace

void GOTOExchangeShop::createExchangeShopView() {
  stage::Node* screen =
      readScreen("exchangeShopLayer.ccbi", "exchangeShopLayer", ExchangeShopLoader::loader());
  if (screen == nullptr) return;  // logged; the running scene stays
  addScreen(screen);
  addPlayerFrame(100);
  show();
}

bool ExchangeShop::init() {
  GH_BIND_MEMBER("moneyA", m_moneyA);
  GH_BIND_MEMBER("moneyB", m_moneyB);
  bindMenuHandler("shopClick01", STAGE_SEL_NOTIFY(ExchangeShop::gotoShop01));
  bindMenuHandler("shopClick02", STAGE_SEL_NOTIFY(ExchangeShop::gotoShop02));
  bindMenuHandler("shopClick03", STAGE_SEL_NOTIFY(ExchangeShop::gotoShop03));
  bindMenuHandler("shopClick04", STAGE_SEL_NOTIFY(ExchangeShop::gotoShop04));
  observe(&ExchangeShop::initData);
  setBecomesCurrentView(false);
  setTouchMode(stage::TouchMode::OneByOne);
  return true;
}

void ExchangeShop::onStageEntered() {
  // The overlay goes up before the goods are asked for and stays until initData takes it down.
  if (NewWorkConnection* overlay = m_gameManager->getConnectWaitingViewInit()) {
    addChild(overlay, kOverlayZ);
    overlay->setNetWorkConnection(1);
  }
  findTabs();
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->bigEvent(m_gameManager->m_playerInfo.uid);
  setTouchEnabled(true);
}

void ExchangeShop::findTabs() {
  stage::Node* holder = getChildByTag(kTabNodeTag);
  auto* menu = holder != nullptr ? dynamic_cast<stage::Menu*>(holder->getChildByTag(kTabMenuTag)) : nullptr;
  if (menu == nullptr) {
    stage::log("exchange shop: no tab menu");
    return;
  }
  menu->setTouchPriority(kTabMenuPriority);
  // Tags start at 1 and tabs at 0, so tab 0 is the child of tag 1 and tab 3 the child of tag 4. A
  // child that is no menu item leaves its entry null.
  for (int t = 0; t < kTabs; ++t) m_tabs[t] = dynamic_cast<stage::MenuItem*>(menu->getChildByTag(t + 1));
}

void ExchangeShop::onExit() {
  // Holds the shop alive to the end of this method, whatever the removals below release.
  stage::RefPtr<ExchangeShop> keep(this);
  for (stage::RefPtr<GoodsList>& list : m_lists) {
    if (!list) continue;
    // The rows do not own the shop; a row kept alive elsewhere must not go on pointing at it.
    for (stage::Node* row : list->getRows())
      if (auto* goods = dynamic_cast<ExchangeShopGoodsNode*>(row)) goods->setShop(nullptr);
    list->deleteAllCell();
    list->removeAllChildren();
    list.reset();
  }
  m_cardItems.clear();
  m_cardRows.clear();
  for (stage::RefPtr<stage::MenuItem>& tab : m_tabs) tab.reset();
  GameScreen::onExit();
}

GoodsList* ExchangeShop::getList(int tab) const {
  return tab >= 0 && tab < kTabs ? m_lists[tab].get() : nullptr;
}

stage::MenuItem* ExchangeShop::getTab(int tab) const {
  return tab >= 0 && tab < kTabs ? m_tabs[tab].get() : nullptr;
}

void ExchangeShop::addCardItem(GameCard* card, ExchangeShopGoodsNode* row) {
  if (card == nullptr || row == nullptr) return;
  // Both arrays grow together here and are cleared together, because onTouchEnded pairs them by
  // index.
  m_cardItems.pushBack(card);
  m_cardRows.pushBack(row);
}

// ---- the goods

void ExchangeShop::initData(const GH::getEventExchangeGoods_res& reply) {
  // Every reply lists the goods anew: the special events ask too, so two replies may reach the shop.
  m_cardItems.clear();
  // Emptied before the lists are refilled, since rows append their cards as they are filled; old
  // entries would otherwise stay and answer taps.
  m_cardRows.clear();
  for (int t = 1; t < kTabs; ++t) setUsable(m_tabs[t], true);
  setUsable(m_tabs[0], false);
  m_currentTab = 0;
  if (m_moneyA) m_moneyA->setString(std::to_string(reply.exa()));
  if (m_moneyB) m_moneyB->setString(std::to_string(reply.exb()));

  GameManager* gm = m_gameManager;
  int tab = 0;
  // The order of these four lists is the tab order: it picks the entry of m_lists and kTabLists,
  // and the tab number given to the rows.
  for (const auto* entries : {&reply.exgoods1(), &reply.exgoods2(), &reply.exgoods3(), &reply.exgoods4()}) {
    stage::RefPtr<GoodsList>& list = m_lists[tab];
    if (!list) {
      list = GoodsList::create();
    } else {
      list->deleteAllCell();
    }
    int index = 0;
    for (const auto& entry : readUpTo(*entries, kMaxShopGoods, kTabLists[tab])) {
      // Counted before the template check, so a good that is left out still uses up its position:
      // with the second of three left out, the others keep 0 and 2.
      const int position = index++;
      // Card id 0 means the good is something other than a card, and it passes; only a card id
      // without a template is dropped.
      if (entry.cardid() != 0 && gm->getCardProperty(entry.cardid()) == nullptr) {
        stage::log("exchange shop: good %d names no card template %d; left out", entry.goodid(),
                   entry.cardid());
        continue;
      }
      ExchangeShopGoodsNode::Item item;
      item.cardId = entry.cardid();
      item.friendship = entry.friendship();
      item.money = entry.money();
      item.dragonStone = entry.dragonstone();
      item.cardBag = entry.cardbag();
      item.spId = entry.spid();
      item.cost = entry.cost();
      list->addCell(entry.goodid(), item, entry.eventexchangea(), entry.eventexchangeb(),
                    entry.exchangecardnum(), position, this, tab);
    }
    list->flash();
    list->setPosition(0, 130);
    list->setVisible(tab == 0);
    // A list made by an earlier reply is emptied and used again, so it is already a child and must
    // not be added twice.
    if (list->getParent() == nullptr) addChild(list.get(), kListZ);
    ++tab;
  }
  showWaitingOverlay(false);
}

// ---- the tabs

void ExchangeShop::showTab(int tab) {
  // Also guards the indexing below. The early return for the current tab matters too: going on
  // would show its list and then hide it again.
  if (tab == m_currentTab || tab < 0 || tab >= kTabs) return;
  if (m_lists[tab]) m_lists[tab]->setVisible(true);
  setUsable(m_tabs[tab], false);
  if (m_lists[m_currentTab]) m_lists[m_currentTab]->setVisible(false);
  setUsable(m_tabs[m_currentTab], true);
  m_currentTab = tab;
}

void ExchangeShop::gotoShop01(stage::Ref*) {
  showTab(0);
}

void ExchangeShop::gotoShop02(stage::Ref*) {
  showTab(1);
}

void ExchangeShop::gotoShop03(stage::Ref*) {
  showTab(2);
}

void ExchangeShop::gotoShop04(stage::Ref*) {
  showTab(3);
}

// ---- a tap on a card

bool ExchangeShop::onTouchBegan(stage::Touch* touch) {
  m_touchStart = touch->getLocation();
  m_dragging = false;
  return true;
}

void ExchangeShop::onTouchMoved(stage::Touch* touch) {
  // Only sideways movement counts, cut to whole units: 9.8 becomes 9 and is still a tap, 10 is a
  // drag. Each move is measured from the start of the touch, so a finger that comes back within 9
  // makes it a tap again.
  const int distance = static_cast<int>(std::abs(touch->getLocation().x - m_touchStart.x));
  m_dragging = distance > kDragDistance;
}

void ExchangeShop::onTouchEnded(stage::Touch* touch) {
  if (m_dragging) return;
  const stage::Point point = touch->getLocation();
  for (size_t i = 0; i < m_cardRows.size(); ++i) {
    ExchangeShopGoodsNode* row = m_cardRows.at(i);
    // The arrays hold the cards of all four tabs, so rows of other tabs and rows off the stage are
    // passed over before any hit test.
    if (row->getFlag() != m_currentTab || !row->isRunning()) continue;
    GameCard* item = m_cardItems.at(i);
    if (item != nullptr && hits(item->getCardNode(), point)) {
      bounce(item->getCardNode(), 0.35f, ExchangeShopGoodsNode::kItemCardScale);
      showCardDetail(item);
      return;
    }
    // The material card is reached through its row and has no array entry of its own; it is tried
    // after the item of the same row.
    GameCard* material = row->getMaterialCard();
    if (material != nullptr && hits(material->getCardNode(), point)) {
      bounce(material->getCardNode(), 0.16f, ExchangeShopGoodsNode::kMaterialCardScale);
      showCardDetail(material);
      return;
    }
  }
}

void ExchangeShop::showCardDetail(GameCard* card) {
  // The popup's on-stage step hides its buttons: it joins the shop before it is filled.
  stage::Layer* detail = m_gameManager->getCardInfoInit();
  if (detail == nullptr) return;
  detail->setPosition(0, -60);
  addChild(detail, kCardDetailZ);
  detail->setVisible(true);
  detail->setTouchPriority(kCardDetailPriority);
  detail->setTouchEnabled(true);
  // The popup is held as a plain layer; the card can be given only to one that also implements
  // CardDetailLink.
  if (auto* link = dynamic_cast<CardDetailLink*>(detail)) link->showCardInfo(card);
}
