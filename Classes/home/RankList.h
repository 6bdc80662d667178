#pragma once
// One ranking list of the rankings screen: a table of 640 x 114 cells, 640 x 776 (tall layout) or
// 640 x 600 high at (0, 100), every row built up front (RankCell); the cell for index i shows row i.
// Touching a cell does nothing.

#include <string>

#include "core/RowTable.h"
#include "home/RankCell.h"

class RankList : public RowTable {
 public:
  static RankList* create();
  const char* kind() const override { return "RankList"; }

  // A new row filled with these values, appended (null when the row file gives none).
  RankCell* addCell(const std::string& name, int level, int points, int index, const std::string& image,
                    int rank, bool isMe, int userId);
  void flash() { reload(); }
  void deleteAllCell() { removeAllRows(); }
  int getCellCount() const { return static_cast<int>(getRows().size()); }

 private:
  RankList() : RowTable(stage::Size(640, 114), stage::Point(320, 60), 1) {}
};
