// The achievements' page state without the engine: the opening list, the turns and the roles, the
// swipe decision, and an empty list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home/AchievementPages.h"

namespace {

using Role = AchievementPages::Role;

// The choice depends on the uncompleted count alone: 1 opens on that list, and 0 falls back to the
// completed list even when that one is empty too.
TEST(AchievementPagesTest, TheScreenOpensOnTheUncompletedListWheneverThereIsOne) {
  AchievementPages pages;
  pages.setLists(2, 1);
  EXPECT_EQ(AchievementPages::kUncompleted, pages.openingState());
  pages.setLists(2, 0);
  EXPECT_EQ(AchievementPages::kCompleted, pages.openingState());
  pages.setLists(0, 0);
  EXPECT_EQ(AchievementPages::kCompleted, pages.openingState());
}

TEST(AchievementPagesTest, TurnsWrapAroundTheShownList) {
  struct Case {
    const char* name;
    int completed, uncompleted, state;
    std::string turns;  // n next, p previous, c the completed tab, u the uncompleted tab
    int page;
    int left, right;  // the entries beside it
  };
  // State 1 is the completed list and 0 the uncompleted one. "nnn" over 3 entries goes 1, 2, 3 and
  // wraps to 1, with 3 on the left and 2 on the right. "unnn" switches to the list of 4 and goes
  // 1, 2, 3, 4, so the right neighbour wraps to 1.
  const std::vector<Case> cases = {
      {"next from 3 gives 1", 3, 0, 1, "nnn", 1, 3, 2},
      {"previous from 1 gives 3", 3, 0, 1, "p", 3, 2, 1},
      {"next and back", 3, 0, 1, "np", 1, 3, 2},
      {"one entry: next stays", 1, 0, 1, "n", 1, 1, 1},
      {"one entry: previous stays", 1, 0, 1, "pp", 1, 1, 1},
      {"a tab change starts at page 1", 3, 4, 0, "nnc", 1, 3, 2},
      {"then the next turn gives 2", 3, 4, 0, "nncn", 2, 1, 3},
      {"the other tab's own size", 3, 4, 1, "unnn", 4, 3, 1},
  };
  for (const Case& c : cases) {
    AchievementPages pages;
    pages.setLists(c.completed, c.uncompleted);
    pages.setState(c.state);
    // Each turn is ended before the next one starts, because a running turn makes further begin
    // calls do nothing.
    for (char turn : c.turns) {
      if (turn == 'n') {
        pages.beginNext();
        pages.endNext();
      } else if (turn == 'p') {
        pages.beginPrevious();
        pages.endPrevious();
      } else {
        pages.setState(turn == 'c' ? AchievementPages::kCompleted : AchievementPages::kUncompleted);
      }
    }
    EXPECT_EQ(c.page, pages.currentPage()) << c.name;
    // Entries count from 1, so the centre entry equals the page number.
    EXPECT_EQ(c.page, pages.entryOf(AchievementPages::kCentre)) << c.name;
    EXPECT_EQ(c.left, pages.entryOf(AchievementPages::kLeft)) << c.name;
    EXPECT_EQ(c.right, pages.entryOf(AchievementPages::kRight)) << c.name;
    EXPECT_TRUE(pages.isIdle()) << c.name;
  }
}

TEST(AchievementPagesTest, ATurnBlocksTheNextUntilItEndsAndRotatesTheRoles) {
  AchievementPages pages;
  pages.setLists(3, 0);
  pages.setState(AchievementPages::kCompleted);
  // The nodes are noted before the turn, so that the checks below can tell which one moved into
  // which role.
  const int left = pages.nodeOf(AchievementPages::kLeft);
  const int centre = pages.nodeOf(AchievementPages::kCentre);
  const int right = pages.nodeOf(AchievementPages::kRight);

  pages.beginNext();
  EXPECT_FALSE(pages.isIdle());
  EXPECT_FALSE(pages.canTurn());
  pages.beginNext();  // ignored while the turn runs
  pages.beginPrevious();
  // The page number changes when the turn begins, not when it ends. Had the two extra calls
  // counted, it would not have stayed at 2 with the turn still running.
  EXPECT_EQ(2, pages.currentPage());
  pages.endNext();
  EXPECT_TRUE(pages.canTurn());
  // After a next turn the old centre is on the left, the old right is in the centre, and the old
  // left is reused on the right.
  EXPECT_EQ(centre, pages.nodeOf(AchievementPages::kLeft));
  EXPECT_EQ(right, pages.nodeOf(AchievementPages::kCentre));
  EXPECT_EQ(left, pages.nodeOf(AchievementPages::kRight));

  // A previous turn rotates the other way, so one of each restores the first arrangement.
  pages.beginPrevious();
  pages.endPrevious();
  EXPECT_EQ(1, pages.currentPage());
  EXPECT_EQ(left, pages.nodeOf(AchievementPages::kLeft));
  EXPECT_EQ(centre, pages.nodeOf(AchievementPages::kCentre));
  EXPECT_EQ(right, pages.nodeOf(AchievementPages::kRight));
}

TEST(AchievementPagesTest, ASwipeOfExactlyAnEighthSnapsBackAndOneBeyondItTurns) {
  using Swipe = AchievementPages::Swipe;
  // The limit for a width of 640 is 640 / 8 = 80, and a movement of exactly 80 still snaps back.
  EXPECT_EQ(Swipe::SnapBack, AchievementPages::swipe(-80, 640));
  EXPECT_EQ(Swipe::SnapBack, AchievementPages::swipe(80, 640));
  EXPECT_EQ(Swipe::SnapBack, AchievementPages::swipe(0, 640));
  // A negative movement, the finger going left, brings the next page; a positive one brings the
  // previous page.
  EXPECT_EQ(Swipe::Next, AchievementPages::swipe(-80.5f, 640));
  EXPECT_EQ(Swipe::Previous, AchievementPages::swipe(80.5f, 640));
  EXPECT_EQ(Swipe::Next, AchievementPages::swipe(-600, 640));
}

TEST(AchievementPagesTest, AnEmptyListHasNoPageNoEntryAndNoTurn) {
  AchievementPages pages;
  pages.setLists(0, 2);
  // The other list has 2 entries, so this shows that the shown list alone decides whether there
  // are pages.
  pages.setState(AchievementPages::kCompleted);
  EXPECT_FALSE(pages.hasPages());
  EXPECT_FALSE(pages.canTurn());
  for (Role role : {AchievementPages::kLeft, AchievementPages::kCentre, AchievementPages::kRight})
    EXPECT_EQ(0, pages.entryOf(role));
  EXPECT_FALSE(pages.isEntry(1));
  // No end call follows: on an empty list a begin call must not start a turn, or the state would
  // never become idle again.
  pages.beginNext();
  pages.beginPrevious();
  EXPECT_TRUE(pages.isIdle());
  // The page number stays at 1 even with nothing to show, so hasPages() must be asked before it is
  // used.
  EXPECT_EQ(1, pages.currentPage());
  // A tab is pressable only when its list has entries and is not the one shown.
  EXPECT_TRUE(pages.tabEnabled(AchievementPages::kUncompleted));
  EXPECT_FALSE(pages.tabEnabled(AchievementPages::kCompleted));
  pages.setLists(-3, 0);  // nonsense sizes count as empty
  EXPECT_FALSE(pages.tabEnabled(AchievementPages::kUncompleted));
}

}  // namespace
