// The card screens' rules that need no engine: bag modes, the exchange sort, the grid's and the
// book's hit tests, sell prices, team numbers, the book's match and paging, and the scrolling.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/BagRules.h"
#include "cards/CardBookRules.h"
#include "cards/CardSort.h"
#include "cards/ScrollTrack.h"
#include "cards/TeamRules.h"

namespace {

// Each row pins one mode's answers: the tap action, the badge limit, the shades inside and outside
// the team, and whether closing keeps the current cards. Changing a mode's rule means changing its
// row here too.
TEST(BagRulesTest, EachModeTapsShadesAndLimitsAsItsRowSays) {
  struct Row {
    int mode;
    BagRules::Tap tap;
    int limit;
    CellShade teamShade;
    CellShade otherShade;
    bool closeKeeps;
  };
  using T = BagRules::Tap;
  using S = CellShade;
  // Neighbouring modes often differ in a single column: 1 and 2 only in the limit, 10 against 5,
  // and 6 and 8 from 7 and 9 only in closeKeeps. A limit of 0 also stands beside ToggleBadge, so
  // the tap action can't be deduced from the limit.
  const Row rows[] = {
      {0, T::SelectAndOpen, 15, S::Normal, S::Normal, false},
      {1, T::ToggleBadge, 10, S::Darkened, S::Unchanged, true},
      {2, T::ToggleBadge, 5, S::Darkened, S::Unchanged, true},
      {3, T::Open, 0, S::Normal, S::Unchanged, false},
      {4, T::Open, 0, S::Unchanged, S::Unchanged, false},
      {5, T::Open, 0, S::Unchanged, S::Unchanged, false},
      {6, T::ToggleBadge, 0, S::Unchanged, S::Unchanged, true},
      {7, T::ToggleBadge, 0, S::Unchanged, S::Unchanged, false},
      {8, T::ToggleBadge, 0, S::Unchanged, S::Unchanged, true},
      {9, T::ToggleBadge, 0, S::Unchanged, S::Unchanged, false},
      {10, T::Open, 0, S::Normal, S::Normal, false},
      {11, T::ToggleBadge, 0, S::Unchanged, S::Unchanged, false},
  };
  for (const Row& r : rows) {
    // All modes share the same five expectations, so the trace is what tells which row failed.
    SCOPED_TRACE("mode " + std::to_string(r.mode));
    EXPECT_EQ(r.tap, BagRules::tapAction(r.mode));
    EXPECT_EQ(r.limit, BagRules::badgeLimit(r.mode));
    EXPECT_EQ(r.teamShade, BagRules::layoutShade(r.mode, true));
    EXPECT_EQ(r.otherShade, BagRules::layoutShade(r.mode, false));
    EXPECT_EQ(r.closeKeeps, BagRules::closeKeepsCurrentCards(r.mode));
  }
}

struct Item {
  std::string name;
  int key;
  int position;
};

// Joins the names in list order, so that a whole ordering can be compared as one short string.
std::string names(const std::vector<Item>& items) {
  std::string out;
  for (const Item& i : items) out += i.name;
  return out;
}

TEST(CardSortTest, TheExchangeSortMayReorderEqualKeysAndKeepsPositionsInStep) {
  // Takes the list by value, so each call sorts a fresh copy of the same start order. The key
  // callback gives -1 to every item when k is 0, which makes them all equal. The swap callback
  // exchanges the positions of two exchanged items, so the numbers stay with the slots and don't
  // travel with the items.
  auto sorted = [](std::vector<Item> items, int key) {
    exchangeSort(
        items, key, [](const Item& i, int k) { return k == 0 ? -1 : i.key; },
        [](Item& a, Item& b) { std::swap(a.position, b.position); });
    return items;
  };
  const std::vector<Item> abc = {{"A", 2, 0}, {"B", 2, 1}, {"C", 1, 2}};
  // The first slot compares A(2) with B(2) and leaves them, then exchanges A with C(1), giving C,
  // B, A. B and A are equal, so they stay that way: the sort isn't stable, and a stable one would
  // give CAB and fail here.
  const std::vector<Item> ascending = sorted(abc, 2);
  EXPECT_EQ("CBA", names(ascending));  // equal keys swapped their order
  for (size_t i = 0; i < ascending.size(); ++i) EXPECT_EQ(static_cast<int>(i), ascending[i].position);
  EXPECT_EQ("ABC", names(sorted(abc, -2)));  // descending: A and B stay before C
  EXPECT_EQ("ABC", names(sorted(abc, 0)));   // key 0 never reorders
  // The keys already equal the indexes, so ascending order has nothing to exchange, while the
  // negative key reverses the whole list.
  const std::vector<Item> byPosition = {{"X", 0, 0}, {"Y", 1, 1}, {"Z", 2, 2}};
  EXPECT_EQ("XYZ", names(sorted(byPosition, 8)));  // position keys: nothing moves
  EXPECT_EQ("ZYX", names(sorted(byPosition, -8)));
}

TEST(CardSortTest, TheFilterKeepsTheElementsItemsInOrderOrAllForMinusOne) {
  // The breeds are 0, 1, 0 and 4. Breed 0 is a real value that picks A and C, which is why "all"
  // needs -1; breed 2 has no item and gives an empty list.
  const std::vector<Item> items = {{"A", 0, 0}, {"B", 1, 1}, {"C", 0, 2}, {"D", 4, 3}};
  auto breedOf = [](const Item& i) { return i.key; };
  EXPECT_EQ("AC", names(filterByBreed(items, 0, breedOf)));
  EXPECT_EQ("D", names(filterByBreed(items, 4, breedOf)));
  EXPECT_EQ("", names(filterByBreed(items, 2, breedOf)));
  EXPECT_EQ("ABCD", names(filterByBreed(items, -1, breedOf)));
}

// Points are measured from the grid's top left corner with y falling downwards, so the rows lie at
// negative y. A tap in a gap or outside the grid must give -1, not the nearest cell.
TEST(BagRulesTest, TheGridTakesTapsInsideItsFourColumnsOnly) {
  struct Case {
    float x, y;
    int count;
    int expected;
  };
  // Columns are 150 points apart and rows 250. (185, -350) lies in column 1 of row 1, so the index
  // is 1 x 4 + 1 = 5, which exists among 12 cells but not among 5. Without a column check, x = 635
  // would give column 4 and so index 4 in the first row, and truncating -20 / 150 would give
  // column 0.
  const Case cases[] = {
      {165, -100, 12, -1},  // 15 points into the second column: between cells
      {185, -100, 12, 1},   // the second column's cell
      {90, -100, 12, 0},   {540, -100, 12, 3},
      {635, -100, 12, -1},                       // right of the fourth column: not the next row's first cell
      {635, -350, 12, -1}, {-20, -100, 12, -1},  // left of the first column
      {185, -350, 12, 5},                        // second row
      {185, -260, 12, -1},                       // 10 points below the second row's top
      {185, -10, 12, -1},                        // 10 points below the first row's top
      {185, -185, 12, -1},                       // past the cell's bottom
      {185, -350, 5, -1},                        // no such cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_EQ(c.expected, BagRules::gridCellAt(c.x, c.y, c.count));
  }
}

// The first argument picks the price rule. Kind 1 gives 500 for a second argument of 0 or 1 and
// 1000 for 2, and the kinds just outside the range, -1 and 5, are worth 0 instead of falling back
// to the price of an ordinary card.
TEST(BagRulesTest, SellPricesFollowTheMaterialKind) {
  EXPECT_EQ(500, BagRules::sellPrice(1, 0, 2, 1));
  EXPECT_EQ(500, BagRules::sellPrice(1, 1, 2, 1));
  EXPECT_EQ(1000, BagRules::sellPrice(1, 2, 2, 1));
  EXPECT_EQ(1000, BagRules::sellPrice(3, 3, 2, 1));
  EXPECT_EQ(2200, BagRules::sellPrice(0, 2, 4, 10));  // 13 x 100 + 900
  EXPECT_EQ(25000, BagRules::sellPrice(4, 3, 2, 1));
  EXPECT_EQ(0, BagRules::sellPrice(5, 3, 2, 1));
  EXPECT_EQ(0, BagRules::sellPrice(-1, 3, 2, 1));
  EXPECT_EQ(3200,
            BagRules::sellPrice(1, 2, 2, 1) + BagRules::sellPrice(0, 2, 4, 10));  // the sell frame's sum
}

TEST(TeamRulesTest, TotalsPerElementTheBudgetAndTheRows) {
  // Attack is kept apart by element, so the two members of element 0 give 100 + 10 = 110. The
  // other figures run over the whole team: hit points 300 + 200 + 100 + 50, defense 50 + 30 + 20 +
  // 5 and cost 20 + 22 + 10 + 10.
  const std::vector<TeamRules::Member> team = {
      {0, 100, 300, 50, 20}, {1, 70, 200, 30, 22}, {2, 40, 100, 20, 10}, {0, 10, 50, 5, 10}};
  const TeamRules::Totals t = TeamRules::totals(team);
  EXPECT_EQ(110, t.waterAttack);
  EXPECT_EQ(70, t.fireAttack);
  EXPECT_EQ(40, t.woodAttack);
  EXPECT_EQ(650, t.hp);
  EXPECT_EQ(105, t.defense);
  EXPECT_EQ(62, t.cost);
  // The limit itself is still allowed: 60 of 60 passes, 62 doesn't.
  EXPECT_TRUE(TeamRules::costOverLimit(62, 60));
  EXPECT_FALSE(TeamRules::costOverLimit(60, 60));
  // The replaced card's cost is freed first: 60 - 55 + 10 = 15.
  EXPECT_EQ(15, TeamRules::replacementBudget(60, 55, 10));
  // The first step down is 215 points, but the eleven from row 1 to row 12 cover 2090, or 190 each
  // if even, so row 0 can't be placed by the same spacing.
  EXPECT_EQ(2320, TeamRules::rowY(0));
  EXPECT_EQ(2105, TeamRules::rowY(1));
  EXPECT_EQ(15, TeamRules::rowY(12));
}

TEST(CardBookRulesTest, OwnedCardsTakeTheirTemplatesPlacesInCodeOrder) {
  // The result has one entry per template, holding the index of the owned card or -1 for none.
  // Owned code 2 is at index 0 and code 5 at index 1, so they land in the second and fifth places.
  EXPECT_EQ((std::vector<int>{-1, 0, -1, -1, 1, -1}), CardBookRules::match({2, 5}, {1, 2, 3, 4, 5, 6}));
  EXPECT_EQ((std::vector<int>{-1, -1}), CardBookRules::match({}, {1, 2}));
  // A table out of code order shows an owned card as a back.
  EXPECT_EQ((std::vector<int>{-1, 0, -1}), CardBookRules::match({2, 5}, {5, 2, 6}));
}

TEST(CardBookRulesTest, TheBookTakesTapsInsideItsFiveColumnsAndPagesRound) {
  EXPECT_EQ(0, CardBookRules::bookCellAt(70, -180, 12));
  EXPECT_EQ(4, CardBookRules::bookCellAt(540, -180, 12));
  EXPECT_EQ(-1, CardBookRules::bookCellAt(605, -180, 12));  // right of the fifth column
  // Second row, second column: 1 x 5 + 1 = 6. With 6 cards the last index is 5, so the same point
  // gives -1.
  EXPECT_EQ(6, CardBookRules::bookCellAt(190, -360, 12));
  EXPECT_EQ(-1, CardBookRules::bookCellAt(190, -360, 6));
  EXPECT_EQ(-1, CardBookRules::bookCellAt(-10, -180, 12));

  EXPECT_EQ(1, CardBookRules::page(0, 1, 3));
  EXPECT_EQ(0, CardBookRules::page(2, 1, 3));  // past the last: the first
  EXPECT_EQ(2, CardBookRules::page(0, -1, 3));
  // With no pages there is nothing to wrap round to, so the answer is -1 and not page 0.
  EXPECT_EQ(-1, CardBookRules::page(0, 1, 0));
}

// --- the scrolling

TEST(ScrollTrackTest, HeightAndLimitFollowTheShownCount) {
  ScrollTrack grid(ScrollSettings::grid(false));
  struct Case {
    int count;
    float limit, height;
  };
  // Rows hold 4 cells and are 250 points high, and 500 points show at once. Nine cells need 3
  // rows, so the height is 750 and the limit 750 - 500 = 250; up to two rows the limit is 0 and
  // never negative.
  for (const Case& c :
       {Case{0, 0, 0}, Case{8, 0, 500}, Case{9, 250, 750}, Case{12, 250, 750}, Case{13, 500, 1000}}) {
    grid.setShownCount(c.count);
    EXPECT_EQ(c.limit, grid.scrollLimit()) << c.count;
    EXPECT_EQ(c.height, grid.contentHeight()) << c.count;
  }
  ScrollTrack book(ScrollSettings::book(false));
  book.setShownCount(12);
  // The book has 5 cards to a row of 180 points: 12 cards make 3 rows, 540 high, of which 360
  // show.
  EXPECT_EQ(540, book.contentHeight());
  EXPECT_EQ(180, book.scrollLimit());
}

TEST(ScrollTrackTest, TheWindowAttachesTheRowsNearTheOffsetOnBothLayouts) {
  struct Case {
    float offset;
    int normalFirst, normalLast, tallFirst, tallLast;
  };
  // The end of the window moves 4 cells for every 250 points: 17 at 0, 21 at 250, 33 at 1000. The
  // tall layout ends 8 cells later but starts at the same cell, and first is held at 0 near the
  // top and for negative offsets.
  const Case cases[] = {
      {0, 0, 17, 0, 25},    {250, 0, 21, 0, 29},  {1000, 7, 33, 7, 41},
      {-100, 0, 15, 0, 23}, {-176, 0, 14, 0, 22},
  };
  ScrollTrack normal(ScrollSettings::grid(false));
  ScrollTrack tall(ScrollSettings::grid(true));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    // The count passed to window is 1000, large enough that it doesn't cut off any of these
    // ranges.
    normal.setOffsets(c.offset, 0);
    tall.setOffsets(c.offset, 0);
    EXPECT_EQ(c.normalFirst, normal.window(1000).first);
    EXPECT_EQ(c.normalLast, normal.window(1000).last);
    EXPECT_EQ(c.tallFirst, tall.window(1000).first);
    EXPECT_EQ(c.tallLast, tall.window(1000).last);
  }
  normal.setOffsets(0, 0);
  EXPECT_EQ(9, normal.window(9).last);  // never past the shown cells
}

TEST(ScrollTrackTest, TheClaimedBandAndTheTapDistance) {
  // Both ends of the band belong to it, 100 and 700 on the normal grid. The tall grid reaches at
  // least 176 points further, and the book's band has ended by 651.
  ScrollTrack grid(ScrollSettings::grid(false));
  EXPECT_FALSE(grid.claims(99));
  EXPECT_TRUE(grid.claims(100));
  EXPECT_TRUE(grid.claims(700));
  EXPECT_FALSE(grid.claims(701));
  EXPECT_TRUE(ScrollTrack(ScrollSettings::grid(true)).claims(876));
  EXPECT_FALSE(ScrollTrack(ScrollSettings::book(false)).claims(651));

  grid.setShownCount(40);
  grid.began({300, 400});
  // Ten moves of 30 points carry the finger from 400 to 700. Only the distance between the start
  // and the release decides, not the path, so the release at 409 still counts as a tap.
  for (int i = 1; i <= 10; ++i) grid.moved({300, 400.0f + 30 * i}, {300, 400.0f + 30 * (i - 1)});
  EXPECT_TRUE(grid.ended({300, 409}));  // 9 points from the start after a long drag: a tap
  grid.began({300, 400});
  grid.moved({300, 500}, {300, 400});
  EXPECT_FALSE(grid.ended({300, 410}));  // 10 points: inertia
}

TEST(ScrollTrackTest, InertiaHalvesTheLastMoveEachFrameThenSnapsBack) {
  ScrollTrack grid(ScrollSettings::grid(false));
  grid.setShownCount(40);  // limit 2250
  grid.began({300, 200});
  // The current point comes first and the previous one second, so this is a move of +40, which the
  // offset follows one to one.
  grid.moved({300, 240}, {300, 200});
  EXPECT_EQ(40, grid.offset());
  EXPECT_FALSE(grid.ended({300, 240}));
  std::vector<float> steps;
  ScrollTrack::Inertia step;
  // The offset is recorded before the kind is tested, so the settling step of 1.25 is in the list
  // too. The first step repeats the full 40, and each later one is half the one before. Halves
  // like these are exact in a float, so the lists can be compared with ==.
  do {
    const float before = grid.offset();
    step = grid.inertiaStep();
    steps.push_back(grid.offset() - before);
  } while (step.kind == ScrollTrack::Inertia::Moved);
  EXPECT_EQ((std::vector<float>{40, 20, 10, 5, 2.5f, 1.25f}), steps);
  EXPECT_EQ(ScrollTrack::Inertia::Settled, step.kind);
  EXPECT_FALSE(grid.snapBack().placed);  // within the ends nothing moves
}

TEST(ScrollTrackTest, AFlingPastEitherEndRestsAtTheSnapBack) {
  ScrollTrack grid(ScrollSettings::grid(false));
  grid.setShownCount(12);  // limit 250, height 750
  grid.began({300, 200});
  grid.moved({300, 400}, {300, 200});  // 200
  // The finger may pull the content past the limit; only the inertia and the snap-back bring it to
  // rest.
  grid.moved({300, 520}, {300, 400});  // 320: past the limit
  grid.ended({300, 520});
  EXPECT_EQ(ScrollTrack::Inertia::Stopped, grid.inertiaStep().kind);  // at the end moving out: stops
  ScrollTrack::Snap top = grid.snapBack();                            // the drag's own move ends with it
  EXPECT_TRUE(top.placed);
  // The offset rests one point past the limit of 250, while the layer rests at 650 + 250 = 900,
  // where 650 is its place for offset 0.
  EXPECT_EQ(251, grid.offset());
  EXPECT_EQ(900, top.layerY);

  grid.setOffsets(100, 0);
  grid.began({300, 500});
  grid.moved({300, 300}, {300, 500});  // -200: past the bottom
  grid.moved({300, 250}, {300, 300});  // below 0 moving down: ignored
  EXPECT_EQ(-100, grid.offset());
  ScrollTrack::Snap bottom = grid.snapBack();
  EXPECT_TRUE(bottom.placed);
  EXPECT_EQ(0, grid.offset());
  EXPECT_EQ(650, bottom.layerY);

  // The tall layout keeps its arithmetic: the offset and the layer differ by 176 after a snap-back.
  ScrollTrack tall(ScrollSettings::grid(true));
  tall.setShownCount(12);
  // On this layout -20 is already past the lower end. The rest is at -176, which is why the window
  // test covers that offset, with the layer at 650 + 176 = 826.
  tall.setOffsets(-20, 0);
  ScrollTrack::Snap tallBottom = tall.snapBack();
  EXPECT_EQ(-176, tall.offset());
  EXPECT_EQ(826, tallBottom.layerY);
}

TEST(ScrollTrackTest, TheIndicatorStepsAgainstTheFingerAndRestsUnevenly) {
  ScrollTrack grid(ScrollSettings::grid(false));
  grid.setShownCount(12);  // limit 250
  // The indicator runs opposite to the content, so a positive move gives a negative step. When
  // everything fits there is no range to show, and the step is 0.
  EXPECT_EQ(-200, grid.indicatorStep(100));
  grid.setShownCount(8);  // limit 0
  EXPECT_EQ(0, grid.indicatorStep(100));
  EXPECT_EQ(600, grid.indicatorRest(650));  // above 641: back to 600, not 641
  EXPECT_EQ(139, grid.indicatorRest(100));
  EXPECT_EQ(400, grid.indicatorRest(400));
  ScrollTrack book(ScrollSettings::book(false));
  // Here the upper end returns to 641 itself, unlike the grid's 600; both share the lower end,
  // 139.
  EXPECT_EQ(641, book.indicatorRest(650));
  EXPECT_EQ(139, book.indicatorRest(120));
}

TEST(ScrollTrackTest, TheBookGlidesOnByNineTenths) {
  ScrollTrack book(ScrollSettings::book(false));
  book.setShownCount(60);  // limit 1800
  book.began({300, 200});
  book.moved({300, 210}, {300, 200});
  // The release is 30 points from the start, so it is no tap, but the glide still begins from the
  // last move of 10.
  book.ended({300, 230});
  int frames = 0;
  float last = 0;
  for (ScrollTrack::Inertia step = book.inertiaStep(); step.kind != ScrollTrack::Inertia::Stopped;
       step = book.inertiaStep()) {
    ++frames;
    last = step.delta;
    if (step.kind == ScrollTrack::Inertia::Settled) break;
  }
  // The first frame repeats the 10 and the 22nd moves 10 x 0.9^21 = 1.094; the next would be
  // 0.985. The glide covers about 90 points, so the limit of 1800 never cuts it short.
  EXPECT_EQ(22, frames);  // 10 x 0.9^n falls below 1 after 22 frames
  EXPECT_NEAR(1.094f, last, 1e-3);
}

}  // namespace
