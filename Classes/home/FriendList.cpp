/*
 * Fills one list with rows whose class is chosen by the kind passed to addCell, and later finds
 * rows again by friend id. The table is made once in create(), and rows then collect in the base
 * class's row list, which deleteCell and getMessage search from the front. Both stop at the first
 * match, so a second row with the same id stays untouched.
 */
#include "home/FriendList.h"

#include "home/Applied.h"
#include "home/Apply.h"
#include "home/FriendCell.h"
#include "home/Request.h"

FriendList* FriendList::create() {
  auto* list = stage::autoreleased(new FriendList());
  list->makeTable(stage::Size(640, 656), stage::Point(0, 2), 0);
  return list;
}

void FriendList::addCell(int friendId, int hasMessage, const std::string& headIconName,
                         const std::string& name, int level, int leftTime, int kind, int mainCardId,
                         int applyTime) {
  stage::Node* row = nullptr;
  if (kind == 0 || kind == 1) {
    if (FriendCell* cell = CreateFriendItem::createFriendListItem()) {
      cell->initData(name, headIconName, level, friendId, leftTime, friendId == 0 ? 1 : hasMessage,
                     mainCardId);
      row = cell;
    }
  } else if (kind == -1) {
    // Kinds -1 and -2 receive applyTime, whereas friend rows and kind -3 receive leftTime.
    if (Applied* cell = CreateAppliedItem::createAppliedListItem()) {
      cell->initData(name, headIconName, level, friendId, applyTime, hasMessage, mainCardId);
      row = cell;
    }
  } else if (kind == -2) {
    if (Request* cell = CreateRequestItem::createRequestListItem()) {
      cell->initData(name, headIconName, level, friendId, applyTime, hasMessage, mainCardId);
      row = cell;
    }
  } else if (kind == -3) {
    if (Apply* cell = CreateApplyItem::createApplyListItem()) {
      cell->initData(name, headIconName, level, friendId, leftTime, hasMessage, mainCardId);
      row = cell;
    }
  }
  if (row != nullptr) addRow(row);
  // Stored even when no row was made, whether for an unknown kind or a failed creation.
  m_listKind = kind;
}

void FriendList::deleteCell(int friendId) {
  const auto& rows = getRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    auto* row = dynamic_cast<FriendBaseNode*>(rows.at(i));
    if (row == nullptr || row->getFriendId() != friendId) continue;
    // Removal changes the list that rows refers to, so the loop must end here.
    removeRow(row);
    return;
  }
}

void FriendList::getMessage(int friendId) {
  for (stage::Node* row : getRows()) {
    auto* cell = dynamic_cast<FriendCell*>(row);
    if (cell == nullptr || cell->getFriendId() != friendId) continue;
    cell->glint(false);
    return;
  }
}

void FriendList::setTableSize(float width, float height) {
  if (stage::TableView* table = getTable()) table->setViewSize(stage::Size(width, height));
}
