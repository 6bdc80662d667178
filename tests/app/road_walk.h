#pragma once
// The main road as far as the battle, as a player walks it: the start button, the home, quest
// selection's normal quests, dungeon 1, mission 1001 and its preview, and the room it asks for.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/GameLogo.h"
#include "support/ClientRig.h"

namespace apptest {

// Launches the client and walks into the battle scene; the failure names the step and holds the tree.
inline ::testing::AssertionResult walkIntoTheBattle(ghtest::ClientRig& rig) {
  rig.launch();
  const std::vector<std::pair<std::string, std::function<bool()>>> steps = {
      {"the start button", [&] { return rig.tapWhenIdle(GameLogo::kStartButtonName); }},
      {"the home", [&] { return rig.waitForScene("homePage"); }},
      {"buttonDungeon", [&] { return rig.tapWhenIdle("buttonDungeon"); }},
      {"singlePlayer", [&] { return rig.tapWhenIdle("singlePlayer"); }},
      {"dungeon1", [&] { return rig.tapWhenIdle("dungeon1"); }},
      {"mission1001", [&] { return rig.tapWhenIdle("mission1001"); }},
      {"the preview", [&] { return rig.waitUntil([&] { return rig.isReachable("questView"); }); }},
      {"buttonOK", [&] { return rig.tapWhenIdle("buttonOK"); }},
      {"the battle", [&] { return rig.waitForScene("GameScene"); }},
  };
  for (const auto& [what, done] : steps)
    if (!done()) return ::testing::AssertionFailure() << "the walk stopped at " << what << "\n" << rig.tree();
  return ::testing::AssertionSuccess();
}

}  // namespace apptest
