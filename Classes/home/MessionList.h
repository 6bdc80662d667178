#pragma once
// The missions of one tab of the missions screen: one 640 x 140 cell per mission (a MessionCell at
// (320, 60) in it) on a table of 640 x 760 (615 on the short layout) at (0, 0), filled from the top.
// Touching a cell does nothing; the row's own button claims.

#include "core/RowTable.h"
#include "home/MessionCell.h"

class MessionList : public RowTable {
 public:
  static MessionList* create();
  const char* kind() const override { return "MessionList"; }

  // A new row for the mission, filled and appended (shown with the next reload); nothing when the
  // row's file gives none.
  void addCell(int missionId, int status, int total, int number, int kind, int index);
  void deleteAllCell() { removeAllRows(); }
  void flash() { reload(); }
  size_t getCellCount() const { return getRows().size(); }

 private:
  MessionList() : RowTable(stage::Size(640, 140), stage::Point(320, 60), 0) {}
};
