#pragma once
// The battle folder's registration: what the battle screens (quests, the battle, results, friend rooms, the
// course) put into ScreenLinks: their loaders by class name, their scene openers by name and their makers.
// Called once at launch, through registerScreens (app/ScreenRegistry.h).

void registerBattleScreens();
