#pragma once
// The shared card-detail popup: one view read once from "cardview.ccbi" (loader "cardview") that every
// scene factory adds hidden. showCardInfo fills it for one card: a large copy of the card, level,
// stats, cost, name, skill, the maximum level or the material kind and an experience bar. Its
// buttons follow the bag mode (GameManager's view type): close, sell, strengthen, replace, OK.
//
// While its touch handling is on (priority -50) it claims every touch, so nothing behind it reacts;
// its menu answers first (-55).

#include <string>

#include "core/GameScreen.h"
#include "core/ScreenLinks.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

class CardDetailView : public GameScreen, public CardDetailLink {
 public:
  static constexpr int kCopyTag = 99;
  static constexpr int kTouchPriority = -50;
  static constexpr int kMenuPriority = -55;

  static CardDetailView* create() { return createScreen(new CardDetailView()); }
  const char* kind() const override { return "CardDetailView"; }

  // --- CardDetailLink
  void showCardInfo(GameCard* card) override;

  // The buttons of the mode (run by showCardInfo).
  void infoViewStatusInit(int mode);
  void setBackgroundIsEnable() {}

  // --- buttons
  void closeBtnClick(stage::Ref* sender);
  void strengthBtnClick(stage::Ref* sender);
  void replaceBtnClick(stage::Ref* sender);
  void sellBtnClick(stage::Ref* sender);
  void okBtnClick(stage::Ref* sender);

  bool onTouchBegan(stage::Touch* touch) override;
  void onExit() override;

  GameCard* getCardCopy() const { return m_copy.get(); }
  stage::ProgressTimer* getExpBar() const { return m_expBar.get(); }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  CardDetailView() = default;
  void hideAllButtons();
  void setTouchOn(bool on);
  // Where a picked base goes in the darkened-cell list: a second base cell leaves, the current card's
  // cell joins.
  void moveBaseCell();

  stage::RefPtr<GameCard> m_copy;
  stage::RefPtr<stage::ProgressTimer> m_expBar;
  stage::RefPtr<stage::LayerColor> m_background;

  // bound from the scene file
  stage::RefPtr<stage::LabelTTF> m_numberLevel;
  stage::RefPtr<stage::LabelTTF> m_numberHP;
  stage::RefPtr<stage::LabelTTF> m_numberAttack;
  stage::RefPtr<stage::LabelTTF> m_numberDefense;
  stage::RefPtr<stage::LabelTTF> m_numberCost;
  stage::RefPtr<stage::LabelTTF> m_cardName;
  stage::RefPtr<stage::LabelTTF> m_cardskill;
  stage::RefPtr<stage::LabelTTF> m_skillDescribtion;
  stage::RefPtr<stage::LabelTTF> m_cardMaxLevel;
  stage::RefPtr<stage::LabelTTF> m_typeNeedExp;
  stage::RefPtr<stage::MenuItem> m_buttonCancel;
  stage::RefPtr<stage::Sprite> m_typeCancel;
  stage::RefPtr<stage::MenuItem> m_buttonCardSell;
  stage::RefPtr<stage::Sprite> m_sellType;
  stage::RefPtr<stage::Sprite> m_typeSellDisable;
  stage::RefPtr<stage::MenuItem> m_buttonCardRevolution;
  stage::RefPtr<stage::Sprite> m_typeRevolution;
  stage::RefPtr<stage::MenuItem> m_buttonCardReplace;
  stage::RefPtr<stage::Sprite> m_typeCardReplace;
  stage::RefPtr<stage::MenuItem> m_buttonCancelMiddle;
  stage::RefPtr<stage::Sprite> m_typeCancelMiddle;
  stage::RefPtr<stage::MenuItem> m_buttonClose;
  stage::RefPtr<stage::Sprite> m_typeClose;
  stage::RefPtr<stage::MenuItem> m_buttonOK;
  stage::RefPtr<stage::Sprite> m_typeOK;
  stage::RefPtr<stage::Menu> m_cardviewMenu;
};

using CardDetailViewLoader = ScreenLoader<CardDetailView>;
