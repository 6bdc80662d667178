#pragma once
// A mission row of the quest list: the mission's name and cost, its stars, a frame in the colour of
// its show type and the treasure mark. Scene file "dungeonName.ccbi" (root class "dungeonName"); the
// row is named "mission<id>" after its mission, for the rig and the desktop host. A row leaves the
// list for good: when it leaves the stage it removes its children.

#include <string>

#include "battle/BattleQuestNodeBase.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"

class BattleSubQuestNode : public BattleQuestNodeBase {
 public:
  static BattleSubQuestNode* create() { return createScreen(new BattleSubQuestNode()); }
  const char* kind() const override { return "BattleSubQuestNode"; }

  // The mission's name, stars, cost, frame colour (show type 0 blue, 1 red, 2 green, 3 yellow, any
  // other none), id and treasure mark (1 not yet taken, 2 taken). The fourth, fifth and eighth
  // arguments are not used.
  void initData(const std::string& name, int star, int cost, int unused1, int unused2, int showType, int id,
                int daily, int treasureMark);
  int getMissionId() const { return m_missionId; }

  stage::LabelTTF* getQuestName() const { return m_questName.get(); }
  stage::LabelTTF* getQuestCost() const { return m_questCost.get(); }
  // frameBlue, frameRed, frameGreen, frameYellow by show type 0 to 3.
  stage::Sprite* getFrame(int showType) const;
  stage::Sprite* getTreasureNo() const { return m_treasureNo.get(); }
  stage::Sprite* getTreasureGet() const { return m_treasureGet.get(); }

 protected:
  bool init() override;

 private:
  BattleSubQuestNode() : BattleQuestNodeBase(kMissionRow) {}

  int m_missionId = -1;
  stage::RefPtr<stage::LabelTTF> m_questName;
  stage::RefPtr<stage::LabelTTF> m_questCost;
  stage::RefPtr<stage::LabelTTF> m_questNumber;  // not filled
  stage::RefPtr<stage::Sprite> m_frames[4];      // frameBlue, frameRed, frameGreen, frameYellow
  stage::RefPtr<stage::Sprite> m_treasureNo;
  stage::RefPtr<stage::Sprite> m_treasureGet;
};

using BattleSubQuestNodeLoader = ScreenLoader<BattleSubQuestNode>;

class CreateSubQuestNode {
 public:
  // A new mission row read from its file (null, logged, when the file gives none).
  static BattleSubQuestNode* createSubQuestNode();
};
