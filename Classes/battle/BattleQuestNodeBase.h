#pragma once
// The common base of the rows of the dungeon and mission list (QuestChooseLayer): a node read from its
// own scene file, with its row type (1 a dungeon row, 2 a mission row). A row is never the current
// view.

#include "core/GameScreen.h"

class BattleQuestNodeBase : public GameScreen {
 public:
  static constexpr int kDungeonRow = 1;
  static constexpr int kMissionRow = 2;

  int getRowType() const { return m_rowType; }

 protected:
  explicit BattleQuestNodeBase(int rowType) : m_rowType(rowType) {}
  bool init() override;

 private:
  int m_rowType;
};
