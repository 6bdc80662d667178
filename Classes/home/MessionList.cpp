/*
 * Sizes the mission table for the current layout and appends a filled row per mission, skipping
 * one that cannot be made.
 */
#include "home/MessionList.h"

#include "core/ScreenHelpers.h"

MessionList* MessionList::create() {
  auto* list = stage::autoreleased(new MessionList());
  list->makeTable(stage::Size(640, isTallLayout() ? 760.0f : 615.0f), stage::Point(0, 0), 1);
  return list;
}

void MessionList::addCell(int missionId, int status, int total, int number, int kind, int index) {
  MessionCell* cell = CreateMessionItem::createMessionItem();
  if (cell == nullptr) return;
  // Here number goes before total, the reverse of addCell's own order.
  cell->initData(missionId, status, number, total, kind, index);
  addRow(cell);
}
