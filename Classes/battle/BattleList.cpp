/*
 * Builds the friend-room table as an autoreleased object, its height chosen by the screen layout.
 */
#include "battle/BattleList.h"

#include "core/ScreenHelpers.h"

BattleList* BattleList::create() {
  auto* list = stage::autoreleased(new BattleList());
  const bool tall = isTallLayout();
  list->makeTable(stage::Size(640, tall ? 876.0f : 700.0f), stage::Point(0, 0), 0);
  return list;
}
