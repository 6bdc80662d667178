#include "battle/BattleScreens.h"

#include "core/ScreenLinks.h"

void registerBattleScreens() {}
