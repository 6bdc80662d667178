// The first-time course from hostile replies: its first screen for a new account (opened by the
// start button, over the start scene) and its home step for a player whose course is unfinished.
// See ScreenHarness.h.

#include <vector>

#include "ScreenHarness.h"
#include "core/GameLogo.h"

namespace {

using ghfuzz::ScreenSession;

const std::vector<ghfuzz::ScreenEntry> kScreens = {
    {"course", [](ScreenSession& s) { s.tapWhenReachable(GameLogo::kStartButtonName); },
     [](ghtest::PlayerFixture& p) { p.createPlayerRet = 0; }},
    {"course-home", [](ScreenSession& s) { s.tapWhenReachable(GameLogo::kStartButtonName); },
     [](ghtest::PlayerFixture& p) { p.courseFlag = 0; }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ghfuzz::runScreenTarget(kScreens, data, size);
}
