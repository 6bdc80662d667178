/*
 * Sizes the ranking table and turns one player's values into its last row; a row whose file gives
 * none is dropped before initData, so addRow never gets null.
 */
#include "home/RankList.h"

#include "core/ScreenHelpers.h"

RankList* RankList::create() {
  RankList* list = stage::autoreleased(new RankList());
  list->makeTable(stage::Size(640, isTallLayout() ? 776 : 600), stage::Point(0, 100), 1);
  return list;
}

RankCell* RankList::addCell(const std::string& name, int level, int points, int index,
                            const std::string& image, int rank, bool isMe, int userId) {
  RankCell* row = CreateRankItem::createRankItem();
  if (row == nullptr) return nullptr;
  row->initData(name, level, points, index, image, rank, isMe, userId);
  addRow(row);
  return row;
}
