#pragma once
// The home's friend carousel (FriendRingLink): one FightingCapacity cell for the player and each
// friend of GameManager's friend table, ranked by fighting capacity, and the empty places, on a ring
// that the home's touches drag sideways and snap to whole cells (FriendRing holds the rules). The
// home's capacity label follows the cell that comes to the centre; a tap on a filled cell's picture
// asks for that player's profile. A friend whose leader card the tables lack, and the player with an
// empty team or an unknown leader, get a cell without picture.

#include <vector>

#include "core/FriendRingLink.h"
#include "engine/Layer.h"
#include "engine/RefContainers.h"
#include "home/FightingCapacity.h"
#include "home/FriendRing.h"

class RotateList : public stage::Layer, public FriendRingLink {
 public:
  static RotateList* create() { return stage::autoreleased(new RotateList()); }
  const char* kind() const override { return "RotateList"; }

  // --- FriendRingLink
  void addList() override;
  void touchMoved(const stage::Point& location, const stage::Point& previous) override;
  void touchEnded(const stage::Point& start, const stage::Point& end) override;

  // The capacity of the cell at a rank index, wrapping; 0 for an empty cell.
  int getFighting(int rankIndex) const { return m_ring.getFighting(rankIndex); }
  int getShowCount() const { return m_ring.count(); }
  const FriendRing& getRing() const { return m_ring; }
  const stage::RefVector<FightingCapacity>& getRankingList() const { return m_rankingList; }
  // The cells from left to right.
  std::vector<FightingCapacity*> ringList() const;
  void onExit() override;

 private:
  RotateList() = default;
  void placeCells();

  FriendRing m_ring;
  stage::RefVector<FightingCapacity> m_rankingList;
};
