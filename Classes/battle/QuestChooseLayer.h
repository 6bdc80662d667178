#pragma once
// The list layer of quest selection (BattleQuest): one vertical scroll view of dungeon rows, one of the
// mission rows of the chosen dungeon, and the switch between normal and hero quests. It lays the rows
// out and animates them, turns a tap on a dungeon row into the mission-list request and a tap on a
// mission row into the preview request, and in course mode answers both itself with fixed replies,
// which it hands to its screen's handlers.
//
// List states: 7 not shown yet; 1 dungeons, 2 missions, 3 missions leaving (normal and event quests);
// 4, 5, 6 the same for hero quests. The rows belong to the screen (its dungeon and mission rows); the
// layer shows the rows it was handed and the screen's mission rows.
//
// A tapped dungeon row asks for its own dungeon; in the event list a row below the count of ordinary
// event rows is room type 3, a later one (a star dungeon) room type 4. A mission list that fails puts
// the list back to its dungeons.

#include "battle/BattleQuestNode.h"
#include "battle/BattleSubQuestNode.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RefContainers.h"
#include "engine/ScrollView.h"

namespace GH {
class getDungeonInfo_res;
class getMissionInfo_res;
class getMessionPreview_res;
}  // namespace GH

class BattleQuest;

class QuestChooseLayer : public stage::Layer, public stage::ScrollViewDelegate {
 public:
  static constexpr int kDungeonViewTag = 1;
  static constexpr int kMissionViewTag = 2;
  static constexpr int kTouchPriority = 50;
  static constexpr int kRowZ = 10;
  static constexpr int kEventDungeonCountAtStart = 100;

  enum ListState {
    kDungeons = 1,
    kMissions = 2,
    kLeavingMissions = 3,
    kHeroDungeons = 4,
    kHeroMissions = 5,
    kLeavingHeroMissions = 6,
    kNotShown = 7,
  };

  // The layer of a screen, which it calls back (the screen outlives it, or tells it when it goes).
  static QuestChooseLayer* create(BattleQuest* screen);
  ~QuestChooseLayer() override;
  const char* kind() const override { return "QuestChooseLayer"; }

  // The dungeon rows to lay out.
  void setCurrentShowItemArray(const stage::RefVector<BattleQuestNode>& rows);
  // Puts every row of the array at (0, 0).
  static void setQuestNodesWithZeroPosition(const stage::RefVector<BattleQuestNode>& rows);
  // The hero dungeons are listed (state 4).
  void getHeroMission() { m_listState = kHeroDungeons; }
  // The layout of the current state (the missions and dungeons fly in or out).
  void reloadScrollContent();
  void dongeonMenuFlyInAction();
  void dongeonMenuFlyOutAction();
  // The mission list of the dungeon row at the index has arrived: that row moves to the top, the
  // others leave, the missions fly in (states 2 and 5 only).
  void dongeonMenuDongeonSelectedAction(int index);
  void dungeonUnselectCallback();
  // "buttonReturn" over the missions: 2 becomes 3, 5 becomes 6, and the missions slide away while
  // the dungeons come back.
  void leaveMissions();
  // The mission list failed: back to the dungeons (2 to 1, 5 to 4), the dungeon view takes touches.
  void missionListFailed();
  // The hero switch.
  void bonusDongeonSwitchCallback(stage::Ref* sender);
  void missionSelectedCallback(int missionId);
  // "GH.getDungeonInfo_res": in room type 3 the count of ordinary event rows listed.
  void getdungeonCount(const GH::getDungeonInfo_res& reply);
  // The screen is leaving: nothing calls it any more.
  void forgetScreen() { m_screen = nullptr; }

  // The content height a row of that type takes in the stack (1: 92, 2: 130).
  static float getNodeContentHeight(int rowType);
  // The course's replies.
  static GH::getMissionInfo_res courseMissionReply();
  static GH::getMessionPreview_res coursePreviewReply();

  // --- touch (one at a time, priority 50) and the scroll views' delegate
  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchEnded(stage::Touch* touch) override;
  void onTouchCancelled(stage::Touch* touch) override;
  void onScrollViewScrolled(stage::ScrollView* view) override;
  void onExit() override;

  // --- what it holds (tests)
  int getListState() const { return m_listState; }
  bool isListShown() const { return m_listShown; }
  int getEventDungeonCount() const { return m_eventDungeonCount; }
  int getSelectedDungeonIndex() const { return m_selectedDungeonIndex; }
  stage::ScrollView* getDungeonView() const { return m_dungeonView.get(); }
  stage::ScrollView* getMissionView() const { return m_missionView.get(); }
  stage::Layer* getDungeonContainer() const { return m_dungeonContainer.get(); }
  stage::Layer* getMissionContainer() const { return m_missionContainer.get(); }
  stage::MenuItemToggle* getHeroSwitch() const { return m_heroSwitch.get(); }
  const stage::RefVector<BattleQuestNode>& getShownRows() const { return m_shownRows; }

 private:
  explicit QuestChooseLayer(BattleQuest* screen);
  bool init();
  bool isTall() const { return m_heightOffset > 0; }
  void dungeonTapped(int index);
  void layOutDungeons();
  void layOutMissions();
  void layOutBack();

  BattleQuest* m_screen;
  float m_heightOffset = 0;
  int m_listState = kNotShown;
  bool m_listShown = false;
  bool m_scrolled = false;
  int m_selectedDungeonIndex = -1;
  stage::Point m_selectedRowPosition;
  stage::Point m_topRowPosition;
  float m_dungeonContainerY = 0;
  int m_eventDungeonCount = kEventDungeonCountAtStart;
  stage::RefVector<BattleQuestNode> m_shownRows;
  stage::RefPtr<stage::ScrollView> m_dungeonView;
  stage::RefPtr<stage::ScrollView> m_missionView;
  stage::RefPtr<stage::Layer> m_dungeonContainer;
  stage::RefPtr<stage::Layer> m_missionContainer;
  stage::RefPtr<stage::MenuItemToggle> m_heroSwitch;
};
