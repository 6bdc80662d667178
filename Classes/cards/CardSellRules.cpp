/*
 * Pure arithmetic for the copies: the card frame's size gives the spacing, the spacing and an
 * index give a position, and the prices add up to a total.
 */
#include "cards/CardSellRules.h"

CardSellRules::Grid CardSellRules::grid(float frameWidth, float frameHeight) {
  Grid g;
  g.hw = frameWidth * 0.4f / 2;
  g.hh = frameHeight * 0.4f / 2;
  // A frame 200 wide gives hw 40, gx 70 and x0 95.
  g.gx = (620 - kColumns * g.hw) / 6;
  g.gy = (460 - 2 * g.hh) / 3;
  g.x0 = g.gx + 5 + g.hw / 2;
  g.y0 = 735 - g.gy + g.hh / 2;
  return g;
}

CardSellRules::Place CardSellRules::copyPlace(const Grid& g, int index, float offset) {
  const int column = index % kColumns;
  const int row = index / kColumns;
  Place p;
  p.x = g.x0 + (g.hw + g.gx) * static_cast<float>(column);
  p.y = g.y0 - (g.hh + g.gy) * static_cast<float>(row) + 30 + offset;
  return p;
}

long CardSellRules::total(const std::vector<int>& prices) {
  long long sum = 0;
  for (int price : prices) sum += price;
  return static_cast<long>(sum);
}
