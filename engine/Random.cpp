#include "engine/Random.h"

#include <random>

namespace stage {
namespace {

std::mt19937& engine() {
  static std::mt19937 source(1u);
  return source;
}

}  // namespace

void Random::seed(uint32_t value) {
  engine().seed(value);
}

uint32_t Random::next() {
  return static_cast<uint32_t>(engine()() >> 1);
}

int Random::uniform(int lo, int hi) {
  if (hi <= lo) return lo;
  // Spread a draw over the range without the distribution classes, whose output differs between
  // standard libraries; a 64-bit product keeps the bias negligible.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  const uint64_t draw = engine()();
  return static_cast<int>(lo + static_cast<int64_t>((draw * span) >> 32));
}

double Random::uniformReal() {
  return static_cast<double>(engine()()) / 4294967296.0;
}

}  // namespace stage
