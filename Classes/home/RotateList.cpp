/*
 * Shows the player and the friends as a ring of cells that can be dragged sideways. addList hands
 * the data to m_ring, then makes one cell per entry in ranking order, so a position in
 * m_rankingList is also the ring's index; placeCells and ringList depend on that match. Touches go
 * to m_ring, which works out the movement, and the results are applied to the cells, this layer
 * and the home above it.
 */
#include "home/RotateList.h"

#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenHelpers.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "home/HomeLayer.h"
#include "net/MessageCenter.h"

namespace {

constexpr float kSnapSeconds = 0.01f;

// The picture of a card template (its image_feature); empty when the tables lack it.
std::string featureOf(int cardId) {
  const CardsProperties* card = GameManager::getInstance()->getCardProperty(cardId);
  return card != nullptr ? card->image_feature : std::string();
}

}  // namespace

void RotateList::addList() {
  GameManager* gm = GameManager::getInstance();
  std::vector<FriendRing::Cell> friends;
  for (const auto& [id, f] : gm->m_friendTable) {
    friends.push_back({f->friendId, f->kind, f->fightCapacity, f->name, featureOf(f->mainCardId)});
    if (friends.back().picture.empty()) stage::log("the carousel's cell of %d has no picture", f->friendId);
  }
  const playInfo& player = gm->m_playerInfo;
  const GameCard* leader = gm->m_teamList.at(0);
  std::string picture;
  // A missing leader leaves the picture empty, which is logged, and the player's own entry is
  // built all the same.
  if (leader != nullptr && leader->getCardBagCell() != nullptr)
    picture = featureOf(leader->getCardBagCell()->cardId);
  if (picture.empty()) stage::log("the carousel's own cell has no picture: no leader card with a picture");
  m_ring.build(friends, {player.uid, 0, player.fightCapacity, player.name, picture});

  int empties = 0;
  const std::vector<FriendRing::Cell>& cells = m_ring.ranking();
  for (size_t i = 0; i < cells.size(); ++i) {
    FightingCapacity* cell = CreateCapacityNode::createCapacityNode();
    if (cell == nullptr) return;  // logged: no cell file, no ring
    const FriendRing::Cell& c = cells[i];
    cell->initData(c.id, c.kind, c.capacity, c.name, c.picture);
    // Blank cells are numbered from 1 on their own and get no crown; the others are named by id,
    // and the one at position 0 gets crown 1.
    cell->setName(c.isBlank() ? "ringEmpty" + std::to_string(++empties) : "ring" + std::to_string(c.id));
    if (static_cast<int>(i) == m_ring.ownIndex()) cell->markAsOwn();
    if (!c.isBlank()) cell->setCrown(static_cast<int>(i) + 1);
    m_rankingList.pushBack(cell);
    addChild(cell);
  }
  placeCells();
  if (auto* home = dynamic_cast<HomeLayer*>(getParent())) home->setMyRanking(m_ring.ownIndex());
}

void RotateList::placeCells() {
  for (size_t i = 0; i < m_rankingList.size(); ++i)
    m_rankingList.at(i)->setPosition(m_ring.cellX(static_cast<int>(i)), 0);
}

std::vector<FightingCapacity*> RotateList::ringList() const {
  std::vector<FightingCapacity*> cells;
  for (int index : m_ring.ringOrder()) cells.push_back(m_rankingList.at(static_cast<size_t>(index)));
  return cells;
}

void RotateList::touchMoved(const stage::Point& location, const stage::Point& previous) {
  if (m_rankingList.empty()) return;
  const FriendRing::Move move = m_ring.drag(previous.x, location.x, location.y, isTallLayout());
  if (!move.inBand) return;
  placeCells();
  if (auto* home = dynamic_cast<HomeLayer*>(getParent())) home->setFightingCapabity(move.shownCapacity);
  // Cell positions are relative to this layer, so shifting it by dx carries them all along.
  setPositionX(getPositionX() + move.dx);
}

void RotateList::touchEnded(const stage::Point& start, const stage::Point& end) {
  if (m_rankingList.empty()) return;
  bool tap = false;
  // release both returns the distance left to settle and sets tap; a snap of 0 runs no action.
  const float snap = m_ring.release(start.x, end.x, &tap);
  if (snap != 0) runAction(stage::MoveBy::create(kSnapSeconds, stage::Point(snap, 0)));
  if (!tap) return;
  // The first cell in ring order whose picture holds the point is asked about; the return then
  // keeps an overlapping cell from sending a second request.
  for (FightingCapacity* cell : ringList()) {
    if (!cell->touchesPicture(end)) continue;
    GameManager* gm = GameManager::getInstance();
    if (NewWorkConnection* overlay = gm->getConnectWaitingViewInit()) {
      if (stage::Layer* view = gm->getCurrentView()) view->addChild(overlay, 99);
      overlay->setNetWorkConnection(1);
    }
    if (MessageCenter* centre = gm->getMessageCenter())
      centre->getFriendDetail(gm->m_playerInfo.uid, cell->getPlayerId());
    return;
  }
}

void RotateList::onExit() {
  // Kept alive to the end, as members are still used after the base onExit and the removal of the
  // children.
  stage::RefPtr<RotateList> keep(this);
  stage::Layer::onExit();
  removeAllChildren();
  m_rankingList.clear();
}
