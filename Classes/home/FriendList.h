#pragma once
// One list of the friends screen on a table view (640 x 656 when made, at (0, 2), cells 640 x 150):
// friend rows (kinds 0 and 1, alternating), my applications (-1), requests to me (-2) or search
// results (-3). Every row is built up front; the list kind is that of the last row added.

#include <string>

#include "core/RowTable.h"

class FriendList : public RowTable {
 public:
  static constexpr float kCellHeight = 150;

  static FriendList* create();
  const char* kind() const override { return "FriendList"; }

  // A row of the kind's class, filled and appended (shown with the next reload); the list kind :=
  // kind. A friend of id 0 blinks whatever hasMessage says.
  void addCell(int friendId, int hasMessage, const std::string& headIconName, const std::string& name,
               int level, int leftTime, int kind, int mainCardId, int applyTime);
  // The first row of that friend leaves the list (not reloaded); nothing when none matches.
  void deleteCell(int friendId);
  void deleteAllCell() { removeAllRows(); }
  void flash() { reload(); }
  // The first friend row of that friend starts blinking; nothing when there is none.
  void getMessage(int friendId);
  void setTableSize(float width, float height);

  int getListKind() const { return m_listKind; }
  int getCellCount() const { return static_cast<int>(getRows().size()); }

 private:
  FriendList() : RowTable(stage::Size(640, kCellHeight), stage::Point(0, 0), 0) {}

  int m_listKind = 0;
};
