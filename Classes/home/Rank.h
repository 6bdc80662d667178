#pragma once
// The event rankings: the day and the week ranking as two lists (RankList), one shown at a time,
// switched by the tabs "dayRank" and "weekRank". The player's own row is highlighted; ranked 21st or
// lower, an own row is appended below the list. Read from "rankListLayer.ccbi" (loader
// "rankListLayer"); reached from the special events, to which "buttonReturn" goes back.
//
// It asks for the rankings each time it comes on stage; a reply with a ret below 1 only hides the
// waiting overlay. It opens on the week list. It sets no current view.

#include "core/GameScreen.h"
#include "engine/MenuItem.h"
#include "home/RankList.h"

namespace GH {
class getRank_res;
}

class Rank : public GameScreen {
 public:
  static constexpr int kOverlayZ = 99;

  static Rank* create() { return createScreen(new Rank()); }
  const char* kind() const override { return "Rank"; }

  void getRank(const GH::getRank_res& reply);

  // --- buttons (each plays "ui_button.mp3")
  void dailyClick(stage::Ref* sender);    // "dayRank"
  void weeklyClick(stage::Ref* sender);   // "weekRank"
  void buttonReturn(stage::Ref* sender);  // "buttonReturn": the special events

  void onExit() override;

  // --- for tests: 1 day, 0 week
  int getTabFlag() const { return m_tabFlag; }
  RankList* getDayList() const { return m_dayList.get(); }
  RankList* getWeekList() const { return m_weekList.get(); }
  bool hasOwnDayRow() const { return m_ownDayRow; }
  bool hasOwnWeekRow() const { return m_ownWeekRow; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  Rank() = default;

  void showDayList();
  void showWeekList();
  // The list of one ranking filled from its entries (points through pointsOf), then the own row.
  template <typename Entries, typename Points>
  RankList* fillList(stage::RefPtr<RankList>* list, const Entries& entries, Points pointsOf, int myRank,
                     int myPoints, bool* ownRow);

  int m_tabFlag = 1;
  bool m_ownDayRow = false;
  bool m_ownWeekRow = false;
  stage::RefPtr<RankList> m_dayList;
  stage::RefPtr<RankList> m_weekList;
  stage::RefPtr<stage::MenuItem> m_dayRank;
  stage::RefPtr<stage::MenuItem> m_weekRank;
};

using RankViewLoader = ScreenLoader<Rank>;

// The rankings scene: the player frame at z 10, then the view.
class GoToRankScene : public SceneFactory {
 public:
  void gotoRankScene();
};
