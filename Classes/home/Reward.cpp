/*
 * Runs the gift bag popup from the first request to its removal. Coming on stage sends myGift, and
 * playerGiftCallBack builds the list from the reply. A row's claim button stores its index here
 * through setSelectedIndex and sends the claim, and getPlayerGiftCallBack uses that index to drop
 * the row. oneClickgift claims everything and getAllGiftCallBack empties the list. Rows hold a
 * plain pointer to the popup, so forgetRows has to run before the rows or the popup go.
 */
#include "home/Reward.h"

#include <string>
#include <vector>

#include "core/CardBagCell.h"
#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "core/ServerList.h"
#include "core/TipsLabel.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "home/ClaimRules.h"
#include "home/HomeLayer.h"
#include "home/HomeTouch.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

// The gift bag holds the gifts of a few weeks: its lists are read up to this many entries.
constexpr int kMaxGifts = 500;

// Entry i of a reply's list, or the value given when the list is shorter.
template <typename List, typename Value>
Value entryOr(const List& list, int i, Value missing) {
  // The reply's lists run in parallel but may differ in length; i must not be negative.
  return i < list.size() ? Value(list.Get(i)) : missing;
}

}  // namespace

Reward* CreateRewardLayer::createRewardLayer() {
  return dynamic_cast<Reward*>(
      ClassFactory::produceViewNode("giftBag.ccbi", "giftBag", RewardViewLoader::loader()));
}

bool Reward::init() {
  bindMenuHandler("buttonClose", STAGE_SEL_NOTIFY(Reward::closeClick));
  bindMenuHandler("oneClickGet", STAGE_SEL_NOTIFY(Reward::oneClickgift));
  observe(&Reward::playerGiftCallBack);
  observe(&Reward::getPlayerGiftCallBack);
  observe(&Reward::getAllGiftCallBack);
  // The popup leaves the screen beneath it as the current view, which closeClick looks up to hand
  // touches back.
  setBecomesCurrentView(false);
  return true;
}

void Reward::onStageEntered() {
  stage::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("usualRes.plist", "usualRes.png");
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->myGift(m_gameManager->m_playerInfo.uid);
  showWaitingOverlay(true);
  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
}

bool Reward::onTouchBegan(stage::Touch*) {
  return true;
}

stage::MenuItem* Reward::getOneClickButton() const {
  stage::Node* menu = getChildByTag(kMenuTag);
  return menu != nullptr ? dynamic_cast<stage::MenuItem*>(menu->getChildByTag(kOneClickTag)) : nullptr;
}

void Reward::setOneClickEnabled(bool enabled) const {
  if (stage::MenuItem* button = getOneClickButton()) button->setEnabled(enabled);
}

void Reward::playerGiftCallBack(const GH::PlayerGift_res& reply) {
  showWaitingOverlay(false);
  if (reply.ret() < 0) return;
  if (m_list) {  // a list asked for again replaces the one shown
    forgetRows();
    m_list->removeFromParent();
  }
  m_list = RewardList::create();
  setOneClickEnabled(reply.giftid_size() > 0);
  const int gifts = readableLength("gifts", reply.giftid_size(), kMaxGifts);
  for (int i = 0; i < gifts; ++i) {
    // i becomes the row's index for good: after row 1 of 0, 1, 2 is claimed, the last row moves up
    // but keeps index 2, by which deleteCell still finds it.
    m_list->addCell(reply.giftid(i), entryOr(reply.giftnumber(), i, 0), entryOr(reply.gifttype(), i, 0),
                    entryOr(reply.giftway(), i, 0), entryOr(reply.gifttime(), i, std::string()),
                    entryOr(reply.cardid(), i, 0), i, this);
  }
  m_list->flash();
  m_list->setPosition(-320, -410);
  addChild(m_list.get(), kListZ);
}

void Reward::addGiftCard(int cardId, int cardIndex) {
  GameManager* gm = m_gameManager;
  // The bag table is keyed by bag index, so this test comes before any card is made, and the card
  // already held stays.
  if (gm->m_bagCardTable.contains(cardIndex)) {
    stage::log("gift bag: the bag already holds a card of bag index %d; the gift's card is not added",
               cardIndex);
    return;
  }
  auto cell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
  cell->cardId = cardId;
  cell->cardIndex = cardIndex;
  cell->bagIndex = cardIndex;
  // produceCard is given only the cell, so its ids have to be set first; null means there is no
  // such template.
  GameCard* card = ClassFactory::produceCard(cell.get());
  if (card == nullptr) {
    stage::log("gift bag: the card of bag index %d has no template %d; it is not added", cardIndex, cardId);
    return;
  }
  gm->cardsAdd(card);
}

void Reward::getPlayerGiftCallBack(const GH::GetPlayerGift_res& reply) {
  showWaitingOverlay(false);
  if (reply.ret() < 0) return;
  m_gameManager->addhint(
      TipsLabel::serverText(reply.content_1(), reply.highlightcontent(), reply.content_2()), this, 0);
  // A cardindex of 0 means the gift brought no card. The row goes in either case, even when
  // addGiftCard declines the card.
  if (reply.cardindex() != 0) addGiftCard(reply.cardid(), reply.cardindex());
  if (!m_list) return;
  m_list->deleteCell(m_selectedIndex);
  m_list->flash();
  if (m_list->getCellCount() == 0) setOneClickEnabled(false);
}

void Reward::oneClickgift(stage::Ref*) {
  playButtonSound();
  showWaitingOverlay(true);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getAllGift(m_gameManager->m_playerInfo.uid);
}

void Reward::getAllGiftCallBack(const GH::GetAllGift_res& reply) {
  showWaitingOverlay(false);
  if (reply.ret() < 0) return;
  setOneClickEnabled(false);
  const int cards = readableLength("claimed gift cards", reply.cardindex_size(), kMaxGifts);
  for (int i = 0; i < cards; ++i) {
    // Bag indexes and templates pair up by position: with three indexes and two templates, the
    // third is logged and the loop goes on.
    if (i >= reply.cardid_size()) {
      stage::log("gift bag: the card of bag index %d comes without a template; it is not added",
                 reply.cardindex(i));
      continue;
    }
    addGiftCard(reply.cardid(i), reply.cardindex(i));
  }
  const std::vector<std::string> hints = ClaimRules::claimAllHints(
      ClaimRules::textList(reply.content_1()), ClaimRules::textList(reply.highlightcontent()),
      ClaimRules::textList(reply.content_2()));
  for (const std::string& hint : readUpTo(hints, kMaxGifts, "claimed gift hints"))
    m_gameManager->addhint(hint, this, 0);
  if (m_list) {
    forgetRows();
    m_list->deleteAllCell();
    m_list->flash();
  }
}

void Reward::forgetRows() {
  if (!m_list) return;
  for (stage::Node* row : m_list->getRows())
    if (auto* cell = dynamic_cast<RewardCell*>(row)) cell->setPopup(nullptr);
}

void Reward::closeClick(stage::Ref*) {
  // Removing the popup below may drop its last reference, and m_gameManager is still read
  // afterwards; this reference keeps the object alive until the method returns.
  stage::RefPtr<Reward> keep(this);
  playButtonSound();
  setVisible(false);
  if (m_list) {
    forgetRows();
    m_list->deleteAllCell();
  }
  stage::Layer* view = m_gameManager->getCurrentView();
  if (view != nullptr) view->setTouchEnabled(true);
  if (auto* home = dynamic_cast<HomeLayer*>(view)) {
    if (HomeTouch* mask = home->getMask()) mask->setVisible(false);
    home->deleteReward();
  } else if (getParent() != nullptr) {
    removeFromParent();  // not over a home: the popup takes itself off
  }
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->updateIndex(m_gameManager->m_playerInfo.uid);
}

// Covers a removal that does not go through closeClick: rows still in the list lose their pointer
// before the popup is gone. After closeClick the list is already empty and forgetRows finds
// nothing to do.
void Reward::onExit() {
  forgetRows();
  setTouchEnabled(false);
  GameScreen::onExit();
}
