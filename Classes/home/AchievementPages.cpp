/*
 * Does the page arithmetic for a three-node carousel that wraps at both ends. A turn has two
 * halves: the begin method sets the new page number and clears m_idle, which blocks further turns,
 * and the matching end method rotates the nodes. Between them the page number is already new while
 * the roles are still old.
 */
#include "home/AchievementPages.h"

void AchievementPages::setLists(int completed, int uncompleted) {
  // Negative sizes count as empty, so pageCount() is never below 0.
  m_completed = completed > 0 ? completed : 0;
  m_uncompleted = uncompleted > 0 ? uncompleted : 0;
}

void AchievementPages::setState(int state) {
  m_state = state == kCompleted ? kCompleted : kUncompleted;
  m_page = 1;
}

bool AchievementPages::tabEnabled(int state) const {
  const int size = state == kCompleted ? m_completed : m_uncompleted;
  return state != m_state && size > 0;
}

int AchievementPages::entryOf(Role role, int page) const {
  const int count = pageCount();
  if (count == 0 || page < 1 || page > count) return 0;
  switch (role) {
    case kLeft:
      // With a single page, both neighbours are that page itself.
      return page == 1 ? count : page - 1;
    case kRight:
      return page == count ? 1 : page + 1;
    case kCentre:
    default:
      return page;
  }
}

int AchievementPages::nextPage() const {
  if (!hasPages()) return 0;
  return m_page >= pageCount() ? 1 : m_page + 1;
}

int AchievementPages::previousPage() const {
  if (!hasPages()) return 0;
  return m_page <= 1 ? pageCount() : m_page - 1;
}

void AchievementPages::beginNext() {
  if (!canTurn()) return;
  m_page = nextPage();
  m_idle = false;
}

void AchievementPages::beginPrevious() {
  if (!canTurn()) return;
  m_page = previousPage();
  m_idle = false;
}

void AchievementPages::endNext() {
  // The copy keeps the old values while roles are overwritten: {0, 1, 2} becomes {1, 2, 0}.
  const std::array<int, 3> old = m_roles;
  m_roles[kLeft] = old[kCentre];
  m_roles[kCentre] = old[kRight];
  m_roles[kRight] = old[kLeft];
  m_idle = true;
}

void AchievementPages::endPrevious() {
  const std::array<int, 3> old = m_roles;
  m_roles[kCentre] = old[kLeft];
  m_roles[kRight] = old[kCentre];
  m_roles[kLeft] = old[kRight];
  m_idle = true;
}

AchievementPages::Swipe AchievementPages::swipe(float centreX, float windowWidth) {
  // A window 640 wide gives 80: -81 turns forward, while exactly 80 snaps back.
  const float threshold = windowWidth / 8;
  if (centreX < -threshold) return Swipe::Next;
  if (centreX > threshold) return Swipe::Previous;
  return Swipe::SnapBack;
}
