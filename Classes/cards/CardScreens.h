#pragma once
// The cards folder's registration: what the card screens (bag, detail, team, strengthen, evolution, sale,
// book, draws, SP equipment) put into ScreenLinks: their loaders by class name, their scene openers by name
// and their makers. Called once at launch, through registerScreens (app/ScreenRegistry.h).

void registerCardScreens();
