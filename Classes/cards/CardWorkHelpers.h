#pragma once
// What the card-work screens (draw, sale, strengthen, evolution, SP equipment) reach in the shared
// views (the player frame's setters, the bag view and its grid; each is null before its view exists),
// and the copy of an owned card's cell they make.

#include "cards/BagDetailView.h"
#include "cards/ShowCardLayer.h"
#include "core/CardBagCell.h"
#include "core/ClampedMath.h"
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

// The black cover shown, then the bag opened over it for picking in the mode given: shown, its grid
// taking touches, its buttons set for the mode, its grid back at the top first when resetPlace, the
// cards sorted by the player's key and the picked cards' badges shown or hidden. The bag view, or
// null when there is none (the cover is shown all the same).
inline BagDetailView* openBagForPicking(int mode, bool resetPlace, bool badgesShown) {
  GameManager* gm = GameManager::getInstance();
  if (stage::LayerColor* cover = gm->getBlackLayerView()) cover->setVisible(true);
  BagDetailView* bag = bagView();
  if (bag == nullptr) return nullptr;
  bag->setVisible(true);
  bag->getGrid()->setTouchEnabled(true);
  bag->initButtonState(mode);
  if (resetPlace) bag->initPlace();
  bag->getGrid()->sortCard(gm->m_sortKey);
  bag->getGrid()->setSign(0, badgesShown);
  return bag;
}

// The bag's use changed by that many cards, shown and stored: through the player frame when there
// is one, else in the record. The count is the server's, so it is held to the int range.
inline void changeBagUse(int change) {
  const int used = addClamped(GameManager::getInstance()->m_playerInfo.bagUsedSize, change);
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

// A new cell with the owned card's template, level, experience, skill level and received bag index
// (cardIndex), and the bag index and team slot given (the screens' own copies of a card).
inline stage::RefPtr<CardBagCell> copyOfCell(const CardBagCell& from, int bagIndex, int teamPosition) {
  auto cell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
  cell->cardId = from.cardId;
  cell->level = from.level;
  cell->cardIndex = from.cardIndex;
  cell->exp = from.exp;
  cell->skillLevel = from.skillLevel;
  cell->bagIndex = bagIndex;
  cell->teamPosition = teamPosition;
  return cell;
}
