/*
 * Shows one card's values in a popup and carries out its buttons. GameManager's m_viewType steers
 * both halves: showCardInfo uses it to choose the buttons, and the handlers use it to decide what
 * a click means, often changing it for the screen that follows. The chosen card is the front of
 * m_currentCardList, which the handlers read afresh, while m_copy is only the picture on display.
 * Most handlers also switch touch off here or on the bag grid, so that only one layer reacts at a
 * time.
 */
#include "cards/CardDetailView.h"

#include "cards/BagDetailView.h"
#include "cards/BagRules.h"
#include "cards/CardScreenLinks.h"
#include "cards/CardViewHelpers.h"
#include "cards/CardWorkHelpers.h"
#include "cards/ShowCardLayer.h"
#include "core/ClampedMath.h"
#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "net/MessageCenter.h"

namespace {

void setGridTouch(bool on) {
  // Does nothing while there is no bag grid, so the handlers can call it from any screen.
  if (ShowCardLayer* grid = bagGrid()) grid->setTouchEnabled(on);
}

}  // namespace

bool CardDetailView::init() {
  GH_BIND_MEMBER("number_level", m_numberLevel);
  GH_BIND_MEMBER("number_HP", m_numberHP);
  GH_BIND_MEMBER("number_attack", m_numberAttack);
  GH_BIND_MEMBER("number_defense", m_numberDefense);
  GH_BIND_MEMBER("number_cost", m_numberCost);
  GH_BIND_MEMBER("card_name", m_cardName);
  GH_BIND_MEMBER("cardskill", m_cardskill);
  GH_BIND_MEMBER("skill_describtion", m_skillDescribtion);
  GH_BIND_MEMBER("cardMaxLevel", m_cardMaxLevel);
  GH_BIND_MEMBER("typeNeedExp", m_typeNeedExp);
  GH_BIND_MEMBER("button_cancel", m_buttonCancel);
  GH_BIND_MEMBER("type_cancel", m_typeCancel);
  GH_BIND_MEMBER("button_card_sell", m_buttonCardSell);
  GH_BIND_MEMBER("sell_type", m_sellType);
  GH_BIND_MEMBER("type_sell_disable", m_typeSellDisable);
  GH_BIND_MEMBER("button_card_revolution", m_buttonCardRevolution);
  GH_BIND_MEMBER("type_revolution", m_typeRevolution);
  GH_BIND_MEMBER("button_card_replace", m_buttonCardReplace);
  GH_BIND_MEMBER("typeCardReplace", m_typeCardReplace);
  GH_BIND_MEMBER("button_cancel_middle", m_buttonCancelMiddle);
  GH_BIND_MEMBER("type_cancel_middle", m_typeCancelMiddle);
  GH_BIND_MEMBER("buttonClose", m_buttonClose);
  GH_BIND_MEMBER("typeClose", m_typeClose);
  GH_BIND_MEMBER("buttonOK", m_buttonOK);
  GH_BIND_MEMBER("typeOK", m_typeOK);
  GH_BIND_MEMBER("cardviewMenu", m_cardviewMenu);

  bindMenuHandler("cardViewClose", STAGE_SEL_NOTIFY(CardDetailView::closeBtnClick));
  bindMenuHandler("gotoCardRevolution", STAGE_SEL_NOTIFY(CardDetailView::strengthBtnClick));
  bindMenuHandler("cardReplace", STAGE_SEL_NOTIFY(CardDetailView::replaceBtnClick));
  bindMenuHandler("cardSell", STAGE_SEL_NOTIFY(CardDetailView::sellBtnClick));
  bindMenuHandler("buttonOK", STAGE_SEL_NOTIFY(CardDetailView::okBtnClick));

  setShared(true);
  // okBtnClick asks getCurrentView() for the strengthen or evolution screen under the popup, so
  // the popup must not take that place itself.
  setBecomesCurrentView(false);
  setTouchMode(stage::TouchMode::OneByOne);

  m_background = stage::LayerColor::create(stage::Color4B(0, 0, 0, 128));
  m_background->setOpacity(128);
  addChild(m_background.get());

  const float tall = tallLayoutOffset();
  m_expBar = leftFillingBar(stage::Sprite::create("frame_exp_darkgreen1.png"));
  m_expBar->setPercentage(0);
  // The bar's height depends on the layout: 673 on a tall one and 570 otherwise. The card picture
  // in showCardInfo makes the same distinction.
  m_expBar->setPosition(455, tall > 0 ? 673 : 570);
  addChild(m_expBar.get(), 99);
  return true;
}

void CardDetailView::onStageEntered() {
  // The priority is raised only while it still has the default value, so one set elsewhere is
  // kept.
  if (m_cardviewMenu && m_cardviewMenu->getTouchPriority() == stage::Menu::kDefaultMenuPriority)
    m_cardviewMenu->setTouchPriority(kMenuPriority);
  // The default case of infoViewStatusInit leaves several buttons untouched and relies on this
  // clean start.
  hideAllButtons();
}

void CardDetailView::onExit() {
  // Touch goes off before the base class leaves the stage.
  setTouchOn(false);
  GameScreen::onExit();
}

// Changes visibility only; whether the sell button is usable is left to infoViewStatusInit and
// showCardInfo. A member the layout did not bind is null and is skipped.
void CardDetailView::hideAllButtons() {
  for (stage::Node* node :
       {static_cast<stage::Node*>(m_buttonCancel.get()), static_cast<stage::Node*>(m_buttonCardSell.get()),
        static_cast<stage::Node*>(m_buttonCardRevolution.get()),
        static_cast<stage::Node*>(m_buttonCardReplace.get()),
        static_cast<stage::Node*>(m_buttonCancelMiddle.get()), static_cast<stage::Node*>(m_buttonClose.get()),
        static_cast<stage::Node*>(m_buttonOK.get()), static_cast<stage::Node*>(m_typeCancel.get()),
        static_cast<stage::Node*>(m_sellType.get()), static_cast<stage::Node*>(m_typeSellDisable.get()),
        static_cast<stage::Node*>(m_typeCardReplace.get()),
        static_cast<stage::Node*>(m_typeCancelMiddle.get()),
        static_cast<stage::Node*>(m_typeRevolution.get()), static_cast<stage::Node*>(m_typeOK.get()),
        static_cast<stage::Node*>(m_typeClose.get())})
    if (node != nullptr) node->setVisible(false);
}

void CardDetailView::setTouchOn(bool on) {
  // The priority is given before touch is enabled, so the popup does not start listening with
  // another one.
  if (on) setTouchPriority(kTouchPriority);
  setTouchEnabled(on);
}

bool CardDetailView::onTouchBegan(stage::Touch*) {
  // Claims the touch wherever it lands, the dimmed background included.
  return true;
}

// The popup can be opened in one mode after another without leaving the stage, so the named modes
// list what to hide as well as what to show. A button added to one list needs a place in the
// others, or it stays visible from the mode before.
void CardDetailView::infoViewStatusInit(int mode) {
  auto show = [](std::initializer_list<stage::Node*> nodes, bool shown) {
    for (stage::Node* node : nodes)
      if (node != nullptr) node->setVisible(shown);
  };
  switch (mode) {
    case BagRules::kBrowse:
      show({m_buttonCancel.get(), m_typeCancel.get(), m_buttonCardSell.get(), m_sellType.get(),
            m_buttonCardRevolution.get(), m_typeRevolution.get()},
           true);
      // Needed because an earlier picking mode or a team card may have left the button disabled.
      setUsable(m_buttonCardSell, true);
      show({m_buttonCardReplace.get(), m_typeCardReplace.get(), m_buttonCancelMiddle.get(),
            m_typeCancelMiddle.get(), m_buttonClose.get(), m_typeClose.get(), m_buttonOK.get(),
            m_typeOK.get(), m_typeSellDisable.get()},
           false);
      break;
    case BagRules::kBasePicking:
    case BagRules::kLeaderReplacement:
    case BagRules::kMemberReplacement:
    case BagRules::kEvolutionBasePicking:
      // The picking modes share one layout: confirm the card or close, with selling, strengthening
      // and replacing out of reach.
      show({m_buttonOK.get(), m_typeOK.get(), m_buttonClose.get(), m_typeClose.get()}, true);
      show({m_buttonCancel.get(), m_typeCancel.get(), m_buttonCardSell.get(), m_sellType.get(),
            m_typeSellDisable.get(), m_buttonCardRevolution.get(), m_typeRevolution.get(),
            m_buttonCardReplace.get(), m_typeCardReplace.get(), m_buttonCancelMiddle.get(),
            m_typeCancelMiddle.get()},
           false);
      setUsable(m_buttonCardSell, false);
      break;
    case BagRules::kTeamView:
      // A card opened from the team can be strengthened or replaced, but the sell button is
      // hidden.
      show({m_buttonCancel.get(), m_typeCancel.get(), m_buttonCardRevolution.get(), m_typeRevolution.get(),
            m_buttonCardReplace.get(), m_typeCardReplace.get()},
           true);
      show({m_buttonCardSell.get(), m_sellType.get(), m_typeSellDisable.get(), m_buttonCancelMiddle.get(),
            m_typeCancelMiddle.get(), m_buttonClose.get(), m_typeClose.get(), m_buttonOK.get(),
            m_typeOK.get()},
           false);
      break;
    default:
      // Only the centred close button; the other buttons keep their state (all are hidden whenever
      // the popup comes on stage).
      show({m_buttonCancelMiddle.get(), m_typeCancelMiddle.get()}, true);
      show(
          {m_buttonClose.get(), m_typeClose.get(), m_buttonOK.get(), m_typeOK.get(), m_typeSellDisable.get()},
          false);
      break;
  }
}

void CardDetailView::showCardInfo(GameCard* card) {
  CardBagCell* cell = card != nullptr ? card->getCardBagCell() : nullptr;
  // Returns before the buttons, touch or labels change, so a missing card leaves the popup as it
  // was.
  if (cell == nullptr) {
    stage::log("card detail: no card to show");
    return;
  }
  const int mode = m_gameManager->m_viewType;
  // Has to run before the team check below, since in browse mode it shows and enables the sell
  // button again.
  infoViewStatusInit(mode);
  setTouchOn(true);
  stage::log(" current status is  %d", mode);

  const bool picking = mode == BagRules::kBasePicking || mode == BagRules::kLeaderReplacement ||
                       mode == BagRules::kMemberReplacement || mode == BagRules::kEvolutionBasePicking;
  // A position other than -1 means the card is in the team, and such a card is not offered for
  // sale. The picking modes are excepted because they have already hidden and disabled the button.
  if (cell->teamPosition != -1 && !picking) {
    setUsable(m_buttonCardSell, false);
    setShown(m_sellType, false);
    setShown(m_typeSellDisable, false);
  }
  if (mode == BagRules::kBrowse) setShown(m_typeSellDisable, true);

  // A second card is produced from the same bag cell because a node has only one parent: the grid
  // keeps its card and the popup gets its own. The level marks on the copy are hidden, as the
  // popup has a label for the level.
  stage::RefPtr<GameCard> copy = ClassFactory::produceCard(cell);
  if (!copy) return;
  copy->getLevelLabel()->setVisible(false);
  copy->getLvSprite()->setVisible(false);

  const CardsProperties* t = card->getCardProperty();
  if (m_numberLevel) m_numberLevel->setString(std::to_string(cell->level));
  // HP, attack and defence are read from the new copy, while name and cost come from the template
  // of the card passed in.
  if (m_numberHP) m_numberHP->setString(std::to_string(copy->getHp()));
  if (m_numberAttack) m_numberAttack->setString(std::to_string(copy->getAttack()));
  if (m_numberDefense) m_numberDefense->setString(std::to_string(copy->getArmor()));
  if (m_numberCost) m_numberCost->setString(std::to_string(t != nullptr ? t->cost : 0));
  if (m_cardName) m_cardName->setString(t != nullptr ? t->name : std::string());

  const CardSkill* skill = shownSkill(card);
  if (m_cardskill)
    m_cardskill->setString(skill != nullptr ? skill->name + " Lv " + std::to_string(cell->skillLevel)
                                            : std::string());
  if (m_skillDescribtion) m_skillDescribtion->setString(skill != nullptr ? skill->discribe : std::string());

  // The former copy is detached while m_copy still refers to it; after the assignment it could no
  // longer be reached from here.
  if (m_copy) m_copy->detachCard();
  m_copy = copy;
  stage::Sprite* node = m_copy->getCardNode();
  node->setPosition(130, tallLayoutOffset() > 0 ? 670 : 585);
  addChild(node, 1, kCopyTag);

  const GameConfig* texts = m_gameManager->m_textTable.get();
  // Kinds 1 to 4 replace the level limit with a text in brackets. Any other kind, a missing
  // template or a missing text table falls back to the limit, for example "(MAX 40)".
  const int kind = t != nullptr ? t->isMaterial : -1;
  const std::string* kindText = nullptr;
  if (texts != nullptr) {
    if (kind == 1) kindText = &texts->evolutionCard;
    if (kind == 2) kindText = &texts->strengthenCard;
    if (kind == 3) kindText = &texts->skillCard;
    if (kind == 4) kindText = &texts->goldCard;
  }
  const CardQualityProperties* quality = card->getQualityProperty();
  // With no quality record the limit is -1. A level of 1 is not below that, so the card takes the
  // full-bar branch further down.
  const int maxLevel = quality != nullptr ? quality->max_level : -1;
  if (m_cardMaxLevel)
    m_cardMaxLevel->setString(kindText != nullptr ? "(" + *kindText + ")"
                                                  : "(MAX " + std::to_string(maxLevel) + ")");

  if (cell->level < maxLevel) {
    const int levelExp = copy->getLevelExp();
    m_expBar->setSprite(stage::Sprite::create("frame_exp_darkgreen1.png"));
    m_expBar->setVisible(true);
    // The product is formed in 64 bits because exp * 100 leaves the int range above about 21
    // million. With 150 of 400 points it gives 15000 / 400 = 37, the fraction dropped, and 250 are
    // shown as still needed. A levelExp of 0 or less gives 0 instead of a division.
    const int percent = levelExp > 0 ? clampToInt(static_cast<int64_t>(cell->exp) * 100 / levelExp) : 0;
    m_expBar->setPercentage(static_cast<float>(percent));
    if (m_typeNeedExp) m_typeNeedExp->setString(std::to_string(subClamped(levelExp, cell->exp)));
  } else {
    // At the limit there is nothing left to gain, so the bar is filled in the other colour and the
    // need is shown as 0.
    m_expBar->setSprite(stage::Sprite::create("frame_exp_pink1.png"));
    m_expBar->setPercentage(100);
    if (m_typeNeedExp) m_typeNeedExp->setString("0");
  }
  node->setScale(0.95f);
}

// --- buttons

void CardDetailView::moveBaseCell() {
  stage::RefVector<stage::Node>& bases = m_gameManager->m_darkenedCellList;
  // With two cells in the list the second is the former base and makes way for the current card's
  // cell: a, b becomes a, c. A shorter list is only appended to, and a current card without a grid
  // cell adds nothing.
  if (bases.size() == 2) bases.erase(1);
  if (GameCard* current = m_gameManager->m_currentCardList.front())
    if (stage::Node* cell = current->getGridCell()) bases.pushBack(cell);
}

void CardDetailView::closeBtnClick(stage::Ref*) {
  playButtonSound();
  setVisible(false);
  setTouchOn(false);
  // BagRules decides by mode whether the chosen card outlives the popup; where it does not, the
  // list is emptied so that later code does not take it for a fresh choice.
  if (!BagRules::closeKeepsCurrentCards(m_gameManager->m_viewType)) m_gameManager->m_currentCardList.clear();
}

void CardDetailView::sellBtnClick(stage::Ref*) {
  playButtonSound();
  // The mode is set before the scene is opened, so whatever runs during the opening already finds
  // the sale mode.
  m_gameManager->m_viewType = BagRules::kSingleSale;
  ScreenLinks::openScene(ScreenLinks::kCardSellScene);
}

void CardDetailView::strengthBtnClick(stage::Ref*) {
  playButtonSound();
  GameManager* gm = m_gameManager;
  // From the team view the upgrade scene is entered in browse mode, and the bag grid, the
  // selection and the darkened cells are left alone.
  if (gm->m_viewType == BagRules::kTeamView) {
    gm->m_viewType = BagRules::kBrowse;
    ScreenLinks::openScene(ScreenLinks::kCardUpgradeScene);
    return;
  }
  gm->m_viewType = BagRules::kStrengthenFromDetail;
  setTouchOn(false);
  ScreenLinks::openScene(ScreenLinks::kCardUpgradeScene);
  setGridTouch(false);
  // Cards selected earlier must not be carried into the new strengthening, so the list is emptied
  // before the shown card is marked as its base.
  gm->m_selectionList.clear();
  moveBaseCell();
  if (ShowCardLayer* grid = bagGrid()) grid->setSign(2, false);
}

void CardDetailView::replaceBtnClick(stage::Ref*) {
  playButtonSound();
  GameManager* gm = m_gameManager;
  if (gm->m_viewType != BagRules::kTeamView) return;
  GameCard* card = gm->m_currentCardList.front();
  if (card == nullptr) return;
  const int slot = card->getTeamPosition();
  // Slot 0 is the leader and 1 to 12 are members, so slot 5 gives member replacement. The slot is
  // stored as well, because okBtnClick needs it to find the team card once another card has been
  // chosen.
  if (slot == 0) gm->m_viewType = BagRules::kLeaderReplacement;
  if (slot >= 1 && slot <= 12) gm->m_viewType = BagRules::kMemberReplacement;
  gm->m_replacedTeamSlot = slot;
  SceneFactory::make<GotoBagDetailView>()->runGotoBagDetailView();
}

// Confirms the choice in the picking modes, the only ones that show this button. In any other mode
// a call just switches the popup's touch off.
void CardDetailView::okBtnClick(stage::Ref*) {
  playButtonSound();
  setTouchOn(false);
  GameManager* gm = m_gameManager;
  switch (gm->m_viewType) {
    case BagRules::kLeaderReplacement:
    case BagRules::kMemberReplacement: {
      const int slot = gm->m_replacedTeamSlot;
      // A negative slot is caught before the cast, since -1 as a size_t would be a huge index.
      GameCard* teamCard = slot >= 0 ? gm->m_teamList.at(static_cast<size_t>(slot)) : nullptr;
      GameCard* chosen = gm->m_currentCardList.front();
      // Hidden before the checks, so the popup closes even when nothing can be sent.
      setVisible(false);
      if (teamCard == nullptr || chosen == nullptr || teamCard->getCardBagCell() == nullptr ||
          chosen->getCardBagCell() == nullptr) {
        stage::log("card detail OK: %s; nothing is sent",
                   teamCard == nullptr ? "the replaced slot holds no team card" : "no card is chosen");
        return;
      }
      // The overlay goes up only once both cards and their bag cells are known to exist; raised
      // earlier, it would wait for a reply to a request that was not sent.
      showWaitingOverlay(true);
      // The request names both cards by their bag index, the card leaving the team first and its
      // replacement second.
      const int teamIndex = teamCard->getCardBagCell()->bagIndex;
      const int chosenIndex = chosen->getCardBagCell()->bagIndex;
      const int uid = gm->m_playerInfo.uid;
      stage::log(" ************  %d , %d ,%d", teamIndex, chosenIndex, uid);
      if (MessageCenter* centre = gm->getMessageCenter())
        centre->sendChangeTeamCard(teamIndex, chosenIndex, uid);
      break;
    }
    case BagRules::kBasePicking: {
      // A failed cast is only logged; the bag and the popup still close, so the player is not held
      // in the picking view.
      if (auto* upgrade = dynamic_cast<CardUpgradeLink*>(gm->getCurrentView())) {
        upgrade->buttonStatusChange(true);
        upgrade->loadBaseCard();
      } else {
        stage::log("card detail OK: the current view is no strengthen screen; it is not told");
      }
      if (stage::LayerColor* cover = gm->getBlackLayerView()) cover->setVisible(false);
      if (stage::Layer* bag = gm->getCardBagView()) bag->setVisible(false);
      setVisible(false);
      setGridTouch(false);
      // The same steps as in strengthBtnClick: the current card's cell takes the base place, then
      // the grid's sign is set.
      moveBaseCell();
      if (ShowCardLayer* grid = bagGrid()) grid->setSign(2, false);
      break;
    }
    case BagRules::kEvolutionBasePicking: {
      if (stage::LayerColor* cover = gm->getBlackLayerView()) cover->setVisible(false);
      if (stage::Layer* bag = gm->getCardBagView()) bag->setVisible(false);
      setVisible(false);
      // The evolution screen is told while the mode is still base picking; the switch to
      // kEvolution below comes last, so cardEvolveChanged runs under the old mode.
      if (auto* evolve = dynamic_cast<CardEvolveLink*>(gm->getCurrentView())) {
        evolve->cardEvolveChanged();
      } else {
        stage::log("card detail OK: the current view is no evolution screen; it is not told");
      }
      setGridTouch(false);
      gm->m_viewType = BagRules::kEvolution;
      break;
    }
    default:
      break;
  }
}
