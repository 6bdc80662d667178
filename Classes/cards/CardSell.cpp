/*
 * Shows copies of the cards in GameManager's selection list and asks the player to confirm a sale
 * or a strengthening. The view type found in init is kept in m_openingMode and decides what
 * confirm and cancel do; both write it back to GameManager first. In a sale, confirm sends the bag
 * indexes and the reply handler takes the cards out of the bag; in a strengthening the answer goes
 * to the preview of the parent CardUpgrade. The selection list has to be filled before the frame
 * enters the stage and stay the same while it is shown, since touches and confirm read it again.
 */
#include "cards/CardSell.h"

#include <vector>

#include "cards/BagDetailView.h"
#include "cards/BagRules.h"
#include "cards/CardSellRules.h"
#include "cards/CardUpgrade.h"
#include "cards/CardUpgradePreview.h"
#include "cards/CardWorkHelpers.h"
#include "core/ClassFactory.h"
#include "core/ConfigTables.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenHelpers.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/SoundEngine.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

constexpr float kCopyScale = 0.5f;

}  // namespace

bool CardSell::init() {
  GH_BIND_MEMBER("sellingPriceLabel", m_sellingPriceLabel);
  GH_BIND_MEMBER("sellGold", m_sellGold);
  GH_BIND_MEMBER("upgradeConfirmLabel", m_upgradeConfirmLabel);
  GH_BIND_MEMBER("sellMenu", m_sellMenu);
  GH_BIND_MEMBER("cardFrame", m_cardFrame);
  bindMenuHandler("sellBtnOnClick", STAGE_SEL_NOTIFY(CardSell::cardSellCallback));
  bindMenuHandler("sellCancelBtnOnClick", STAGE_SEL_NOTIFY(CardSell::cardSellCancelCallback));
  observe(&CardSell::GetCardSellChangeCallBack);
  setBecomesCurrentView(false);

  m_heightOffset = isTallLayout() ? 91.0f : 0.0f;
  m_openingMode = m_gameManager->m_viewType;
  // The two strengthen modes keep this list because the strengthen screen takes its base card from
  // it; in the other modes old entries are dropped.
  if (m_openingMode != BagRules::kMaterialPicking && m_openingMode != BagRules::kBasePicking)
    m_gameManager->m_currentCardList.clear();
  // Stands for no tapped copy; showCopyDetail ignores it.
  m_tappedIndex = -1;
  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
  scheduleUpdate();
  if (NewWorkConnection* overlay = m_gameManager->getConnectWaitingViewInit()) {
    addChild(overlay, kOverlayZ);
    overlay->setNetWorkConnection(0);
  }
  return true;
}

// Asks GameManager's present view type and not m_openingMode, so the answer follows a change made
// after init.
bool CardSell::isSale() const {
  return m_gameManager->m_viewType == BagRules::kSellPicking ||
         m_gameManager->m_viewType == BagRules::kSingleSale;
}

void CardSell::onStageEntered() {
  // Only the default priority is replaced; one that was set on purpose stays.
  if (m_sellMenu && m_sellMenu->getTouchPriority() == stage::Menu::kDefaultMenuPriority)
    m_sellMenu->setTouchPriority(kMenuPriority);
  // The sale's sheets stay loaded once the frame has been shown.
  m_gameManager->sceneReleaseResource(GAME_SCENE_CARD_SALE, 1);
  placeCopies();
  // Outside a sale the labels are left as the scene file has them, and no total is worked out.
  if (isSale()) {
    setShown(m_upgradeConfirmLabel, false);
    setShown(m_sellGold, true);
    setShown(m_sellingPriceLabel, true);
    std::vector<int> prices;
    for (GameCard* card : m_gameManager->m_selectionList) prices.push_back(calculateSellGold(card));
    m_total = CardSellRules::total(prices);
    if (m_sellGold) m_sellGold->setString(std::to_string(m_total));
  }
}

void CardSell::placeCopies() {
  const stage::Size frame = m_cardFrame ? m_cardFrame->getContentSize() : stage::Size();
  const CardSellRules::Grid grid = CardSellRules::grid(frame.width, frame.height);
  int i = 0;
  for (GameCard* card : m_gameManager->m_selectionList) {
    // Counts each selected card, even one whose copy cannot be made. Places and tags thus follow
    // the selection list, and a missing copy leaves its place in the grid empty.
    const int index = i++;
    // A separate card made from the same bag cell, since the node of the original can have only
    // one parent.
    stage::RefPtr<GameCard> copy = ClassFactory::produceCard(card->getCardBagCell());
    if (!copy) continue;
    stage::Sprite* node = copy->getCardNode();
    node->setName("saleCard" + std::to_string(card->getCardBagCell()->bagIndex));
    node->setScale(kCopyScale);
    const CardSellRules::Place place = CardSellRules::copyPlace(grid, index, m_heightOffset);
    node->setPosition(place.x, place.y);
    addChild(node, kCopyZ, kTagBase + index);
    m_copies.pushBack(copy.get());
  }
}

void CardSell::onExit() {
  setTouchEnabled(false);
  GameScreen::onExit();
  // Detached before the list lets go of the copies, and after the base class has done its own exit
  // work.
  for (GameCard* copy : m_copies) copy->detachCard();
  m_copies.clear();
}

void CardSell::update(float) {
  pumpReplies();
}

// A card that is null or lacks its template or bag cell counts as 0, so it does not stop the
// total. The figure is for display only: after the sale the gold is set from the server's reply.
int CardSell::calculateSellGold(GameCard* card) {
  const CardsProperties* t = card != nullptr ? card->getCardProperty() : nullptr;
  const CardBagCell* cell = card != nullptr ? card->getCardBagCell() : nullptr;
  if (t == nullptr || cell == nullptr) return 0;
  return BagRules::sellPrice(t->isMaterial, t->quality_id, t->cost, cell->level);
}

// --- touches

bool CardSell::onTouchBegan(stage::Touch*) {
  return true;
}

void CardSell::onTouchEnded(stage::Touch* touch) {
  // The copies are direct children of this layer, so their bounding boxes can be compared with a
  // point in its own space.
  const stage::Point local = convertToNodeSpace(touch->getLocation());
  const size_t count = m_gameManager->m_selectionList.size();
  for (size_t i = 0; i < count; ++i) {
    const int index = static_cast<int>(i);
    stage::Node* node = getChildByTag(kTagBase + index);
    if (node == nullptr || !node->getBoundingBox().containsPoint(local)) continue;
    // showCopyDetail runs at once below and again when the 0.2 s shrink and growth is over. The
    // callback takes no argument, so it finds the index in m_tappedIndex.
    node->runAction(stage::Sequence::create(
        {stage::ScaleTo::create(0.1f, 0.9f), stage::ScaleTo::create(0.1f, kCopyScale),
         stage::CallFunc::create(this, STAGE_SEL_CALL(CardSell::callCardDetailFrame))}));
    showCopyDetail(index);
    m_tappedIndex = index;
  }
}

void CardSell::callCardDetailFrame() {
  showCopyDetail(m_tappedIndex);
}

void CardSell::showCopyDetail(int index) {
  // Covers -1, the value before the first tap, as well as an index past the last copy.
  if (index < 0 || static_cast<size_t>(index) >= m_copies.size()) return;
  showInCardDetail(m_copies.at(static_cast<size_t>(index)));
}

// --- confirm and cancel

void CardSell::cardSellCallback(stage::Ref*) {
  playButtonSound();
  showWaitingOverlay(true);
  m_gameManager->m_viewType = m_openingMode;
  if (m_openingMode == BagRules::kSellPicking || m_openingMode == BagRules::kSingleSale) {
    if (MessageCenter* centre = m_gameManager->getMessageCenter()) {
      std::vector<int> cards;
      // The server is told bag indexes and names them again in its reply. The bag is left
      // untouched until then, so a refused sale loses no cards.
      for (GameCard* card : m_gameManager->m_selectionList) cards.push_back(card->getCardBagCell()->bagIndex);
      centre->sellCard(m_gameManager->m_playerInfo.uid, cards);
    }
  } else if (m_openingMode == BagRules::kMaterialPicking || m_openingMode == BagRules::kBasePicking) {
    setTouchEnabled(false);
    // These modes work only while the frame is a direct child of CardUpgrade; under another parent
    // the confirmation goes nowhere.
    auto* upgrade = dynamic_cast<CardUpgrade*>(getParent());
    if (upgrade != nullptr && upgrade->getPreview() != nullptr) upgrade->getPreview()->confirmUpgrade();
  }
}

void CardSell::cardSellCancelCallback(stage::Ref*) {
  playButtonSound();
  m_gameManager->m_viewType = m_openingMode;
  if (m_openingMode == BagRules::kSellPicking || m_openingMode == BagRules::kSingleSale) {
    // Cancel sets 1, where a finished sale sets -1: here the selected cards still exist, after a
    // sale they do not.
    m_gameManager->m_keepSelectionFlag = 1;
    // A single sale returns to browsing. The other sale mode keeps its view type, so the bag opens
    // for picking again.
    if (m_openingMode == BagRules::kSingleSale) m_gameManager->m_viewType = BagRules::kBrowse;
    SceneFactory::make<GotoBagDetailView>()->runGotoBagDetailView();
  } else if (m_openingMode == BagRules::kMaterialPicking || m_openingMode == BagRules::kBasePicking) {
    // removeFromParent below may release the last reference to this frame; the extra one keeps the
    // object alive until the method has returned.
    stage::RefPtr<CardSell> keep(this);
    // The parent has to be told before the removal, as getParent would find none afterwards. Its
    // menus and the preview's confirming state go back so that the player can start again.
    if (auto* upgrade = dynamic_cast<CardUpgrade*>(getParent())) {
      upgrade->setAllMenuEnabled(true);
      if (upgrade->getPreview() != nullptr) upgrade->getPreview()->setConfirming(false);
    }
    setTouchEnabled(false);
    removeFromParent();
  }
}

// --- the sale's reply

void CardSell::GetCardSellChangeCallBack(const GH::SellCard_res& reply) {
  showWaitingOverlay(false);
  // Only a negative value is a refusal, so 0 counts as success. Bag, gold and scene stay as they
  // are.
  if (reply.ret() < 0) return;
  stage::SoundEngine::getInstance()->playEffect("sellGold.mp3");
  GameManager* gm = m_gameManager;
  int destroyed = 0;
  for (int bagIndex : reply.bagindex()) {
    // The reference keeps the card alive while destoryCards takes it out of the bag. An index
    // named twice finds no card the second time, so 5, 5 destroys one card.
    stage::RefPtr<GameCard> card(gm->m_bagCardTable.get(bagIndex));
    if (!card) {
      stage::log("card sale: bag index %d names no card of the bag (unknown or named twice); skipped",
                 bagIndex);
      continue;
    }
    gm->destoryCards(card.get());
    ++destroyed;
  }
  // The server's new total replaces the gold; m_total is not added, so the two cannot drift apart.
  setGold(reply.playergold());
  // Only cards really removed count: three indexes with one unknown change the bag use by -2.
  changeBagUse(-destroyed);
  gm->m_keepSelectionFlag = -1;
  gm->m_viewType = BagRules::kBrowse;
  if (ShowCardLayer* grid = bagGrid()) grid->refresh();
  // The bag scene first (it makes the bag view if there is none yet), then the hint on the bag view.
  SceneFactory::make<GotoBagDetailView>()->runGotoBagDetailView();
  // Both lists may be empty, and reading element 0 of an empty one is out of range, so an empty
  // text stands in.
  const std::string first = reply.content_1_size() > 0 ? reply.content_1(0) : std::string();
  const std::string highlight = reply.highlightcontent_size() > 0 ? reply.highlightcontent(0) : std::string();
  // Each text is followed by its own marker: "A" and "B" give "A<255;255;255>B<255;183;001>".
  if (BagDetailView* bag = bagView())
    bag->setHintString(first + "<255;255;255>" + highlight + "<255;183;001>");
}

// --- the factory

stage::Node* CreateCardSellFrame::createCardSellFrame() {
  // Gives only the node, for the caller to add to a scene or to a parent; it can be null.
  return readScreen("cardsellrequest.ccbi", "CardSellFrame", CardSellFrameLoader::loader());
}

void CreateCardSellFrame::createCardSellFrameScene() {
  stage::Node* frame = createCardSellFrame();
  // Checked before anything is added, so a frame that cannot be read leaves the current scene in
  // place.
  if (frame == nullptr) return;
  addScreen(frame, 0);
  addPlayerFrame(0);
  addCardDetail(10);
  show();
}
