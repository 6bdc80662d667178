#pragma once
// The home folder's registration: what the home, social and meta screens (home hub, player frame, friends,
// chat and the others) put into ScreenLinks: their loaders by class name, their scene openers by name and
// their makers. Called once at launch, through registerScreens (app/ScreenRegistry.h).

void registerHomeScreens();
