// The shared bag coming on stage again with its sort menu left open: the menu closes, and the dim
// layer goes with it.

#include "card_views_fixture.h"

namespace cardtest {
namespace {

using BagReentryTest = CardViewsTest;

TEST_F(BagReentryTest, ComingOnStageWithTheSortMenuOpenHidesTheDimLayer) {
  addDozen();
  BagDetailView* view = openBag(0);
  ASSERT_NE(nullptr, view);
  ASSERT_TRUE(tap("cardSort"));
  ASSERT_EQ(1, view->getSortMenuState());
  ASSERT_TRUE(view->getDimLayer()->isVisible());

  // Another scene with the bag in it, the menu never closed by the player.
  openBag(0);
  EXPECT_EQ(-1, view->getSortMenuState());
  EXPECT_FALSE(view->getDimLayer()->isVisible());
  // Nothing lies over the grid: a card opens its popup.
  ASSERT_TRUE(stage::inspect::tapNode(cellOf(6)));
  EXPECT_TRUE(popup()->isVisible());
}

}  // namespace
}  // namespace cardtest
