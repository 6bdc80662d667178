/*
 * Puts star icons on a row's node and sets the player's stamina to its maximum, for the quest
 * screens that share these steps.
 */
#include "battle/QuestViewHelpers.h"

#include "core/GameManager.h"
#include "core/ScreenLinks.h"
#include "engine/Sprite.h"

void addStarIcons(stage::Node* node, const std::vector<QuestRules::StarIcon>& icons) {
  for (const QuestRules::StarIcon& icon : icons) {
    stage::Sprite* sprite = stage::Sprite::createWithSpriteFrameName(icon.frame);
    sprite->setPosition(icon.place);
    node->addChild(sprite);
  }
}

void refillStamina() {
  GameManager* gm = GameManager::getInstance();
  playInfo& player = gm->m_playerInfo;
  player.currentStrength = player.totalStrength;
  // With no player frame the cast gives null, and only the stored stamina changes.
  if (auto* frame = dynamic_cast<PlayerFrameLink*>(gm->getPlayerInfoView()))
    frame->setPlayerStrengthInfo(player.totalStrength);
}
