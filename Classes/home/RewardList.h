#pragma once
// The gifts of the gift bag: one 640 x 150 cell per gift (a RewardCell at (320, 60) in it) on a
// table of 640 x 610 at (0, 5), filled from the top, taking touches at -128 (before the popup that
// holds it). Touching a cell does nothing; the row's own button claims.

#include <string>

#include "core/RowTable.h"
#include "home/RewardCell.h"

class RewardList : public RowTable {
 public:
  static constexpr int kTablePriority = -128;

  static RewardList* create();
  const char* kind() const override { return "RewardList"; }

  // A new row for the gift, filled and appended (shown with the next reload); nothing when the row's
  // file gives none.
  void addCell(const std::string& giftId, int number, int giftType, int way, const std::string& time,
               int cardId, int index, Reward* popup);
  // The first row of that index leaves the list.
  void deleteCell(int index);
  void deleteAllCell() { removeAllRows(); }
  void flash() { reload(); }
  size_t getCellCount() const { return getRows().size(); }

 private:
  RewardList() : RowTable(stage::Size(640, 150), stage::Point(320, 60), 0) {}
};
