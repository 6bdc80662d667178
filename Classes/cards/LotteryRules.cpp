/*
 * Keeps the draw ways in one constant table and looks them up by number; the pointers handed out
 * stay valid until the program exits.
 */
#include "cards/LotteryRules.h"

const std::array<LotteryRules::Way, 5>& LotteryRules::ways() {
  static const std::array<Way, 5> table = {{
      {kFriendOne, 1, 100, 0, false, 86},
      {kFriendMore, 2, 1000, 0, true, 86},
      {kFriendMaterial, 3, 1000, 0, false, 86},
      {kStoneOne, 4, 0, 288, false, 87},
      {kStoneEleven, 8, 0, 2880, true, 87},
  }};
  return table;
}

const LotteryRules::Way* LotteryRules::wayOf(int way) {
  for (const Way& w : ways())
    if (w.way == way) return &w;
  return nullptr;
}
