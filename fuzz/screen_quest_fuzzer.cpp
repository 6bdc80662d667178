// Quest selection (its mode choice, the dungeon list of the alone mode and a dungeon's missions) and
// the friends' battle rooms from hostile replies. See ScreenHarness.h.

#include <vector>

#include "ScreenHarness.h"
#include "core/GameManager.h"
#include "core/ScreenLinks.h"

namespace {

using ghfuzz::ScreenSession;

void quest(ScreenSession& s, int roomType) {
  s.gm()->m_roomType = roomType;
  s.openScene(ScreenLinks::kQuestScene);
}

// The alone mode's dungeon list, its replies answered.
void questList(ScreenSession& s) {
  quest(s, 1);
  s.serve();
  s.tapWhenReachable("singlePlayer");
  s.serve();
  s.frames(40);
}

const std::vector<ghfuzz::ScreenEntry> kScreens = {
    {"quest", [](ScreenSession& s) { quest(s, 1); }},
    {"quest-list", questList},
    {"quest-events", [](ScreenSession& s) { quest(s, 3); }},
    {"friend-rooms", [](ScreenSession& s) { s.openScene(ScreenLinks::kFriendRoomScene); }},
    {"quest-missions",
     [](ScreenSession& s) {
       questList(s);
       s.tapWhenReachable("dungeon1");
       s.serve();
       s.frames(40);
     }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ghfuzz::runScreenTarget(kScreens, data, size);
}
