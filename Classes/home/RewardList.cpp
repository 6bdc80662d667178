/*
 * Builds the gift table and adds or drops its rows, clearing a dropped row's popup pointer before
 * it leaves.
 */
#include "home/RewardList.h"

RewardList* RewardList::create() {
  auto* list = stage::autoreleased(new RewardList());
  list->makeTable(stage::Size(640, 610), stage::Point(0, 5), 1);
  list->getTable()->setTouchPriority(kTablePriority);
  return list;
}

void RewardList::addCell(const std::string& giftId, int number, int giftType, int way,
                         const std::string& time, int cardId, int index, Reward* popup) {
  RewardCell* cell = CreateRewardItem::createRewardItem();
  if (cell == nullptr) return;
  cell->initData(giftId, number, giftType, way, time, cardId, index, popup);
  addRow(cell);
}

// Matches the index stored in the row, not its position, which shifts as rows go; an unknown index
// changes nothing.
void RewardList::deleteCell(int index) {
  for (stage::Node* row : getRows()) {
    auto* cell = dynamic_cast<RewardCell*>(row);
    if (cell != nullptr && cell->getIndex() == index) {
      cell->setPopup(nullptr);
      removeRow(cell);
      return;
    }
  }
}
