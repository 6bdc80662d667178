#pragma once
// What the home's rig tests share: the way from the launch to the home.

#include "core/GameLogo.h"
#include "support/ClientRig.h"

namespace ghtest {

// Launches, logs in and taps the start button; true once the home's summary has been shown.
inline bool startToHome(ClientRig& rig) {
  rig.launch();
  if (!rig.waitForNode(GameLogo::kStartButtonName)) return false;
  if (!rig.tap(GameLogo::kStartButtonName)) return false;
  if (!rig.waitForScene("homePage")) return false;
  if (!rig.waitForRequest("GH.UpdateIndex_req")) return false;
  return rig.waitUntil([&rig] { return !rig.waitingOverlayShown(); });
}

}  // namespace ghtest
