#pragma once
// The card-team screen ("cardteam.ccbi", loader "CardTeam"): the team's cards in slot order in a
// vertical list (CardTeamListItem rows of copies of the team cards), the team's attack per element,
// HP and defence, and its cost against the player's team cost limit. Tapping a card opens the card
// detail in bag mode 9; the rows' buttons lead to the bag and the strengthen screen. The screen only
// shows GameManager's team list; the player frame in its scene pumps the replies. Its rows are named
// "teamRow<slot>".

#include <vector>

#include "cards/CardTeamListItem.h"
#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

class CardTeam : public GameScreen, public stage::ScrollViewDelegate {
 public:
  static CardTeam* create() { return createScreen(new CardTeam()); }
  const char* kind() const override { return "CardTeam"; }

  // The team's totals and cost.
  void initTeamData();

  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchMoved(stage::Touch* touch) override;
  void onTouchEnded(stage::Touch* touch) override;
  void onTouchCancelled(stage::Touch* touch) override;
  void onScrollViewScrolled(stage::ScrollView* view) override;
  void onScrollViewZoomed(stage::ScrollView*) override {}
  void onExit() override;

  const std::vector<stage::RefPtr<CardTeamListItem>>& rows() const { return m_rows; }
  stage::ScrollView* getScrollView() const { return m_scrollView.get(); }
  stage::Node* getContainer() const { return m_container.get(); }
  bool isTapFlagSet() const { return m_tapFlag == 1; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  CardTeam() = default;
  void buildList();
  void tapAt(const stage::Point& location);

  stage::RefPtr<stage::ScrollView> m_scrollView;
  stage::RefPtr<stage::Layer> m_container;
  float m_containerStartY = 0;
  int m_tapFlag = 1;
  stage::Point m_touchStart;
  std::vector<stage::RefPtr<stage::Sprite>> m_cardNodes;
  std::vector<stage::RefPtr<CardTeamListItem>> m_rows;
  std::vector<stage::RefPtr<GameCard>> m_copies;

  stage::RefPtr<stage::LabelTTF> m_cardTeamCost;
  stage::RefPtr<stage::LabelTTF> m_playerCost;
  stage::RefPtr<stage::LabelTTF> m_cardTeamBlue;
  stage::RefPtr<stage::LabelTTF> m_cardTeamRed;
  stage::RefPtr<stage::LabelTTF> m_cardTeamGreen;
  stage::RefPtr<stage::LabelTTF> m_cardTeamHP;
  stage::RefPtr<stage::LabelTTF> m_cardTeamDefense;
  stage::RefPtr<stage::Sprite> m_lightpoint;
  stage::RefPtr<stage::Sprite> m_scrollBar;
};

using CardTeamViewLoader = ScreenLoader<CardTeam>;

// The card-team scene: the card detail (10, hidden), the player frame (10) and the screen.
class GotoCardTeamView : public SceneFactory {
 public:
  void createCardTeamScene();
  stage::Node* createCardTeamView();
};
