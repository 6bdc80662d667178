// The first-time course from hostile replies: its first screen for a new account (opened by the
// start button, over the start scene), the same screen walked to the starting card's choice (its
// request sent, so that the replies reach the reveal), and its home step for a player whose course
// is unfinished. See ScreenHarness.h.

#include <vector>

#include "ScreenHarness.h"
#include "battle/Course.h"
#include "battle/GuideLayer.h"
#include "core/GameLogo.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Probe.h"
#include "engine/TouchDispatcher.h"

namespace {

using ghfuzz::ScreenSession;

// The guide's pages of its current step tapped through where the screens have nothing.
void readGuide(ScreenSession& s) {
  GuideLayer* guide = GuideLayer::current();
  const int pages = guide != nullptr ? guide->getPageCount() : 0;
  for (int i = 0; i < pages; ++i) {
    stage::Director::getInstance()->getTouchDispatcher()->tap(stage::Point(620, 20));
    s.frames(1);
  }
}

// A new player's walk through the course up to the choice sent: the fade, a name, the fire card,
// its description and the choice's OK.
void toTheChoice(ScreenSession& s) {
  s.tapWhenReachable(GameLogo::kStartButtonName);
  auto* course = stage::inspect::childOfKind<Course>(s.scene());
  if (course == nullptr) return;
  s.frames(static_cast<int>(Course::kFadeSeconds * 60) + 6);
  readGuide(s);
  if (stage::EditBox* name = course->getNameEditBox()) {
    name->typeText("Lio");
    name->pressReturn();
  }
  s.tapWhenReachable("buttonSure");
  readGuide(s);
  if (course->getBreedLayer() != nullptr) stage::inspect::tapNode(course->getBreedLayer()->getChildByTag(1));
  s.frames(1);
  readGuide(s);
  s.tapWhenReachable("buttonYes");
  s.tapWhenReachable("buttonOk");
}

const std::vector<ghfuzz::ScreenEntry> kScreens = {
    {"course", [](ScreenSession& s) { s.tapWhenReachable(GameLogo::kStartButtonName); },
     [](ghtest::PlayerFixture& p) { p.createPlayerRet = 0; }},
    {"course-home", [](ScreenSession& s) { s.tapWhenReachable(GameLogo::kStartButtonName); },
     [](ghtest::PlayerFixture& p) { p.courseFlag = 0; }},
    {"course-choice", toTheChoice, [](ghtest::PlayerFixture& p) { p.createPlayerRet = 0; }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ghfuzz::runScreenTarget(kScreens, data, size);
}
