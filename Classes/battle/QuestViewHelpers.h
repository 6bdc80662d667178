#pragma once
// Small steps that quest selection, its list, the friend-room list and the results share.

#include <vector>

#include "battle/QuestRules.h"
#include "core/ScreenHelpers.h"

namespace stage {
class Node;
}

// The star icons, each a sprite frame at its place on the node.
void addStarIcons(stage::Node* node, const std::vector<QuestRules::StarIcon>& icons);

// A stamina purchase went through: the stamina is at its maximum, and the player frame shows it.
void refillStamina();
