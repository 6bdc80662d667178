#include "battle/BattleList.h"

#include "engine/UserDefault.h"

BattleList* BattleList::create() {
  auto* list = stage::autoreleased(new BattleList());
  const bool tall = stage::UserDefault::getInstance()->getIntegerForKey("SCREEN_TYPE") == 5;
  list->makeTable(stage::Size(640, tall ? 876.0f : 700.0f), stage::Point(0, 0), 0);
  return list;
}
