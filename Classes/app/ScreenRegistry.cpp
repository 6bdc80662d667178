/*
 * Fills ScreenLinks from the three screen folders and sets the registered flag last, after all of
 * them have run.
 */
#include "app/ScreenRegistry.h"

#include "battle/BattleScreens.h"
#include "cards/CardScreens.h"
#include "core/ScreenLinks.h"
#include "home/HomeScreens.h"

void registerScreens() {
  if (ScreenLinks::screensRegistered()) return;
  registerBattleScreens();
  registerCardScreens();
  registerHomeScreens();
  ScreenLinks::setScreensRegistered();
}
