#pragma once
// Where the sell-and-strengthen frame puts the copies of the picked cards, without the engine: a grid
// of five columns in a band 620 wide below y 735 and 460 high, spaced by the card frame's size at
// scale 0.4; and the sale's total.

#include <vector>

class CardSellRules {
 public:
  static constexpr int kColumns = 5;

  struct Place {
    float x = 0;
    float y = 0;
  };

  // The grid for a card frame of that size: half the frame's width and height at scale 0.4, the
  // gaps between columns and rows, and the first copy's place.
  struct Grid {
    float hw = 0, hh = 0, gx = 0, gy = 0, x0 = 0, y0 = 0;
  };
  static Grid grid(float frameWidth, float frameHeight);

  // Copy i: five to a row, the rows downwards, 30 points up, plus the layout's offset.
  static Place copyPlace(const Grid& grid, int index, float offset);

  // The sum of the prices.
  static long total(const std::vector<int>& prices);
};
