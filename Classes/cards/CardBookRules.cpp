/*
 * Plain integer and coordinate arithmetic that keeps no state; a result of -1 stands for "none"
 * throughout.
 */
#include "cards/CardBookRules.h"

#include <cmath>

std::vector<int> CardBookRules::match(const std::vector<int>& owned, const std::vector<int>& templates) {
  std::vector<int> shown;
  shown.reserve(templates.size());
  size_t j = 0;
  for (int code : templates) {
    // Owned codes 3, 8 against templates 3, 5, 8 give 0, -1, 1.
    if (j < owned.size() && owned[j] == code) {
      shown.push_back(static_cast<int>(j));
      ++j;
    } else {
      shown.push_back(-1);
    }
  }
  return shown;
}

int CardBookRules::bookCellAt(float x, float y, int shownCount) {
  // For (310, -360) shifted is -260, so row is 1, column is 2 and the index is 2 + 5 = 7.
  const float shifted = y + 100;
  const int row = static_cast<int>(std::floor(std::fabs(shifted) / 180));
  const int column = static_cast<int>(std::floor(x / 120));
  if (column < 0 || column > 4) return -1;
  const int index = static_cast<int>(std::floor(x)) / 120 + row * 5;
  if (index >= shownCount) return -1;
  // The row came from an absolute value, so a point above the grid would mirror onto a row; this
  // test rejects it, along with points exactly on a row's edge.
  if (!(-180.0f * row - 180 < shifted && shifted < -180.0f * row)) return -1;
  if (!(120.0f * column < x && x < 120.0f * column + 120)) return -1;
  return index;
}

int CardBookRules::page(int index, int step, int count) {
  if (count <= 0) return -1;
  int next = index + step;
  if (next < 0) next = count - 1;
  if (next >= count) next = 0;
  return next;
}
