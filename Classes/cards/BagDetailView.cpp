/*
 * Drives one shared bag view whose buttons, filter and panel follow the mode kept in GameManager.
 * Setup binds the scene nodes and creates the grid; each stage entry then brings the grid in step
 * with the bag list, shows or hides the replacement panel, sets the buttons and finally places and
 * sorts the cells. Handlers that switch the mode write it first and then call initButtonState and
 * the grid's sort. Picked cards reach other screens through GameManager's lists, not through
 * arguments. A successful team-exchange reply changes the team list and both cards' slots together
 * before the team screen opens.
 */
#include "cards/BagDetailView.h"

#include "cards/BagRules.h"
#include "cards/CardDetailView.h"
#include "cards/CardScreenLinks.h"
#include "cards/CardTeam.h"
#include "cards/CardViewHelpers.h"
#include "cards/TeamRules.h"
#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "engine/AnimationManager.h"
#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

constexpr int kScreenCode = 4;
constexpr int kGridTag = 0;
// These priorities form an order: the view's own touch priority while the sort menu is open (-2)
// lies between the sort menu's (-3) and that of the other two menus (-1). Moving one of them past
// another changes who gets a tap while the menu is open.
constexpr int kMenuPriority = -1;
constexpr int kSortMenuPriority = -3;
constexpr int kSortTouchPriority = -2;
constexpr float kIndicatorX = 615;
constexpr float kIndicatorRestY = 600;

// The card's "InTeam.png" mark follows its team slot.
void resetEquipSprite(GameCard* card) {
  // The old mark goes first, so a card that stays in the team does not end up with two. Slot 0 is
  // a team slot too; only a negative one means the card is outside the team.
  card->removeTeamBadge();
  if (card->getTeamPosition() >= 0) card->addTeamBadge();
}

// The two cards exchange their team slots, on the card and on its cell, and their marks follow.
void exchangeData(GameCard* newCard, GameCard* oldCard) {
  // Both slots are read before either is written. With the new card at -1 and the old one at 2,
  // the new card ends at 2 and the old one at -1. The marks come last because resetEquipSprite
  // reads the slots just set; a card without a bag cell is changed on the card alone.
  const int newSlot = newCard->getTeamPosition();
  const int oldSlot = oldCard->getTeamPosition();
  newCard->setTeamPosition(oldSlot);
  oldCard->setTeamPosition(newSlot);
  if (CardBagCell* cell = newCard->getCardBagCell()) cell->teamPosition = oldSlot;
  if (CardBagCell* cell = oldCard->getCardBagCell()) cell->teamPosition = newSlot;
  resetEquipSprite(newCard);
  resetEquipSprite(oldCard);
}

}  // namespace

bool BagDetailView::init() {
  // Each string has to match the node's name in the scene file. The code below null-checks these
  // members before using them, directly or in its node loop.
  GH_BIND_MEMBER("dragon_background", m_dragonBackground);
  GH_BIND_MEMBER("lightpoint", m_lightpoint);
  GH_BIND_MEMBER("oneclicksell", m_oneclicksell);
  GH_BIND_MEMBER("oneclicksell_type", m_oneclicksellType);
  GH_BIND_MEMBER("button_sell", m_buttonSell);
  GH_BIND_MEMBER("sell_type", m_sellType);
  GH_BIND_MEMBER("typeSellDisable", m_typeSellDisable);
  GH_BIND_MEMBER("button_cancel", m_buttonCancel);
  GH_BIND_MEMBER("cancel_type", m_cancelType);
  GH_BIND_MEMBER("buttonSure", m_buttonSure);
  GH_BIND_MEMBER("type_sure", m_typeSure);
  GH_BIND_MEMBER("type_sure_disable", m_typeSureDisable);
  GH_BIND_MEMBER("buttonReturn", m_buttonReturn);
  GH_BIND_MEMBER("type_return", m_typeReturn);
  GH_BIND_MEMBER("cardSort", m_cardSort);
  GH_BIND_MEMBER("teamAll", m_teamAll);
  GH_BIND_MEMBER("teamBlue", m_teamBlue);
  GH_BIND_MEMBER("teamRed", m_teamRed);
  GH_BIND_MEMBER("teamGreen", m_teamGreen);
  GH_BIND_MEMBER("cardNumber", m_cardNumber);
  GH_BIND_MEMBER("resourceCardNumber", m_resourceCardNumber);
  GH_BIND_MEMBER("cardteamCost", m_cardteamCost);
  GH_BIND_MEMBER("replaceCardInformation", m_replaceCardInformation);
  GH_BIND_MEMBER("cardteamCostNumber", m_cardteamCostNumber);
  GH_BIND_MEMBER("cardbagFrame", m_cardbagFrame);
  GH_BIND_MEMBER("cardName", m_cardName);
  GH_BIND_MEMBER("cardLevel", m_cardLevel);
  GH_BIND_MEMBER("cardHP", m_cardHP);
  GH_BIND_MEMBER("cardAttack", m_cardAttack);
  GH_BIND_MEMBER("cardDefense", m_cardDefense);
  GH_BIND_MEMBER("cardSkill", m_cardSkill);
  GH_BIND_MEMBER("bagMenu", m_bagMenu);
  GH_BIND_MEMBER("cardteamMenu", m_cardteamMenu);
  GH_BIND_MEMBER("cardsortMenu", m_cardsortMenu);
  GH_BIND_MEMBER("sortBg", m_sortBg);

  bindMenuHandler("one_click_sell", STAGE_SEL_NOTIFY(BagDetailView::oneClickSellClicked));
  bindMenuHandler("sellcard", STAGE_SEL_NOTIFY(BagDetailView::sellClicked));
  bindMenuHandler("cancel_sell", STAGE_SEL_NOTIFY(BagDetailView::cancelClicked));
  bindMenuHandler("cardSort", STAGE_SEL_NOTIFY(BagDetailView::showSortClicked));
  bindMenuHandler("cardSortSelect", STAGE_SEL_NOTIFY(BagDetailView::sortClicked));
  bindMenuHandler("teamAll", STAGE_SEL_NOTIFY(BagDetailView::teamAllClicked));
  bindMenuHandler("teamBlue", STAGE_SEL_NOTIFY(BagDetailView::teamBlueClicked));
  bindMenuHandler("teamRed", STAGE_SEL_NOTIFY(BagDetailView::teamRedClicked));
  bindMenuHandler("teamGreen", STAGE_SEL_NOTIFY(BagDetailView::teamGreenClicked));
  bindMenuHandler("sure", STAGE_SEL_NOTIFY(BagDetailView::fodderDecide));
  bindMenuHandler("return", STAGE_SEL_NOTIFY(BagDetailView::backButton));

  setShared(true);
  setBecomesCurrentView(false);
  setStageSettings(GAME_SCENE_CARD_BAG, kScreenCode, kKeepViewType);
  setTouchMode(stage::TouchMode::OneByOne);

  m_heightOffset = tallLayoutOffset();
  m_gameManager->setCurrentView(this);
  m_grid = ShowCardLayer::create();
  m_grid->setPosition(0, m_heightOffset + 200);
  addChild(m_grid.get(), 0, kGridTag);
  // The dim layer sits at order 2, above the grid (0) and the sort title (1). onStageEntered lifts
  // the sort background to 3, so the open menu is not dimmed with the rest.
  m_dimLayer = stage::LayerColor::create(stage::Color4B(0, 0, 0, 128));
  m_dimLayer->setOpacity(128);
  m_dimLayer->setVisible(false);
  addChild(m_dimLayer.get(), 2);
  // For the element filter -1 means all elements. For the sort menu -1 means closed and 1 open; no
  // other value is stored.
  m_elementFilter = -1;
  m_sortMenuState = -1;
  return true;
}

void BagDetailView::onStageEntered() {
  observe(&BagDetailView::GetTeamCardChangeCallBack);
  scheduleUpdate();
  // The shared view enters the stage many times, so the priorities are set only while the bag menu
  // still has the default one. The test on the bag menu stands for all three menus.
  if (m_bagMenu && m_bagMenu->getTouchPriority() == stage::Menu::kDefaultMenuPriority) {
    m_bagMenu->setTouchPriority(kMenuPriority);
    if (m_cardteamMenu) m_cardteamMenu->setTouchPriority(kMenuPriority);
    if (m_cardsortMenu) m_cardsortMenu->setTouchPriority(kSortMenuPriority);
  }
  playerInfoInit();
  stage::SpriteFrameCache* frames = stage::SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile("usualRes.plist", "usualRes.png");
  frames->addSpriteFramesWithFile("CardIcon.plist", "CardIcon.png");
  if (NewWorkConnection* overlay = m_gameManager->getConnectWaitingViewInit()) {
    addChild(overlay, 9);
    overlay->setNetWorkConnection(0);
  }
  setUsable(m_teamBlue, true);
  setUsable(m_teamRed, true);
  setUsable(m_teamGreen, true);

  // A bag refilled behind the grid's back (a new login) gets its cells anew.
  bool inStep = m_grid->fullCells().size() == m_gameManager->m_bagCardList.size();
  for (GameCard* card : m_gameManager->m_bagCardList) inStep = inStep && card->getGridCell() != nullptr;
  if (!inStep) m_grid->initfresh();

  // The panel is set up before initCards, because setInfoShowState may choose a new element filter
  // and initCards, through initPlace, hands that filter to the grid.
  const int mode = m_gameManager->m_viewType;
  if (mode == BagRules::kLeaderReplacement || mode == BagRules::kMemberReplacement) {
    setInfoShowState(true);
  } else {
    setInfoShowState(false);
  }
  if (mode == BagRules::kBrowse) m_gameManager->m_darkenedCellList.clear();
  if (m_sortBg) m_sortBg->setZOrder(3);
  if (m_selectedTab) m_selectedTab->setEnabled(true);
  if (m_sortMenuState == 1) closeSortMenu();  // the dim layer goes with it
  m_selectedTab = m_teamAll;
  setUsable(m_teamAll, false);
  // Passing -1 keeps the mode chosen by whoever opened the bag and only refreshes the buttons for
  // it.
  initButtonState(-1);
  initCards();
  showSortTitle(m_gameManager->m_sortKey);
  if (stage::Node* background = getChildByTag(kBackgroundTag)) background->setZOrder(-999);
}

void BagDetailView::onExit() {
  // The filter returns to all elements for the next visit. removeMenuSprite judges by the mode as
  // it stands at this moment: it cleans up only if the mode is still one of the two replacement
  // modes.
  m_elementFilter = -1;
  removeMenuSprite();
  unscheduleUpdate();
  GameScreen::onExit();
}

void BagDetailView::update(float) {
  pumpReplies();
}

// --- buttons and their layout

void BagDetailView::setButtonUsefull(int mode) {
  // The sell and confirm buttons start disabled in every mode. Only isSelect enables them, so it
  // has to run after this method, as it does in initButtonState.
  setUsable(m_oneclicksell, mode == BagRules::kBrowse);
  setUsable(m_buttonSell, false);
  setUsable(m_buttonCancel, mode == BagRules::kSellPicking);
  setUsable(m_buttonSure, false);
}

void BagDetailView::setButtonVisible(int mode) {
  // The casts give menu items and sprites one common type, which the braced list needs. Everything
  // is hidden first, so each branch below names only what its mode shows and nothing is left from
  // the previous mode.
  for (stage::Node* node :
       {static_cast<stage::Node*>(m_oneclicksell.get()), static_cast<stage::Node*>(m_oneclicksellType.get()),
        static_cast<stage::Node*>(m_buttonCancel.get()), static_cast<stage::Node*>(m_cancelType.get()),
        static_cast<stage::Node*>(m_buttonSell.get()), static_cast<stage::Node*>(m_sellType.get()),
        static_cast<stage::Node*>(m_typeSure.get()), static_cast<stage::Node*>(m_buttonSure.get()),
        static_cast<stage::Node*>(m_typeSureDisable.get()),
        static_cast<stage::Node*>(m_typeSellDisable.get())})
    if (node != nullptr) node->setVisible(false);
  setShown(m_buttonReturn, true);
  setShown(m_typeReturn, true);
  if (mode == BagRules::kBrowse) {
    setShown(m_oneclicksell, true);
    setShown(m_oneclicksellType, true);
    setShown(m_buttonReturn, false);
    setShown(m_typeReturn, false);
  } else if (mode == BagRules::kSellPicking) {
    setShown(m_buttonCancel, true);
    setShown(m_buttonSell, true);
    setShown(m_cancelType, true);
    // The disabled label stays visible for the whole of sell picking; isSelect shows or hides the
    // enabled label in addition to it. The confirm button in material picking works the same way.
    setShown(m_typeSellDisable, true);
    setShown(m_buttonReturn, false);
    setShown(m_typeReturn, false);
  } else if (mode == BagRules::kMaterialPicking) {
    setShown(m_buttonSure, true);
    setShown(m_typeSureDisable, true);
  }
}

// The order matters: the first two calls disable and hide the buttons, then isSelect restores the
// active state if cards are already picked. With two cards selected in sell picking, the sell
// button ends enabled with its active label; in browse mode the same list changes nothing.
void BagDetailView::initButtonState(int mode) {
  if (mode != -1) m_gameManager->m_viewType = mode;
  const int current = m_gameManager->m_viewType;
  setButtonUsefull(current);
  setButtonVisible(current);
  isSelect(!m_gameManager->m_selectionList.empty());
}

void BagDetailView::isSelect(bool on) {
  const int mode = m_gameManager->m_viewType;
  if (mode == BagRules::kSellPicking) {
    setUsable(m_buttonSell, on);
    setShown(m_sellType, on);
  } else if (mode == BagRules::kMaterialPicking) {
    setUsable(m_buttonSure, on);
    setShown(m_typeSure, on);
  }
}

void BagDetailView::initLine() {
  if (m_lightpoint) m_lightpoint->setPosition(kIndicatorX, kIndicatorRestY);
}

void BagDetailView::moveLine(const stage::Point& delta) {
  if (!m_lightpoint) return;
  // The correction runs as the second step of the sequence, after the 0.3 s move, so the indicator
  // may pass its limits during the move and is set back only at the end.
  m_lightpoint->runAction(
      stage::Sequence::create({ScrollMoveBy::create(0.3f, delta),
                               stage::CallFunc::create(this, STAGE_SEL_CALL(BagDetailView::moveBack))}));
}

void BagDetailView::moveBack() {
  if (!m_lightpoint) return;
  // The track works out the resting height for the current one. If the two are equal, the
  // indicator is left alone; otherwise x is also set back to its fixed column.
  const float y = m_lightpoint->getPositionY();
  const float rest = m_grid->track().indicatorRest(y);
  if (rest != y) m_lightpoint->setPosition(kIndicatorX, rest);
}

void BagDetailView::initPlace() {
  // This only resets the position and the filter. The callers sort the grid afterwards, and a new
  // caller should do the same if the cells are to be laid out for the new filter.
  m_grid->resetPlace();
  m_grid->setCardBreed(m_elementFilter);
  initLine();
}

void BagDetailView::initCards() {
  initPlace();
  // Sorting comes before the selection is dropped. A keep-selection flag of 1 leaves the picked
  // cards and the button state as they were, which lets a screen return to the bag without losing
  // them.
  m_grid->sortCard(m_gameManager->m_sortKey);
  if (m_gameManager->m_keepSelectionFlag != 1) {
    m_grid->clearSelection();
    isSelect(false);
  }
  if (auto* first = dynamic_cast<ShowCardCell*>(m_gameManager->m_darkenedCellList.front()))
    first->darken(ShowCardCell::kNormal);
}

void BagDetailView::playerInfoInit() {
  const playInfo& info = m_gameManager->m_playerInfo;
  if (m_cardNumber) m_cardNumber->setString(pairText(info.bagUsedSize, info.bagMaxSize, " / "));
  if (m_resourceCardNumber) m_resourceCardNumber->setString(std::to_string(info.materialCardNum) + " ");
}

void BagDetailView::setHintString(const std::string& text) {
  m_gameManager->addhint(text, this, 1);
}

void BagDetailView::oneClickSellClicked(stage::Ref*) {
  playButtonSound();
  // The list is emptied before initButtonState, so the sell button starts disabled. The mode is
  // set before the sort, because the shade of a laid-out cell depends on it: sell picking darkens
  // team cards (BagRules::layoutShade).
  m_gameManager->m_selectionList.clear();
  m_gameManager->m_viewType = BagRules::kSellPicking;
  initButtonState(-1);
  m_grid->sortCard(m_gameManager->m_sortKey);
}

void BagDetailView::sellClicked(stage::Ref*) {
  playButtonSound();
  // Nothing is sold here. The picked cards stay in GameManager's selection list while the sell
  // scene opens, and an empty list opens no scene.
  if (m_gameManager->m_selectionList.empty()) return;
  ScreenLinks::openScene(ScreenLinks::kCardSellScene);
}

void BagDetailView::cancelClicked(stage::Ref*) {
  playButtonSound();
  setShown(m_typeSellDisable, false);
  // The selection is cleared before the buttons are refreshed, so no picked card carries over into
  // browse mode. The final sort lays the cells out under the new mode.
  m_grid->clearSelection();
  m_gameManager->m_viewType = BagRules::kBrowse;
  initButtonState(-1);
  m_grid->sortCard(m_gameManager->m_sortKey);
}

// --- the sort menu

void BagDetailView::showSortClicked(stage::Ref*) {
  playButtonSound();
  stage::AnimationManager* timelines = stage::AnimationManager::forRoot(this);
  // The button toggles the menu. The view listens for touches of its own only while the menu is
  // open, so that a tap elsewhere can close it. If there is no timeline manager, just the
  // animation is skipped; state, touches and dim layer still change.
  if (m_sortMenuState != 1) {
    if (timelines != nullptr) timelines->runTimeline("card_sort_inside");
    setTouchPriority(kSortTouchPriority);
    setTouchEnabled(true);
    m_sortMenuState = 1;
    m_dimLayer->setVisible(true);
  } else {
    closeSortMenu();
  }
}

void BagDetailView::closeSortMenu() {
  if (stage::AnimationManager* timelines = stage::AnimationManager::forRoot(this))
    timelines->runTimeline("card_sort_outside");
  // State, touch handling and dim layer change together. If the state alone went back to -1, the
  // bag would stay dimmed; if only the touches went off, onTouchBegan could no longer close the
  // menu.
  m_sortMenuState = -1;
  setTouchEnabled(false);
  m_dimLayer->setVisible(false);
}

bool BagDetailView::onTouchBegan(stage::Touch*) {
  if (m_sortMenuState != 1) return false;
  closeSortMenu();
  return true;
}

void BagDetailView::showSortTitle(int key) {
  // The previous title is taken off the view before the pointer is overwritten, otherwise it would
  // stay on screen under the new one. Key 3, for instance, loads "cardsort3.png". The height
  // depends on whether the layout is the tall one.
  if (m_sortTitle) m_sortTitle->removeFromParent();
  m_sortTitle = stage::Sprite::create("cardsort" + std::to_string(key) + ".png");
  m_sortTitle->setPosition(570, m_heightOffset > 0 ? 1015 : 830);
  addChild(m_sortTitle.get(), 1);
}

void BagDetailView::sortClicked(stage::Ref* sender) {
  playButtonSound();
  auto* item = dynamic_cast<stage::Node*>(sender);
  // The menu item's tag is the sort key. A sender that is no node falls back to the current key,
  // so the grid is sorted again in the same order.
  const int key = item != nullptr ? item->getTag() : m_gameManager->m_sortKey;
  initPlace();
  showSortTitle(key);
  m_grid->sortCard(key);
  m_gameManager->m_sortKey = key;
  closeSortMenu();
  // Choosing a sort order drops the picked cards. In the two picking modes the buttons are
  // therefore refreshed afterwards, which disables the sell or confirm button until a card is
  // picked again.
  m_grid->clearSelection();
  const int mode = m_gameManager->m_viewType;
  if (mode == BagRules::kSellPicking || mode == BagRules::kMaterialPicking) initButtonState(-1);
}

// --- the element tabs

void BagDetailView::selectTeam(stage::MenuItem* tab, int breed) {
  // The filter is stored first because initPlace reads it. The chosen tab is disabled while it is
  // active. Going from blue to red disables red and enables blue again; choosing the tab that is
  // already selected must not enable it, hence the comparison.
  m_elementFilter = breed;
  if (tab != nullptr) tab->setEnabled(false);
  if (m_selectedTab && m_selectedTab.get() != tab) m_selectedTab->setEnabled(true);
  m_selectedTab = tab;
  initPlace();
  m_grid->setCardBreed(breed);
  m_grid->sortCard(m_gameManager->m_sortKey);
}

void BagDetailView::teamAllClicked(stage::Ref*) {
  playButtonSound();
  // Breed -1 shows all elements; 0, 1 and 2 belong to the blue, red and green tabs.
  // setInfoShowState relies on the same numbers when it indexes its tab array.
  selectTeam(m_teamAll.get(), -1);
}

void BagDetailView::teamBlueClicked(stage::Ref*) {
  playButtonSound();
  selectTeam(m_teamBlue.get(), 0);
}

void BagDetailView::teamRedClicked(stage::Ref*) {
  playButtonSound();
  selectTeam(m_teamRed.get(), 1);
}

void BagDetailView::teamGreenClicked(stage::Ref*) {
  playButtonSound();
  selectTeam(m_teamGreen.get(), 2);
}

void BagDetailView::teamYellowClicked(stage::Ref*) {
  playButtonSound();
}

// --- confirm and return

void BagDetailView::hidePickingViews() {
  // The bag is hidden over the screen that asked for the pick, not removed from it. The grid's
  // touches are switched off separately, since visibility and touch handling are two states.
  if (stage::LayerColor* cover = m_gameManager->getBlackLayerView()) cover->setVisible(false);
  setVisible(false);
  if (stage::Layer* popup = m_gameManager->getCardInfoView()) popup->setVisible(false);
  m_grid->setTouchEnabled(false);
}

void BagDetailView::fodderDecide(stage::Ref*) {
  playButtonSound();
  if (m_gameManager->m_viewType != BagRules::kMaterialPicking) return;
  m_grid->setTouchEnabled(false);
  // The backup list keeps the confirmed picks, and backButton puts them back if a later visit is
  // left without confirming. It is cleared first, so confirming twice does not store a card twice.
  // It is filled before the strengthen screen is told.
  m_gameManager->m_materialBackupList.clear();
  for (GameCard* card : m_gameManager->m_selectionList) m_gameManager->m_materialBackupList.pushBack(card);
  if (auto* upgrade = dynamic_cast<CardUpgradeLink*>(m_gameManager->getCurrentView())) {
    upgrade->saveGameCardTemp();
    upgrade->buttonStatusChange(true);
  } else {
    stage::log("bag confirm: the current view is no strengthen screen; its materials are not set");
  }
}

void BagDetailView::backButton(stage::Ref*) {
  playButtonSound();
  GameManager* gm = m_gameManager;
  const int mode = gm->m_viewType;
  switch (mode) {
    case BagRules::kMaterialPicking:
    case BagRules::kBasePicking: {
      m_grid->setSign(2, false);
      if (mode == BagRules::kMaterialPicking) {
        // Leaving without confirming brings back the earlier choice: materials come from the
        // backup list, while base picking takes the cards of the darkened cells as current cards.
        // Both happen before the strengthen screen is told, so it finds the lists already filled.
        for (GameCard* card : gm->m_materialBackupList) gm->m_selectionList.pushBack(card);
      } else {
        for (stage::Node* node : gm->m_darkenedCellList)
          if (auto* cell = dynamic_cast<ShowCardCell*>(node); cell != nullptr && cell->getCard() != nullptr)
            gm->m_currentCardList.pushBack(cell->getCard());
      }
      m_grid->cardAddNumber();
      if (auto* upgrade = dynamic_cast<CardUpgradeLink*>(gm->getCurrentView())) {
        upgrade->loadBaseCard();
        upgrade->saveGameCardTemp();
      } else {
        stage::log("bag return: the current view is no strengthen screen; it is not told");
      }
      hidePickingViews();
      break;
    }
    case BagRules::kLeaderReplacement:
    case BagRules::kMemberReplacement:
      openCardTeam();
      break;
    // This is the one case that also moves the mode on, to evolution, after returning the
    // backed-up cards to the current-card list. The replacement modes above leave through a new
    // team scene instead of hiding the bag.
    case BagRules::kEvolutionBasePicking:
      for (GameCard* card : gm->m_materialBackupList) gm->m_currentCardList.pushBack(card);
      hidePickingViews();
      gm->m_viewType = BagRules::kEvolution;
      break;
    default:
      break;
  }
}

void BagDetailView::openCardTeam() {
  SceneFactory::make<GotoCardTeamView>()->createCardTeamScene();
}

// --- the replacement panel

void BagDetailView::removeTabCovers() {
  // Each cover is held both by the view's child list and by this vector, so it has to leave both.
  for (auto& cover : m_tabCovers) cover->removeFromParent();
  m_tabCovers.clear();
}

void BagDetailView::removePreview() {
  if (!m_preview) return;
  m_preview->detachCard();
  m_preview.reset();
}

void BagDetailView::removeMenuSprite() {
  const int mode = m_gameManager->m_viewType;
  if (mode != BagRules::kLeaderReplacement && mode != BagRules::kMemberReplacement) return;
  removeTabCovers();
  removePreview();
  m_grid->initCard();
}

void BagDetailView::setInfoShowState(bool on) {
  GameManager* gm = m_gameManager;
  const int slot = gm->m_replacedTeamSlot;
  GameCard* replaced = slot >= 0 ? gm->m_teamList.at(static_cast<size_t>(slot)) : nullptr;
  // The panel needs a valid slot, a card in it and that card's bag cell, which the level and skill
  // texts below read without another check. Otherwise the plain bag frame is shown; the log line
  // appears only if a panel was asked for.
  if (!on || replaced == nullptr || replaced->getCardBagCell() == nullptr) {
    if (on) stage::log("replacement panel: team slot %d holds no card; no panel", slot);
    setShown(m_cardteamCost, false);
    setShown(m_replaceCardInformation, false);
    setShown(m_cardbagFrame, true);
    m_grid->setCardBreed(-1);
    return;
  }
  const int mode = gm->m_viewType;
  const CardsProperties* t = replaced->getCardProperty();
  const int breed = t != nullptr ? t->breed : -1;
  setShown(m_cardteamCost, true);
  setShown(m_replaceCardInformation, true);
  setShown(m_cardbagFrame, false);
  // Slot 0 may be filled from all elements, the other slots only from the replaced card's own.
  // Without a template the breed is -1, which again means all.
  m_elementFilter = slot == 0 ? -1 : breed;

  int teamCost = 0;
  for (GameCard* member : gm->m_teamList) {
    const CardsProperties* mt = member->getCardProperty();
    if (auto* cell = dynamic_cast<ShowCardCell*>(member->getGridCell())) {
      const bool other = mt == nullptr || mt->breed != breed;
      // In leader replacement a team member of another element is darkened: with a replaced card
      // of breed 1, a member of breed 0 is dark and one of breed 1 normal. A member without a
      // template counts as another element and adds no cost.
      cell->darken(mode == BagRules::kLeaderReplacement && other ? ShowCardCell::kDarkened
                                                                 : ShowCardCell::kNormal);
    }
    if (mt != nullptr) teamCost += mt->cost;
  }

  removePreview();
  m_preview = ClassFactory::produceCard(replaced->getCardBagCell());
  if (m_preview) {
    stage::Sprite* node = m_preview->getCardNode();
    node->setPosition(215, m_heightOffset + 803);
    node->setScale(0.4f);
    addChild(node);
  }

  // The team cost summed above still includes the replaced card, so its own cost is passed along
  // with it. The resulting budget serves both the label here and the grid's cost comparison at the
  // end.
  const int replacedCost = t != nullptr ? t->cost : 0;
  const int budget = TeamRules::replacementBudget(gm->m_playerInfo.playerCost, teamCost, replacedCost);
  if (m_cardteamCostNumber) m_cardteamCostNumber->setString(std::to_string(budget));
  if (m_cardAttack) m_cardAttack->setString(std::to_string(replaced->getAttack()));
  if (m_cardDefense) m_cardDefense->setString(std::to_string(replaced->getArmor()));
  if (m_cardHP) m_cardHP->setString(std::to_string(replaced->getHp()));
  if (m_cardLevel) m_cardLevel->setString(std::to_string(replaced->getCardBagCell()->level));
  if (m_cardSkill) {
    const CardSkill* skill = shownSkill(replaced);
    m_cardSkill->setVisible(skill != nullptr);
    if (skill != nullptr)
      m_cardSkill->setString(skill->name + " Lv " + std::to_string(replaced->getCardBagCell()->skillLevel));
  }
  if (m_cardName) m_cardName->setString(t != nullptr ? t->name : std::string());

  m_grid->setCardBreed(-1);
  if (mode == BagRules::kMemberReplacement) {
    // The first three tabs stand at the index of their breed and the fourth is the all tab; the
    // cover images follow the same order. For breed 1 the covers go over tabs 0, 2 and 3, and the
    // red tab stays uncovered though disabled. Changing one array's order means changing both.
    stage::MenuItem* tabs[4] = {m_teamBlue.get(), m_teamRed.get(), m_teamGreen.get(), m_teamAll.get()};
    static const char* const kCovers[4] = {"button_water_disable.png", "button_fire_grew.png",
                                           "button_wood_disable.png", "button_all_disable.png"};
    for (stage::MenuItem* tab : tabs)
      if (tab != nullptr) tab->setEnabled(false);
    m_grid->setCardBreed(breed);
    removeTabCovers();
    for (int i = 0; i < 4; ++i) {
      if (i == breed || tabs[i] == nullptr) continue;
      stage::Sprite* cover = stage::Sprite::create(kCovers[i]);
      cover->setPosition(tabs[i]->getPositionX(), tabs[i]->getPositionY() - 46 + m_heightOffset);
      addChild(cover, 0);
      m_tabCovers.emplace_back(cover);
    }
  }
  // The cost limit has to be set before the grid compares its cards with it, and the breed filter
  // is already in place by then.
  m_grid->setCost(budget);
  m_grid->compareCost();
}

// --- the team exchange

void BagDetailView::GetTeamCardChangeCallBack(const GH::GetTeamCardExchange_res& reply) {
  GameManager* gm = m_gameManager;
  // The waiting overlay goes before the result is checked, so a refused exchange does not leave it
  // on screen. A negative result changes nothing else.
  showWaitingOverlay(false);
  if (reply.ret() < 0) return;
  // The references keep both cards alive through the whole exchange, even when the team list lets
  // go of the old one.
  stage::RefPtr<GameCard> newCard(gm->m_bagCardTable.get(reply.curreplacecardid()));
  stage::RefPtr<GameCard> oldCard(gm->m_bagCardTable.get(reply.curteamcardid()));
  if (!newCard || !oldCard) {
    stage::log("team exchange: bag index %d or %d names no bag card; the team stays", reply.curteamcardid(),
               reply.curreplacecardid());
    openCardTeam();
    return;
  }
  if (newCard == oldCard) {
    openCardTeam();
    return;
  }
  const long oldSlot = gm->m_teamList.indexOf(oldCard.get());
  if (oldSlot < 0) {
    stage::log("team exchange: bag index %d is in no team slot; the team stays", reply.curteamcardid());
    openCardTeam();
    return;
  }
  const long newSlot = gm->m_teamList.indexOf(newCard.get());
  // A new card already in the team trades places; any other takes over the old card's slot. With
  // team 11, 12, 13 and old card 11, choosing 13 gives 13, 12, 11, while choosing 20 gives 20, 12,
  // 13.
  if (newSlot >= 0) {
    gm->m_teamList.swap(static_cast<size_t>(newSlot), static_cast<size_t>(oldSlot));
  } else {
    gm->m_teamList.replace(static_cast<size_t>(oldSlot), newCard.get());
  }
  // The slot numbers follow the list in both cases. A card from outside the team brings -1, which
  // passes to the old card and takes its mark away.
  exchangeData(newCard.get(), oldCard.get());
  openCardTeam();
}

// --- the scene

void GotoBagDetailView::runGotoBagDetailView() {
  const stage::Size window = stage::Director::getInstance()->getWinSize();
  // The background is added before the bag, so it lies beneath it. The scene is shown only once
  // all its layers are in place.
  stage::Sprite* background = stage::Sprite::create("background_dragon.jpg");
  background->setPosition(window.width / 2, window.height / 2);
  addChild(background, 0);
  addCardBag(0, true);
  addCardDetail(10);
  addPlayerFrame(20);
  show();
}
