#pragma once
// The card book's rules, without the engine: which templates show as owned cards, the hit test of its
// grid and the paging of its detail panel.

#include <vector>

class CardBookRules {
 public:
  // Matches the owned cards against every template of the card table: owned holds the owned cards'
  // codes in ascending order, templates the templates' codes in the table's order (which lists them
  // in ascending code order). For each template, the index into owned of the card it shows, or -1
  // for a card back. Walking both lists once: a template whose code is the next owned code takes
  // that card; with the table out of code order an owned card may come out as a back.
  static std::vector<int> match(const std::vector<int>& owned, const std::vector<int>& templates);

  // The index of the shown cell under (x, y) in the grid layer's coordinates, or -1. Rows are 180
  // points high (counted from 100 points below the layer's origin) and hold five columns of 120
  // points; only the five columns count.
  static int bookCellAt(float x, float y, int shownCount);

  // The detail index after a step of -1 or +1 through count owned cards, wrapping at both ends; -1
  // when there are none.
  static int page(int index, int step, int count);
};
