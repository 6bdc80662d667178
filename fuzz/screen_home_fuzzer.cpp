// The home with its player frame (its login calendar alone and after the login award), and the
// home's services: the missions, the gift bag, the stone shop, recruit codes, settings, help and the
// gift code, from hostile replies; the settings also with a new name and signature typed, so that
// their buttons send them. See ScreenHarness.h.

#include <utility>
#include <vector>

#include "ScreenHarness.h"
#include "core/ScreenLinks.h"
#include "engine/EditBox.h"
#include "engine/Probe.h"
#include "home/Setting.h"

namespace {

using ghfuzz::ScreenSession;

// The home on stage with its first replies answered.
void home(ScreenSession& s) {
  s.openScene(ScreenLinks::kHomeScene);
  s.serve();
  s.frames(30);
}

// The settings with their first replies answered, a new name and a new signature typed.
void typedSettings(ScreenSession& s) {
  s.openScene(ScreenLinks::kSettingScene);
  s.serve();
  auto* setting = stage::inspect::childOfKind<Setting>(s.scene());
  if (setting == nullptr) return;
  for (auto [box, text] :
       {std::pair{setting->getNameBox(), "Lio"}, std::pair{setting->getSignBox(), "hello"}})
    if (box != nullptr) {
      box->typeText(text);
      box->pressReturn();
    }
  s.frames(1);
}

const std::vector<ghfuzz::ScreenEntry> kScreens = {
    {"home", [](ScreenSession& s) { s.openScene(ScreenLinks::kHomeScene); }},
    {"missions", [](ScreenSession& s) { s.openScene(ScreenLinks::kMissionScene); }},
    {"gift-bag",
     [](ScreenSession& s) {
       home(s);
       s.tapWhenReachable("buttonGift");
     }},
    {"stone-shop", [](ScreenSession& s) { s.openScene(ScreenLinks::kStoneShopScene); }},
    {"recruit", [](ScreenSession& s) { s.openScene(ScreenLinks::kRecruitScene); }},
    {"settings", [](ScreenSession& s) { s.openScene(ScreenLinks::kSettingScene); }},
    {"help", [](ScreenSession& s) { s.openScene(ScreenLinks::kHelpScene); }},
    {"gift-code",
     [](ScreenSession& s) {
       home(s);
       s.tapWhenReachable("openSystemMenu");
       s.tapWhenReachable("gotoPlatformGift");
     }},
    // The login calendar: alone, and after the login award.
    {"home-calendar", [](ScreenSession& s) { home(s); },
     [](ghtest::PlayerFixture& p) { p.accumulateDays = 5; }},
    {"home-award-calendar",
     [](ScreenSession& s) {
       home(s);
       s.tapWhenReachable("buttonGet");
     },
     [](ghtest::PlayerFixture& p) {
       p.loginAwardRet = 1;
       p.accumulateDays = 2;
     }},
    {"settings-typed", typedSettings},
    {"settings-renaming",
     [](ScreenSession& s) {
       typedSettings(s);
       s.tapWhenReachable("nameButtonSure");
     }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ghfuzz::runScreenTarget(kScreens, data, size);
}
