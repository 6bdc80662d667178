#pragma once
// A dungeon row of the quest list: the dungeon's name, its frame in the dungeon's colour and one star
// icon per star. Scene file "dungeonNode.ccbi" (root class "dungeonNode"); the row is named
// "dungeon<id>" after its dungeon, so that the rig and the desktop host can tap it.
//
// The list moves the row between its containers and back; it keeps what it shows while it is off
// stage.

#include <string>

#include "battle/BattleQuestNodeBase.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"

class BattleQuestNode : public BattleQuestNodeBase {
 public:
  static BattleQuestNode* create() { return createScreen(new BattleQuestNode()); }
  const char* kind() const override { return "BattleQuestNode"; }

  // The name, the stars and the frame's colour.
  void initData(const std::string& name, int star, int red, int green, int blue);
  // The dungeon the row stands for (what a tap on it asks for).
  void setDungeonId(int id);
  int getDungeonId() const { return m_dungeonId; }

  stage::LabelTTF* getQuestName() const { return m_questName.get(); }
  stage::Sprite* getFrameColor() const { return m_frameColor.get(); }

 protected:
  bool init() override;

 private:
  BattleQuestNode() : BattleQuestNodeBase(kDungeonRow) {}

  int m_dungeonId = -1;
  stage::RefPtr<stage::LabelTTF> m_questName;
  stage::RefPtr<stage::Sprite> m_frameColor;
};

using BattleQuestNodeLoader = ScreenLoader<BattleQuestNode>;

class CreateQuestNode {
 public:
  // A new dungeon row read from its file (null, logged, when the file gives none).
  static BattleQuestNode* createQuestNode();
};
