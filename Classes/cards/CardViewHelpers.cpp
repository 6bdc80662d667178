#include "cards/CardViewHelpers.h"

#include "engine/UserDefault.h"

float tallLayoutOffset() {
  return stage::UserDefault::getInstance()->getIntegerForKey("SCREEN_TYPE") == 5 ? 176.0f : 0.0f;
}
