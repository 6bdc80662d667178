#pragma once
// Every screen subsystem's registration in one call: the battle, card and home folders put their
// loaders, scene openers and makers into ScreenLinks. The application calls it at launch and the test
// rig calls it too. It registers once until ScreenLinks::clear(): a later call changes nothing, so
// that registrations made after the first call (a test's own) stay.

void registerScreens();
