#pragma once
// The home carousel's rules without the engine: the ranking of the player among the friends by
// fighting capacity, the empty places, the cells' places on the ring, and the drag that rotates the
// ring and snaps it to whole cells.
//
// Ranking: the friends in the friend table's order, sorted highest capacity first by exchanges (for
// each place, every later friend strictly stronger than the one there is exchanged into it); the
// player goes before the first friend whose capacity is at most the player's (or last); with 6
// friends or fewer, 7 - friends empty cells follow. Layout of n cells: the player at 320, the next
// ceil(n / 2) - 1 cells after it in rank order (wrapping) at 450, 580, ..., the floor(n / 2) before it
// (wrapping) at 190, 60, ...; the ring order is left to right.
//
// Dragging (with the offset a = 176 on the tall layout, else 0): a move whose y is above a + 860 or
// below a + 440 changes nothing but the tap; a drag offset of 130 or more rotates the rightmost cell
// to the front (the centre moves one back), -130 or less the leftmost to the end (one on); the offset
// then grows by the move; the capacity shown is that of the cell before the centre past 65, after it
// below -65, else the centre's. Releasing snaps the offset to 130, 0 or -130, and a release within 9
// points of the start in x is a tap (also without moves).

#include <string>
#include <vector>

class FriendRing {
 public:
  static constexpr float kCellStep = 130;
  static constexpr float kCentreX = 320;
  static constexpr float kSnapHalf = 65;
  static constexpr float kTapDistance = 9;
  static constexpr int kFilledPlaces = 7;
  static constexpr int kEmptyKind = -2;

  struct Cell {
    int id = 0;             // the player id of a filled cell
    int kind = kEmptyKind;  // -2 an empty cell
    int capacity = 0;       // 0 for an empty cell
    std::string name;
    std::string picture;  // empty: no picture
    bool isBlank() const { return kind == kEmptyKind; }
  };

  // The cells in rank order, the player's at its place; the centre is the player's.
  void build(const std::vector<Cell>& friends, const Cell& player);

  const std::vector<Cell>& ranking() const { return m_ranking; }
  // Rank indexes from left to right.
  const std::vector<int>& ringOrder() const { return m_ringOrder; }
  // The x of the cell of a rank index.
  float cellX(int rankIndex) const { return m_cellX[static_cast<size_t>(rankIndex)]; }
  int ownIndex() const { return m_ownIndex; }
  int centreIndex() const { return m_centre; }
  float dragOffset() const { return m_dragOffset; }
  bool tapAllowed() const { return m_tapAllowed; }
  int count() const { return static_cast<int>(m_ranking.size()); }
  // The capacity of the cell at a rank index, wrapping at both ends; 0 for an empty cell.
  int getFighting(int rankIndex) const;

  struct Move {
    bool inBand = false;  // false: the move changed nothing but the tap
    float dx = 0;         // how far the ring node moves
    int shownCapacity = 0;
  };
  // A move of the finger from previousX to x at height y; tall: the tall layout.
  Move drag(float previousX, float x, float y, bool tall);
  // Releasing: the snap's move of the ring node (0: none); tap tells whether the touch was a tap.
  float release(float startX, float endX, bool* tap);

 private:
  void layOut();

  std::vector<Cell> m_ranking;
  std::vector<int> m_ringOrder;
  std::vector<float> m_cellX;
  int m_ownIndex = 0;
  int m_centre = 0;
  float m_dragOffset = 0;
  bool m_tapAllowed = true;
};
