#pragma once
// Small steps that quest selection, its list, the friend-room list and the results share.

class GameCard;

// The button sound "ui_button.mp3".
void playButtonSound();
// The shared waiting overlay shown (it takes every touch) or hidden; nothing before it exists.
void showWaitingOverlay(bool on);
// The shared card-detail popup, made visible, shows the card.
void showInCardDetail(GameCard* card);
// A stamina purchase went through: the stamina is at its maximum, and the player frame shows it.
void refillStamina();
