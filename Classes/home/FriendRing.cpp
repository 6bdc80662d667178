/*
 * Keeps the ring as three parallel views of the same cells: m_ranking in rank order, m_cellX by
 * rank index, and m_ringOrder as rank indexes from left to right. build() must run first, since it
 * fills them all and resets the drag; drag() then turns the ring and release() snaps it. The
 * caller moves the ring node by the distances these two return.
 */
#include "home/FriendRing.h"

#include <cmath>
#include <utility>

void FriendRing::build(const std::vector<Cell>& friends, const Cell& player) {
  std::vector<Cell> sorted = friends;
  for (size_t i = 0; i < sorted.size(); ++i)
    for (size_t j = i + 1; j < sorted.size(); ++j)
      if (sorted[j].capacity > sorted[i].capacity) std::swap(sorted[i], sorted[j]);
  m_ranking = sorted;
  size_t place = m_ranking.size();
  // The comparison includes equality, so the player precedes friends of equal capacity: 500 among
  // 900, 500 and 300 takes index 1.
  for (size_t i = 0; i < m_ranking.size(); ++i) {
    if (m_ranking[i].capacity <= player.capacity) {
      place = i;
      break;
    }
  }
  Cell own = player;
  own.kind = static_cast<int>(place);
  m_ranking.insert(m_ranking.begin() + static_cast<long>(place), own);
  m_ownIndex = static_cast<int>(place);
  // Pads a short ring to 8 cells: 3 friends, the player and 4 blanks.
  if (friends.size() <= 6)
    for (size_t i = friends.size(); i < kFilledPlaces; ++i) m_ranking.push_back(Cell());
  m_centre = m_ownIndex;
  m_dragOffset = 0;
  m_tapAllowed = true;
  layOut();
}

void FriendRing::layOut() {
  const int n = count();
  m_cellX.assign(static_cast<size_t>(n), kCentreX);
  m_ringOrder.clear();
  // With n = 8 this gives 3 cells on the right and 4 on the left, which with the player makes 8,
  // so no index is placed twice.
  const int right = (n + 1) / 2 - 1;
  const int left = n / 2;
  for (int k = left; k >= 1; --k) {
    // The remainder of a negative number is negative in C++, hence the added n: own index 1 with k
    // = 4 and n = 8 gives -3, then 5.
    const int index = ((m_ownIndex - k) % n + n) % n;
    m_cellX[static_cast<size_t>(index)] = kCentreX - kCellStep * static_cast<float>(k);
    m_ringOrder.push_back(index);
  }
  m_ringOrder.push_back(m_ownIndex);
  for (int k = 1; k <= right; ++k) {
    const int index = (m_ownIndex + k) % n;
    m_cellX[static_cast<size_t>(index)] = kCentreX + kCellStep * static_cast<float>(k);
    m_ringOrder.push_back(index);
  }
}

int FriendRing::getFighting(int rankIndex) const {
  const int n = count();
  if (n == 0) return 0;
  const Cell& cell = m_ranking[static_cast<size_t>(((rankIndex % n) + n) % n)];
  return cell.isBlank() ? 0 : cell.capacity;
}

FriendRing::Move FriendRing::drag(float previousX, float x, float y, bool tall) {
  Move move;
  m_tapAllowed = false;
  const float a = tall ? 176.0f : 0.0f;
  const int n = count();
  if (y > a + 860 || y < a + 440 || n == 0) return move;
  // Tests the offset left by earlier moves, before this move is added, so a call turns the ring by
  // at most one cell. An offset of 140 becomes 10 and the centre steps back.
  if (m_dragOffset >= kCellStep) {
    m_dragOffset -= kCellStep;
    m_centre = m_centre - 1 < 0 ? n - 1 : m_centre - 1;
    const int moved = m_ringOrder.back();
    m_ringOrder.pop_back();
    m_cellX[static_cast<size_t>(moved)] = m_cellX[static_cast<size_t>(m_ringOrder.front())] - kCellStep;
    m_ringOrder.insert(m_ringOrder.begin(), moved);
  } else if (m_dragOffset <= -kCellStep) {
    m_dragOffset += kCellStep;
    m_centre = m_centre + 1 >= n ? 0 : m_centre + 1;
    const int moved = m_ringOrder.front();
    m_ringOrder.erase(m_ringOrder.begin());
    m_cellX[static_cast<size_t>(moved)] = m_cellX[static_cast<size_t>(m_ringOrder.back())] + kCellStep;
    m_ringOrder.push_back(moved);
  }
  move.inBand = true;
  move.dx = x - previousX;
  m_dragOffset += move.dx;
  if (m_dragOffset > kSnapHalf) {
    move.shownCapacity = getFighting(m_centre - 1);
  } else if (m_dragOffset < -kSnapHalf) {
    move.shownCapacity = getFighting(m_centre + 1);
  } else {
    move.shownCapacity = getFighting(m_centre);
  }
  return move;
}

float FriendRing::release(float startX, float endX, bool* tap) {
  float move = 0;
  const float x = m_dragOffset;
  // After a snap to a full step the centre is still the old one; the next drag() within the band
  // turns the ring. An offset of 100 returns 30 and stays at 130, while exactly 65 returns -65.
  if (x > kSnapHalf) {
    move = kCellStep - x;
    m_dragOffset = kCellStep;
  } else if (x > 0) {
    move = -x;
    m_dragOffset = 0;
  } else if (x < -kSnapHalf) {
    move = -kCellStep - x;
    m_dragOffset = -kCellStep;
  } else if (x < 0) {
    move = -x;
    m_dragOffset = 0;
  }
  if (std::fabs(endX - startX) <= kTapDistance) m_tapAllowed = true;
  if (tap != nullptr) *tap = m_tapAllowed;
  m_tapAllowed = true;
  return move;
}
