#include "battle/BattleScreens.h"

#include "core/ScreenLinks.h"

// The battle is entered from a room reply (RoomReply.h), not by name; the results screen registers
// its opener with GoToFightResultScene when it comes. Nothing is registered by name yet.
void registerBattleScreens() {}
