#include "home/HomeScreens.h"

#include "core/ScreenLinks.h"

void registerHomeScreens() {}
