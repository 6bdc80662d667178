/*
 * Computes the scroll marker's height, which stays between 141 and 674.5, and the two capacity
 * texts of the bag expansion.
 */
#include "home/PayRules.h"

namespace PayRules {

float markerY(float containerY, float startY) {
  float f = startY != 0 ? containerY / startY : 0.99f;
  if (f >= 0.97f) f = 0.99f;
  if (f <= 0.02f) f = 0.02f;
  return 130.0f + 550.0f * f;
}

ExpansionLabels expansionLabels(int bagMaxSize) {
  if (bagMaxSize > 199) return {"MAX", "MAX"};
  return {std::to_string(bagMaxSize), std::to_string(bagMaxSize + 5)};
}

}  // namespace PayRules
