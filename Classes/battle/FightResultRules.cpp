/*
 * Plain arithmetic that places the two frames and the dropped cards and works out the experience
 * figures.
 */
#include "battle/FightResultRules.h"

#include "core/ClampedMath.h"
#include "core/ScreenHelpers.h"

// With H = 960, b = 300 and c = 200 the slack is 146, so this gives 960 - 74 - 73 - 150 = 663, and
// infoFrameY then gives 393.
float FightResultRules::cardFrameY(float layerHeight, float cardFrameHeight, float infoFrameHeight) {
  return layerHeight - 74 - (layerHeight - 314 - cardFrameHeight - infoFrameHeight) / 2 - cardFrameHeight / 2;
}

float FightResultRules::infoFrameY(float cardFrameY, float cardFrameHeight, float infoFrameHeight) {
  return cardFrameY - cardFrameHeight / 2 - 20 - infoFrameHeight / 2;
}

stage::Point FightResultRules::dropPlace(int i, float cardFrameY) {
  return stage::Point(110.0f + 140.0f * static_cast<float>(i / 2),
                      cardFrameY + 67 - 180.0f * static_cast<float>(i % 2));
}

float FightResultRules::expPercent(int current, int total) {
  return static_cast<float>(barPercent(current, total));
}

int FightResultRules::missingExp(int current, int total) {
  // Subtracted in 64 bits, since two ints of opposite sign can differ by more than an int holds.
  const int64_t distance = static_cast<int64_t>(total) - current;
  return clampToInt(distance < 0 ? -distance : distance);
}
