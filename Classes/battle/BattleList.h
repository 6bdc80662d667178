#pragma once
// The table of the friend-room list: one 640 x 140 cell per room row (QuestFriend), 700 points high
// (876 on the tall layout). Touching a cell does nothing; the row's own button joins.

#include "battle/QuestFriend.h"
#include "core/RowTable.h"

class BattleList : public RowTable {
 public:
  static BattleList* create();
  const char* kind() const override { return "BattleList"; }

  void addFriendBattleCell(QuestFriend* row) { addRow(row); }
  void deleteAllCell() { removeAllRows(); }
  void flash() { reload(); }

 private:
  BattleList() : RowTable(stage::Size(640, 140), stage::Point(0, 0), 1) {}
};
