#pragma once
// One card of a mission preview reply: the card template and whether its detail may be opened
// (1 yes; 0, and a value the reply does not give, no).

#include "engine/Ref.h"

class TaskModel : public stage::Ref {
 public:
  static TaskModel* create(int cardId, int isAvailable) {
    auto* task = stage::autoreleased(new TaskModel());
    task->cardId = cardId;
    task->isAvailable = isAvailable;
    return task;
  }

  int cardId = -1;
  int isAvailable = 0;
};
