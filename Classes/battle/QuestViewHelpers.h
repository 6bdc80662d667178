#pragma once
// Small steps that quest selection, its list, the friend-room list and the results share.

#include "core/ScreenHelpers.h"

class GameCard;

// The shared card-detail popup, made visible, shows the card.
void showInCardDetail(GameCard* card);
// A stamina purchase went through: the stamina is at its maximum, and the player frame shows it.
void refillStamina();
