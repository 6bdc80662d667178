#include "cards/CardScreens.h"

#include "core/ScreenLinks.h"

void registerCardScreens() {}
