#pragma once
// The recruit screen's grid of recruited players, without the engine: two cards a row, rows 125
// apart from the top.

#include "engine/Geometry.h"

namespace RecruitRules {

constexpr float kRowHeight = 125;

// The grid's height for n players: ((n - 1) / 2) x 125 + 125, the division truncated towards zero
// (125 for 0 to 2 players, 250 for 3 and 4, ...).
float gridHeight(int players);
// The centre of card i (from 0) in a grid of that height.
stage::Point cardPosition(int i, float gridHeight);

}  // namespace RecruitRules
