/*
 * Keeps a single opener for the whole program and runs it on request; a later registration
 * replaces the earlier one.
 */
#include "battle/TeammatesHandOff.h"

#include <utility>

#include "engine/Log.h"

namespace {

TeammatesHandOff::Opener& opener() {
  // Built on first use, so registering from another file's static initialiser works too.
  static TeammatesHandOff::Opener o;
  return o;
}

}  // namespace

void TeammatesHandOff::setOpener(Opener o) {
  opener() = std::move(o);
}

bool TeammatesHandOff::hasOpener() {
  return static_cast<bool>(opener());
}

bool TeammatesHandOff::open(const GH::getTeammate_res& reply) {
  if (!opener()) {
    stage::log("results: no teammates screen is registered; going home");
    return false;
  }
  Opener o = opener();  // the opener may register again while it runs
  o(reply);
  return true;
}
