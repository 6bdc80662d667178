#pragma once
// One achievement still in progress, from the info reply: its id and the gift ids already reached,
// in reply order.

#include <utility>
#include <vector>

#include "engine/Ref.h"

class AchieveUnCompleted : public stage::Ref {
 public:
  AchieveUnCompleted(int achieveId, std::vector<int> conditions)
      : achieve_id(achieveId), condition(std::move(conditions)) {}

  int achieve_id;
  std::vector<int> condition;
};
