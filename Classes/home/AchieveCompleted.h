#pragma once
// One completed achievement of the info reply: its id and whether its reward was taken (0: still to
// be taken; any other value: taken).

#include "engine/Ref.h"

class AchieveCompleted : public stage::Ref {
 public:
  AchieveCompleted(int achieveId, int taken) : achieve_id(achieveId), isAchieve(taken) {}

  int achieve_id;
  int isAchieve;
};
