/*
 * Keeps the registered course maker in a function-local static, built on first use, and makes
 * courses from it, or null without one.
 */
#include "battle/BattleCourse.h"

#include <utility>

namespace {

BattleCourse::Maker& maker() {
  static BattleCourse::Maker m;
  return m;
}

}  // namespace

void BattleCourse::setMaker(Maker m) {
  maker() = std::move(m);
}

std::unique_ptr<BattleCourse> BattleCourse::make() {
  return maker() ? maker()() : nullptr;
}
