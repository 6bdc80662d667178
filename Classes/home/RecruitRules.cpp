/*
 * Computes the grid's height and the card centres, with y growing upwards.
 */
#include "home/RecruitRules.h"

namespace RecruitRules {

float gridHeight(int players) {
  return static_cast<float>((players - 1) / 2) * kRowHeight + kRowHeight;
}

// Card 3 in a grid 250 high lands at (480, 60): second column, second row.
stage::Point cardPosition(int i, float height) {
  return stage::Point(160.0f + 320.0f * static_cast<float>(i % 2),
                      height - kRowHeight * static_cast<float>(i / 2) - 65.0f);
}

}  // namespace RecruitRules
