/*
 * Builds the autoreleased list and gives it its table before handing it out.
 */
#include "battle/SuccessRewardList.h"

SuccessRewardList* SuccessRewardList::create() {
  auto* list = stage::autoreleased(new SuccessRewardList());
  list->makeTable(stage::Size(640, 140), stage::Point(0, 100), 1);
  return list;
}
