#include "battle/QuestViewHelpers.h"

#include "core/GameManager.h"
#include "core/ScreenLinks.h"

void showInCardDetail(GameCard* card) {
  stage::Layer* detail = GameManager::getInstance()->getCardInfoView();
  if (detail == nullptr) return;
  detail->setVisible(true);
  if (auto* link = dynamic_cast<CardDetailLink*>(detail)) link->showCardInfo(card);
}

void refillStamina() {
  GameManager* gm = GameManager::getInstance();
  playInfo& player = gm->m_playerInfo;
  player.currentStrength = player.totalStrength;
  if (auto* frame = dynamic_cast<PlayerFrameLink*>(gm->getPlayerInfoView()))
    frame->setPlayerStrengthInfo(player.totalStrength);
}
