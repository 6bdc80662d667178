#pragma once
// The card-book screen ("cardbook.ccbi", loader "CardBook"): every card template of the game in a
// scrolling grid (CardBookLayer), the owned ones as cards, the count of owned templates over all,
// element tabs, and a detail panel for an owned card that pages through the tab's owned cards. It
// asks for the book each time it comes on stage; until the reply has built the grid, its tabs and
// arrows do nothing.

#include <vector>

#include "cards/CardBookLayer.h"
#include "core/GameScreen.h"
#include "engine/ClippingNode.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace GH {
class getCardBook_res;
}

class CardBook : public GameScreen {
 public:
  static constexpr int kClipTag = 22;
  static constexpr int kLayerTag = 9;

  static CardBook* create() { return createScreen(new CardBook()); }
  const char* kind() const override { return "CardBook"; }

  void getCardBookCallBack(const GH::getCardBook_res& reply);

  // --- buttons
  void teamAllClicked(stage::Ref* sender);
  void teamBlueClicked(stage::Ref* sender);
  void teamRedClicked(stage::Ref* sender);
  void teamGreenClicked(stage::Ref* sender);
  void teamYellowClicked(stage::Ref* sender);
  void leftButtonClicked(stage::Ref* sender);
  void rightButtonClicked(stage::Ref* sender);
  void cancelButtonClicked(stage::Ref* sender);

  void selectTeam(stage::MenuItem* tab, int value);
  // The detail index moves by the step through the current tab's owned cards, wrapping.
  void nextCard(int step);
  // Shows the owned cell's card in the detail panel (detail mode).
  void setCardInfo(CardBookCell* cell);
  // The scroll indicator: moved by the delta over 0.3 s, then back within 139..641.
  void moveLine(const stage::Point& delta);
  void moveBack();

  void update(float dt) override;
  void onExit() override;

  CardBookLayer* getGridLayer() const { return m_layer.get(); }
  int getCurrentTab() const { return m_currentTab; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  CardBook() = default;
  void initData(const GH::getCardBook_res& reply);
  void initPlace();
  void showList();

  float m_heightOffset = 0;
  int m_currentTab = -1;
  stage::RefPtr<stage::MenuItem> m_selectedTab;
  stage::RefPtr<CardBookLayer> m_layer;
  stage::RefPtr<stage::ClippingNode> m_clip;

  stage::RefPtr<stage::Node> m_cardbook;
  stage::RefPtr<stage::Node> m_cardView;
  stage::RefPtr<stage::LabelTTF> m_cardbookNumber;
  stage::RefPtr<stage::LabelTTF> m_cardName;
  stage::RefPtr<stage::LabelTTF> m_cardskill;
  stage::RefPtr<stage::LabelTTF> m_skillDescribtion;
  stage::RefPtr<stage::LabelTTF> m_getTime;
  stage::RefPtr<stage::Sprite> m_cardImage;
  stage::RefPtr<stage::Sprite> m_cardStar;
  stage::RefPtr<stage::Sprite> m_lightpoint;
  stage::RefPtr<stage::MenuItem> m_teamAll;
  stage::RefPtr<stage::MenuItem> m_teamBlue;
  stage::RefPtr<stage::MenuItem> m_teamRed;
  stage::RefPtr<stage::MenuItem> m_teamGreen;
  stage::RefPtr<stage::MenuItem> m_teamYellow;
};

using CardBookViewLoader = ScreenLoader<CardBook>;

// The card-book scene: the screen, the card detail (10, hidden) and the player frame (20).
class GotoCardBookView : public SceneFactory {
 public:
  void runGotoCardBookView();
};
