#pragma once
// What the card-work screens (draw, sale, strengthen, evolution, SP equipment) reach in the shared
// views: the player frame's setters, the bag view and its grid. Each is null before its view exists.

#include "cards/BagDetailView.h"
#include "cards/ShowCardLayer.h"
#include "core/GameManager.h"
#include "core/ScreenLinks.h"

inline PlayerFrameLink* playerFrame() {
  return dynamic_cast<PlayerFrameLink*>(GameManager::getInstance()->getPlayerInfoView());
}

inline BagDetailView* bagView() {
  return dynamic_cast<BagDetailView*>(GameManager::getInstance()->getCardBagView());
}

inline ShowCardLayer* bagGrid() {
  BagDetailView* bag = bagView();
  return bag != nullptr ? bag->getGrid() : nullptr;
}

// The bag's use shown and stored: through the player frame when there is one, else in the record.
inline void setBagUse(int used) {
  if (PlayerFrameLink* frame = playerFrame()) {
    frame->setPlayerBagInfo(used);
  } else {
    GameManager::getInstance()->m_playerInfo.bagUsedSize = used;
  }
}

// The player's gold shown and stored, the same way.
inline void setGold(int gold) {
  if (PlayerFrameLink* frame = playerFrame()) {
    frame->setPlayerGoldInfo(gold);
  } else {
    GameManager::getInstance()->m_playerInfo.goldNum = gold;
  }
}
