#pragma once
// The shared card bag: one view read once from "cardbag.ccbi" (loader "CardBag") and moved into every
// scene that needs it. It shows the grid of owned cards (ShowCardLayer) with element tabs, a sort
// menu, the buttons of the current bag mode (GameManager's view type 0 to 10, BagRules) and, while a
// team card is being replaced (modes 4 and 5), a replacement panel. It handles the team-exchange
// reply.
//
// It is GameManager's current view from its creation only (the screens that show it are current on
// stage); it registers its observer and its per-frame pump each time it comes on stage.

#include <string>
#include <vector>

#include "cards/ShowCardLayer.h"
#include "core/GameScreen.h"
#include "core/ScreenLinks.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace GH {
class GetTeamCardExchange_res;
}

class BagDetailView : public GameScreen, public CardBagLink {
 public:
  static constexpr int kBackgroundTag = 999;

  static BagDetailView* create() { return createScreen(new BagDetailView()); }
  const char* kind() const override { return "BagDetailView"; }

  // --- CardBagLink
  CardGridLink* getCardGrid() override { return m_grid.get(); }
  // Modes 4 and 5 only: the tab covers and the replacement preview go, every shown cell is normal.
  void removeMenuSprite() override;

  ShowCardLayer* getGrid() const { return m_grid.get(); }

  // A mode other than -1 becomes the view type; then the buttons of the current mode, and the select
  // state of a non-empty selection list.
  void initButtonState(int mode);
  // The grid at its home, both offsets 0, filtered by the element filter; the indicator at its rest.
  void initPlace();
  // initPlace, the grid sorted by the sort key; unless the keep-selection flag is 1 the picked cards'
  // price tags and badges go and the selection list is emptied; the first base cell made normal.
  void initCards();
  // Mode 1: the sell button; mode 2: the confirm button, enabled and labelled while on.
  void isSelect(bool on);
  void setHintString(const std::string& text);
  // The scroll indicator: moved by the delta over 0.3 s, then back within its rests.
  void moveLine(const stage::Point& delta);
  void moveBack();
  void initLine();
  // The bag's use over its capacity and the material-card count.
  void playerInfoInit();
  // The replacement panel of modes 4 and 5 (only while the replaced slot holds a team card).
  void setInfoShowState(bool on);

  // The team-exchange reply.
  void GetTeamCardChangeCallBack(const GH::GetTeamCardExchange_res& reply);

  // --- buttons
  void oneClickSellClicked(stage::Ref* sender);
  void sellClicked(stage::Ref* sender);
  void cancelClicked(stage::Ref* sender);
  void showSortClicked(stage::Ref* sender);
  void sortClicked(stage::Ref* sender);
  void teamAllClicked(stage::Ref* sender);
  void teamBlueClicked(stage::Ref* sender);
  void teamRedClicked(stage::Ref* sender);
  void teamGreenClicked(stage::Ref* sender);
  // The bag has no yellow tab in its file; the handler only plays the click.
  void teamYellowClicked(stage::Ref* sender);
  void fodderDecide(stage::Ref* sender);
  void backButton(stage::Ref* sender);
  void selectTeam(stage::MenuItem* tab, int breed);

  void update(float dt) override;
  // While the sort menu is open: any touch that reaches the view closes it and is swallowed.
  bool onTouchBegan(stage::Touch* touch) override;
  void onExit() override;

  // --- state, for tests
  int getElementFilter() const { return m_elementFilter; }
  int getSortMenuState() const { return m_sortMenuState; }
  GameCard* getReplacementPreview() const { return m_preview.get(); }
  const std::vector<stage::RefPtr<stage::Sprite>>& getTabCovers() const { return m_tabCovers; }
  stage::Sprite* getSortTitle() const { return m_sortTitle.get(); }
  stage::LayerColor* getDimLayer() const { return m_dimLayer.get(); }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  BagDetailView() = default;
  void setButtonUsefull(int mode);
  void setButtonVisible(int mode);
  void closeSortMenu();
  void showSortTitle(int key);
  void hidePickingViews();
  void removeTabCovers();
  void removePreview();
  void openCardTeam();

  stage::RefPtr<ShowCardLayer> m_grid;
  stage::RefPtr<stage::LayerColor> m_dimLayer;
  stage::RefPtr<stage::Sprite> m_sortTitle;
  stage::RefPtr<GameCard> m_preview;
  std::vector<stage::RefPtr<stage::Sprite>> m_tabCovers;
  stage::RefPtr<stage::MenuItem> m_selectedTab;
  float m_heightOffset = 0;
  int m_elementFilter = -1;
  int m_sortMenuState = -1;

  // bound from the scene file
  stage::RefPtr<stage::Sprite> m_dragonBackground;
  stage::RefPtr<stage::Sprite> m_lightpoint;
  stage::RefPtr<stage::MenuItem> m_oneclicksell;
  stage::RefPtr<stage::Sprite> m_oneclicksellType;
  stage::RefPtr<stage::MenuItem> m_buttonSell;
  stage::RefPtr<stage::Sprite> m_sellType;
  stage::RefPtr<stage::Sprite> m_typeSellDisable;
  stage::RefPtr<stage::MenuItem> m_buttonCancel;
  stage::RefPtr<stage::Sprite> m_cancelType;
  stage::RefPtr<stage::MenuItem> m_buttonSure;
  stage::RefPtr<stage::Sprite> m_typeSure;
  stage::RefPtr<stage::Sprite> m_typeSureDisable;
  stage::RefPtr<stage::MenuItem> m_buttonReturn;
  stage::RefPtr<stage::Sprite> m_typeReturn;
  stage::RefPtr<stage::MenuItem> m_cardSort;
  stage::RefPtr<stage::MenuItem> m_teamAll;
  stage::RefPtr<stage::MenuItem> m_teamBlue;
  stage::RefPtr<stage::MenuItem> m_teamRed;
  stage::RefPtr<stage::MenuItem> m_teamGreen;
  stage::RefPtr<stage::LabelTTF> m_cardNumber;
  stage::RefPtr<stage::LabelTTF> m_resourceCardNumber;
  stage::RefPtr<stage::Sprite> m_cardteamCost;
  stage::RefPtr<stage::Sprite> m_replaceCardInformation;
  stage::RefPtr<stage::LabelTTF> m_cardteamCostNumber;
  stage::RefPtr<stage::Sprite> m_cardbagFrame;
  stage::RefPtr<stage::LabelTTF> m_cardName;
  stage::RefPtr<stage::LabelTTF> m_cardLevel;
  stage::RefPtr<stage::LabelTTF> m_cardHP;
  stage::RefPtr<stage::LabelTTF> m_cardAttack;
  stage::RefPtr<stage::LabelTTF> m_cardDefense;
  stage::RefPtr<stage::LabelTTF> m_cardSkill;
  stage::RefPtr<stage::Menu> m_bagMenu;
  stage::RefPtr<stage::Menu> m_cardteamMenu;
  stage::RefPtr<stage::Menu> m_cardsortMenu;
  stage::RefPtr<stage::Sprite> m_sortBg;
};

using BagDetailViewLoader = ScreenLoader<BagDetailView>;

// The bag screen: the bag view over "background_dragon.jpg", the card detail (10, hidden) and the
// player frame (20).
class GotoBagDetailView : public SceneFactory {
 public:
  void runGotoBagDetailView();
};
