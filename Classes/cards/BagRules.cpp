/*
 * Answers the bag's questions about modes, tap positions and prices from the arguments alone, with
 * no stored state, so calls may come in any order.
 */
#include "cards/BagRules.h"

#include <algorithm>
#include <cmath>

#include "core/ClampedMath.h"

BagRules::Tap BagRules::tapAction(int mode) {
  switch (mode) {
    case kBrowse:
      return Tap::SelectAndOpen;
    case kBasePicking:
    case kLeaderReplacement:
    case kMemberReplacement:
    case kEvolutionBasePicking:
      return Tap::Open;
    default:
      return Tap::ToggleBadge;
  }
}

int BagRules::badgeLimit(int mode) {
  return std::max(0, 15 - 5 * mode);
}

CellShade BagRules::layoutShade(int mode, bool inTeam) {
  switch (mode) {
    case kSellPicking:
    case kMaterialPicking:
      return inTeam ? CellShade::Darkened : CellShade::Unchanged;
    case kBasePicking:
      return inTeam ? CellShade::Normal : CellShade::Unchanged;
    case kBrowse:
    case kEvolutionBasePicking:
      return CellShade::Normal;
    default:
      return CellShade::Unchanged;
  }
}

bool BagRules::closeKeepsCurrentCards(int mode) {
  return mode == kSellPicking || mode == kMaterialPicking || mode == kSingleSale || mode == kEvolution;
}

int BagRules::gridCellAt(float x, float y, int shownCount) {
  // A tap at (200, -300) falls in row 1, column 1 and gives index 5, if more than five cells are
  // shown.
  const int row = static_cast<int>(std::floor(std::fabs(y) / 250));
  const int column = static_cast<int>(std::floor(x / 150));
  if (column < 0 || column > 3) return -1;
  // Dividing by 157 instead of 150 gives the same column wherever the last check accepts x: column
  // 3 takes 480 to 600, and both divisions yield 3.
  const int index = static_cast<int>(std::floor(x)) / 157 + row * 4;
  if (index >= shownCount) return -1;
  // The row comes from the absolute y, so this check is also what rejects taps above the grid.
  if (!(-250.0f * row - 180 < y && y < -250.0f * row - 15)) return -1;
  if (!(150.0f * column + 30 < x && x < 150.0f * column + 150)) return -1;
  return index;
}

int BagRules::sellPrice(int materialKind, int quality, int cost, int level) {
  switch (materialKind) {
    case 1:
    case 2:
    case 3:
      // The halving drops the remainder: qualities 2 and 3 both give 1000.
      return clampToInt((static_cast<int64_t>(quality) / 2 + 1) * 500);
    case 0:
      // In double precision: exact for every price an int can hold, and no product overflows.
      return clampRealToInt((static_cast<double>(cost) + 9) * (static_cast<double>(quality) * 25 + 50) +
                            (static_cast<double>(level) - 1) * 100);
    case 4:
      return clampToInt(static_cast<int64_t>(quality) * 5000 + 10000);
    default:
      return 0;
  }
}
