#pragma once
// Arithmetic on numbers the server or the tables give (gold, experience, bets, scores, stats, prices):
// computed in 64 bits and held to the int range, so that a value far outside the game's gives the
// largest or smallest int instead of undefined arithmetic. Values inside the range give what plain
// int arithmetic gives.

#include <cmath>
#include <cstdint>
#include <limits>

inline int clampToInt(int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// A real held to the int range and truncated toward zero; 0 for NaN.
inline int clampRealToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

inline int addClamped(int a, int b) {
  return clampToInt(static_cast<int64_t>(a) + b);
}

inline int subClamped(int a, int b) {
  return clampToInt(static_cast<int64_t>(a) - b);
}

inline int mulClamped(int a, int b) {
  return clampToInt(static_cast<int64_t>(a) * b);
}

// The sum of a few ints, exact in 64 bits, then held to the range.
template <typename... Ints>
int sumClamped(Ints... values) {
  return clampToInt((static_cast<int64_t>(0) + ... + static_cast<int64_t>(values)));
}
