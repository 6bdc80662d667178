#pragma once
// The event achievements reached, in the score popup: one 640 x 60 cell per achievement (a
// SuccessCell at (320, 30) in it) on a table of 640 x 140 at (0, 100).

#include "battle/SuccessCell.h"
#include "core/RowTable.h"

class SuccessRewardList : public RowTable {
 public:
  static SuccessRewardList* create();
  const char* kind() const override { return "SuccessRewardList"; }

  void addRewardCell(SuccessCell* row) { addRow(row); }

 private:
  SuccessRewardList() : RowTable(stage::Size(640, 60), stage::Point(320, 30), 0) {}
};
