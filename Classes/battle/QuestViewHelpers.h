#pragma once
// Small steps that quest selection, its list, the friend-room list and the results share.

#include <vector>

#include "battle/QuestRules.h"
#include "core/ScreenHelpers.h"

class GameCard;
namespace stage {
class Node;
}

// The star icons, each a sprite frame at its place on the node.
void addStarIcons(stage::Node* node, const std::vector<QuestRules::StarIcon>& icons);

// The shared card-detail popup, made visible, shows the card.
void showInCardDetail(GameCard* card);
// A stamina purchase went through: the stamina is at its maximum, and the player frame shows it.
void refillStamina();
