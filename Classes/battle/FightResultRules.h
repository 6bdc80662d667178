#pragma once
// The battle results' rules that need no engine: where the two frames stand, where the dropped cards
// settle, and how full the experience bar is.

#include "engine/Geometry.h"

class FightResultRules {
 public:
  // The y of the card frame (of height b) and the information frame (of height c) in a layer of
  // height H: the card frame at H - 74 - (H - 314 - b - c) / 2 - b / 2, the information frame 20
  // points below it.
  static float cardFrameY(float layerHeight, float cardFrameHeight, float infoFrameHeight);
  static float infoFrameY(float cardFrameY, float cardFrameHeight, float infoFrameHeight);

  // Where drop card i (from 0) settles: columns of two, 140 points apart, from (110, y + 67)
  // (y: the card frame's y).
  static stage::Point dropPlace(int i, float cardFrameY);
  // When drop card i pops up after the cards start showing (one every 0.4 s).
  static float dropDelay(int i) { return 0.4f * static_cast<float>(i); }

  // The experience bar's percentage: current / total x 100 in floating point, within 0..100; 0 for a
  // total of 0 or less.
  static float expPercent(int current, int total);
  // The experience still missing to the next level, as shown (the distance, never negative).
  static int missingExp(int current, int total);
};
