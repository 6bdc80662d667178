#pragma once
// The page state of the achievements screen, without the engine: which list is shown (1 completed,
// 0 uncompleted), how many pages it has, the current page (1-based), which of the three page nodes
// plays the left, centre and right page, whether a turn is running, and what a swipe decides.
//
// Every read by page number checks the shown list's size: with an empty list there is no page, no
// turn and no entry to fill.

#include <array>

class AchievementPages {
 public:
  enum Role { kLeft = 0, kCentre = 1, kRight = 2 };
  enum class Swipe { Next, Previous, SnapBack };

  static constexpr int kCompleted = 1;
  static constexpr int kUncompleted = 0;

  // The sizes of both lists (the info reply).
  void setLists(int completed, int uncompleted);
  // The list the screen opens on: completed when there are no uncompleted entries.
  int openingState() const { return m_uncompleted == 0 ? kCompleted : kUncompleted; }
  // Shows the list of that state from page 1.
  void setState(int state);

  int state() const { return m_state; }
  int pageCount() const { return m_state == kCompleted ? m_completed : m_uncompleted; }
  int currentPage() const { return m_page; }
  bool hasPages() const { return pageCount() > 0; }
  // The tab of that list may be pressed: its list has entries and it is not the list shown.
  bool tabEnabled(int state) const;

  // The entries the three roles show for page n: n - 1 (the last one for page 1), n, n + 1 (the first
  // one after the last); 0 when there is no page.
  int entryOf(Role role) const { return entryOf(role, m_page); }
  int entryOf(Role role, int page) const;
  // Whether entry n (1-based) is in the shown list.
  bool isEntry(int n) const { return n >= 1 && n <= pageCount(); }

  // --- turns: only while idle and with pages. begin*() takes the new page number and marks the turn
  // running; the matching end*() rotates the roles and marks the screen idle again.
  bool isIdle() const { return m_idle; }
  bool canTurn() const { return m_idle && hasPages(); }
  int nextPage() const;
  int previousPage() const;
  void beginNext();
  void beginPrevious();
  void endNext();      // old centre left, old right centre, old left right
  void endPrevious();  // old left centre, old centre right, old right left
  // A running turn given up (the list changed under it): the roles as they stand, idle again.
  void cancelTurn() { m_idle = true; }

  // Which page node (0 to 2) plays the role.
  int nodeOf(Role role) const { return m_roles[role]; }

  // A swipe that ends with the centre page at x, on a window that wide: beyond one eighth of the
  // width to the left the next page, to the right the previous one, else back where they were.
  static Swipe swipe(float centreX, float windowWidth);

 private:
  int m_completed = 0;
  int m_uncompleted = 0;
  int m_state = kCompleted;
  int m_page = 1;
  bool m_idle = true;
  std::array<int, 3> m_roles{{0, 1, 2}};
};
