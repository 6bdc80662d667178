/*
 * Runs the choice of materials for strengthening a base card. The preview child holds the base
 * card, from which the cost is worked out; the bag fills GameManager's selection list, and
 * saveGameCardTemp turns that list into copies placed on the slots. Confirm opens the confirmation
 * frame over the screen, and cancel empties slots and lists. Placing cards relies on the cost
 * having been updated first, because an affordable cost clears the slots.
 */
#include "cards/CardUpgrade.h"

#include <algorithm>

#include "cards/BagRules.h"
#include "cards/CardEvolve.h"
#include "cards/CardSell.h"
#include "cards/CardTeam.h"
#include "cards/CardUpgradePreview.h"
#include "cards/CardWorkHelpers.h"
#include "cards/UpgradeRules.h"
#include "core/ClassFactory.h"
#include "core/ConfigTables.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenHelpers.h"
#include "engine/Log.h"

namespace {

constexpr int kScreenCode = 3;
constexpr int kOverlayZ = 99;

}  // namespace

bool CardUpgrade::init() {
  GH_BIND_MEMBER("revolutionMenu", m_revolutionMenu);
  GH_BIND_MEMBER("returnMenu", m_returnMenu);
  GH_BIND_MEMBER("selectCardHint01", m_hints[0]);
  GH_BIND_MEMBER("selectCardHint02", m_hints[1]);
  GH_BIND_MEMBER("selectCardHint03", m_hints[2]);
  GH_BIND_MEMBER("selectCardHint04", m_hints[3]);
  GH_BIND_MEMBER("selectCardHint05", m_hints[4]);
  GH_BIND_MEMBER("type_cancel", m_typeCancel);
  GH_BIND_MEMBER("type_cancel_disable", m_typeCancelDisable);
  GH_BIND_MEMBER("type_sure", m_typeSure);
  GH_BIND_MEMBER("type_sure_disable", m_typeSureDisable);
  GH_BIND_MEMBER("revolution_cost", m_revolutionCost);
  GH_BIND_MEMBER("backgroundNews", m_backgroundNews);
  GH_BIND_MEMBER("returnToCardTeam", m_returnToCardTeam);
  GH_BIND_MEMBER("cardImprove", m_cardImprove);
  GH_BIND_MEMBER("buttonCancel", m_buttonCancel);
  GH_BIND_MEMBER("buttonSure", m_buttonSure);
  bindMenuHandler("gotoCardTeam", STAGE_SEL_NOTIFY(CardUpgrade::returnToPartyViewCallback));
  bindMenuHandler("gotoCardImprove", STAGE_SEL_NOTIFY(CardUpgrade::jumpToCardRevolutionViewCallback));
  bindMenuHandler("sure", STAGE_SEL_NOTIFY(CardUpgrade::confirmCallback));
  bindMenuHandler("cancel", STAGE_SEL_NOTIFY(CardUpgrade::cancelCallback));
  setStageSettings(GAME_SCENE_STRENGTHEN, kScreenCode, kKeepViewType);
  setTouchMode(stage::TouchMode::OneByOne);

  // The preview is made in init because entering the stage already asks it for the base card. It
  // can be null, hence the checks at its uses.
  m_preview = CreateCardUpgradePreview::createCardUpgradePreview();
  if (m_preview) addChild(m_preview.get(), kPreviewZ);
  return true;
}

void CardUpgrade::fillSlotHints() {
  m_slotHints.clear();
  // Only hints that were bound go in, so loops over m_slotHints need no null check.
  for (auto& hint : m_hints)
    if (hint) m_slotHints.push_back(hint.get());
}

void CardUpgrade::onStageEntered() {
  // This comes before the cost update, which hides the slots through this list when gold is short.
  fillSlotHints();
  if (NewWorkConnection* overlay = m_gameManager->getConnectWaitingViewInit()) {
    addChild(overlay, kOverlayZ);
    overlay->setNetWorkConnection(0);
  }
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
  if (m_revolutionMenu) m_revolutionMenu->setTouchPriority(kMenuPriority);
  if (m_returnMenu) m_returnMenu->setTouchPriority(kMenuPriority);
  if (ShowCardLayer* grid = bagGrid()) grid->setTouchEnabled(false);
  // The cost update may switch touches off again, so it runs after they are enabled above. It also
  // clears the slots when gold suffices, so materials are placed after it.
  updateUpgradeCost();
  const stage::RefVector<GameCard> kept = m_materialCards;
  setMaterialCardArray(kept);
  // Placing the materials has just shown hints again; they are hidden once more when gold is short
  // or materials are not accepted.
  if (!m_goldEnough || !m_acceptsMaterials) setVisibleAllHintArray(false);
  if (m_gameManager->isCourseMode()) {
    setUsable(m_returnToCardTeam, false);
    setUsable(m_cardImprove, false);
  }
  m_onStage = true;
}

void CardUpgrade::onEnterTransitionDidFinish() {
  GameScreen::onEnterTransitionDidFinish();
  // Repeated after the transition, so that a grid enabled meanwhile does not take touches meant
  // for this screen.
  if (ShowCardLayer* grid = bagGrid()) grid->setTouchEnabled(false);
}

void CardUpgrade::onExit() {
  m_onStage = false;
  stopAllActions();
  GameScreen::onExit();
  // The material copies belong to this screen, so they are detached and released with it.
  destroyMaterialCards();
  m_slotHints.clear();
  m_preview.reset();
}

// --- the cost

void CardUpgrade::updateUpgradeCost() {
  GameCard* base = m_preview ? m_preview->getBaseCard() : nullptr;
  const CardsProperties* t = base != nullptr ? base->getCardProperty() : nullptr;
  // Without a base card the cost is that of level 1 and quality 0.
  const int level = base != nullptr ? base->getCardBagCell()->level : 1;
  m_upgradeCost = UpgradeRules::cost(level, t != nullptr ? t->quality_id : 0);
  if (m_revolutionCost) m_revolutionCost->setString(std::to_string(m_upgradeCost));
  // Gold equal to the cost is enough: 500 gold pays for a cost of 500, 499 does not.
  if (m_gameManager->m_playerInfo.goldNum < m_upgradeCost) {
    setShown(m_backgroundNews, true);
    if (m_revolutionCost) m_revolutionCost->setColor(stage::Color3B(255, 0, 0));
    // With touches off, a tap on a slot cannot open the bag for materials that could not be paid
    // for.
    if (isTouchEnabled()) setTouchEnabled(false);
    setVisibleAllHintArray(false);
    m_goldEnough = false;
  } else {
    setShown(m_backgroundNews, false);
    if (m_revolutionCost) m_revolutionCost->setColor(stage::Color3B(255, 255, 255));
    if (!isTouchEnabled()) setTouchEnabled(true);
    initMaterialCard();
    m_goldEnough = true;
  }
}

// --- the slots

void CardUpgrade::initMaterialCard() {
  // An empty set of slots shows just the first hint, the place for the next card.
  for (int i = 0; i < kSlots; ++i) setShown(m_hints[i], i == 0);
  // The placed views are found by tag up to m_placedCount, so the count is reset only after the
  // loop. A view that is already gone is passed over.
  for (int i = 0; i < m_placedCount; ++i)
    if (stage::Node* view = getChildByTag(materialTag(i))) view->removeFromParent();
  m_placedCount = 0;
  setButtonConfirmCancel(false);
}

void CardUpgrade::setButtonConfirmCancel(bool on) {
  // The two menu items and their pictures change together: the normal pictures show while the
  // buttons work, the disabled ones otherwise.
  if (m_revolutionMenu) {
    for (int tag : {kConfirmTag, kCancelTag})
      if (auto* item = dynamic_cast<stage::MenuItem*>(m_revolutionMenu->getChildByTag(tag)))
        item->setEnabled(on);
  }
  setShown(m_typeCancel, on);
  setShown(m_typeSure, on);
  setShown(m_typeCancelDisable, !on);
  setShown(m_typeSureDisable, !on);
}

void CardUpgrade::setMaterialCardArray(const stage::RefVector<GameCard>& cards) {
  initMaterialCard();
  // Cards beyond the slots are logged and left out of the slots, though they stay in the caller's
  // list.
  const int n = std::min(static_cast<int>(cards.size()), kSlots);
  if (static_cast<int>(cards.size()) > kSlots)
    stage::log("strengthen: %d materials; the slots take the first %d", static_cast<int>(cards.size()),
               kSlots);
  if (n > 0) {
    for (int i = 0; i < n; ++i) {
      stage::Sprite* node = cards.at(static_cast<size_t>(i))->getCardNode();
      stage::Sprite* hint = m_hints[i].get();
      node->setScale(kMaterialScale);
      // The hint's position is in its parent's space, while the card becomes a child of this
      // screen, so it goes through world space.
      if (hint != nullptr && hint->getParent() != nullptr)
        node->setPosition(convertToNodeSpace(hint->getParent()->convertToWorldSpace(hint->getPosition())));
      // The node must have no parent before addChild, and its tag is what initMaterialCard later
      // removes it by.
      if (node->getParent() != nullptr) node->removeFromParent();
      addChild(node, kMaterialZ, materialTag(i));
      // The hint stays visible under its card, because tapSlot ignores hidden ones; a filled slot
      // can thus be tapped to pick again.
      setShown(m_hints[i], true);
    }
    // With two cards, hints 0 and 1 are covered and hint 2 shows where the next goes. When the
    // slots are full there is no next hint.
    if (n <= kSlots - 1) setShown(m_hints[n], true);
    m_placedCount = n;
    setButtonConfirmCancel(true);
  }
  // Runs for an empty list too, so the preview also follows the removal of materials.
  if (m_preview) m_preview->updateUpgradePreviewData();
}

void CardUpgrade::setVisibleAllHintArray(bool visible) {
  for (stage::Sprite* hint : m_slotHints) hint->setVisible(visible);
}

void CardUpgrade::setAllMenuEnabled(bool enabled) {
  if (m_revolutionMenu) m_revolutionMenu->setEnabled(enabled);
  if (m_preview)
    if (stage::Menu* menu = m_preview->getBaseCardChangeMenu()) menu->setEnabled(enabled);
}

void CardUpgrade::destroyMaterialCards() {
  // Each card is detached while the list still holds it; clearing first could release it.
  for (GameCard* card : m_materialCards) card->detachCard();
  m_materialCards.clear();
}

// --- what the bag and the card detail call

void CardUpgrade::saveGameCardTemp() {
  if (stage::LayerColor* cover = m_gameManager->getBlackLayerView()) cover->setVisible(false);
  if (stage::Layer* bag = m_gameManager->getCardBagView()) bag->setVisible(false);
  // The previous copies go before the new selection is copied, or earlier picks would pile up.
  destroyMaterialCards();
  for (GameCard* picked : m_gameManager->m_selectionList) {
    // Copies are made so that the slots can take their nodes while the picked cards keep theirs in
    // the bag.
    stage::RefPtr<GameCard> material = ClassFactory::produceCard(picked->getCardBagCell());
    if (material) m_materialCards.pushBack(material.get());
  }
  const stage::RefVector<GameCard> cards = m_materialCards;
  setMaterialCardArray(cards);
}

void CardUpgrade::buttonStatusChange(bool on) {
  // Switching off is ignored when nothing is selected; switching on is not restricted.
  if (!on && m_gameManager->m_selectionList.empty()) return;
  setUsable(m_buttonCancel, on);
  setUsable(m_buttonSure, on);
}

void CardUpgrade::loadBaseCard() {
  if (m_preview) m_preview->loadBaseCard();
}

// --- touches: a tap on a shown slot opens the bag for picking materials

bool CardUpgrade::onTouchBegan(stage::Touch*) {
  // Accepting the touch is needed for onTouchEnded to arrive, where the slot is looked up.
  return true;
}

void CardUpgrade::onTouchEnded(stage::Touch* touch) {
  tapSlot(touch->getLocation());
}

void CardUpgrade::tapSlot(const stage::Point& location) {
  stage::Sprite* tapped = nullptr;
  for (stage::Sprite* hint : m_slotHints) {
    if (hint->getParent() == nullptr) continue;
    if (hint->getBoundingBox().containsPoint(hint->getParent()->convertToNodeSpace(location))) {
      tapped = hint;
      break;
    }
  }
  if (tapped == nullptr) return;
  // A hidden hint still matches by its box, so visibility is tested separately: slots beyond the
  // next free one do nothing.
  if (!tapped->isVisible()) {
    stage::log("no action click");
    return;
  }
  if (m_gameManager->m_courseFlag != 1) return;
  // The buttons are switched off only if the bag really opened, and only when something is already
  // selected.
  if (openBagForPicking(BagRules::kMaterialPicking, true, true) != nullptr) buttonStatusChange(false);
}

// --- buttons

void CardUpgrade::confirmCallback(stage::Ref*) {
  playButtonSound();
  showWaitingOverlay(true);
  // Nothing is sent yet: the frame asks for confirmation, and its own buttons go on from there.
  stage::Node* frame = SceneFactory::make<CreateCardSellFrame>()->createCardSellFrame();
  if (frame != nullptr) {
    frame->setPosition(0, 0);
    addChild(frame, kFrameZ, kFrameTag);
  }
  // The menus beneath are disabled while the frame is up, so the base card and materials cannot be
  // changed under it.
  setAllMenuEnabled(false);
  if (m_preview) m_preview->setConfirming(true);
}

void CardUpgrade::cancelCallback(stage::Ref*) {
  playButtonSound();
  // The views leave the slots before their cards are destroyed below. The preview is updated last,
  // when no materials remain.
  initMaterialCard();
  if (ShowCardLayer* grid = bagGrid()) grid->setSign(2, false);
  m_gameManager->m_selectionList.clear();
  m_gameManager->m_materialBackupList.clear();
  destroyMaterialCards();
  if (m_preview) m_preview->updateUpgradePreviewData();
}

void CardUpgrade::returnToPartyViewCallback(stage::Ref*) {
  playButtonSound();
  SceneFactory::make<GotoCardTeamView>()->createCardTeamScene();
  GameManager* gm = m_gameManager;
  if (auto* first = dynamic_cast<ShowCardCell*>(gm->m_darkenedCellList.front()))
    first->darken(ShowCardCell::kNormal);
  gm->m_darkenedCellList.clear();
  // The team cards' grid cells return to normal; a member without such a cell gives null in the
  // cast and is passed over.
  for (GameCard* member : gm->m_teamList)
    if (auto* cell = dynamic_cast<ShowCardCell*>(member->getGridCell())) cell->darken(ShowCardCell::kNormal);
}

void CardUpgrade::jumpToCardRevolutionViewCallback(stage::Ref*) {
  playButtonSound();
  SceneFactory::make<GotoCardEvolveView>()->createCardEvolveScene();
}

// --- the scene

void GotoCardUpgradeView::gotoCardUpgradeView() {
  stage::Node* screen = readScreen("cardrevolution.ccbi", "CardRevolution", CardUpgradeViewLoader::loader());
  // A failed read stops here, before anything is added. Otherwise the screen lies at 0, beneath
  // the cover, bag, detail and player frame at 10.
  if (screen == nullptr) return;
  addBlackCover(10, false);
  addCardBag(10, false);
  addCardDetail(10);
  addPlayerFrame(10);
  addScreen(screen, 0);
  show();
}
