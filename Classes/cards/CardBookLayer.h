#pragma once
// The card book's grid: every template of the card table in table order, five a row, owned ones as
// cards and the others as card backs, dragged vertically with inertia (ScrollTrack); a tap on an
// owned card opens the book's detail panel.
//
// Lists: the full list in template order, the shown list of the current tab, the owned list sorted by
// code and the owned cards of each element (water, fire, wood) in owned-list order.

#include <vector>

#include "cards/CardBookCell.h"
#include "cards/CardBookElement.h"
#include "cards/ScrollingCardLayer.h"

class CardBook;

class CardBookLayer : public ScrollingCardLayer {
 public:
  using Cells = std::vector<stage::RefPtr<CardBookCell>>;

  static CardBookLayer* create(CardBook* book);
  const char* kind() const override { return "CardBookLayer"; }

  // The cells of the reply's entries matched against the card table. Entries whose template the
  // table lacks, and entries of a code already owned, are left out (a log line each).
  void initCards(const std::vector<stage::RefPtr<CardBookElement>>& elements);
  void addCards() override;
  void initLayerHeight();
  // The shown list of the tab: all (-1) or the cells of the element; the layer's own tab follows
  // for -1 to 2 (4 leaves it).
  void showTab(int tab);
  // Back at the home position: layout offset 0, scroll offset -heightOffset.
  void resetPlace();
  // The owned list of a tab (-1 all, 0 water, 1 fire, 2 wood); null for any other tab.
  const Cells* ownedListOf(int tab) const;

  int getCurrentTab() const { return m_currentTab; }
  int getDetailIndex() const { return m_detailIndex; }
  void setDetailIndex(int index) { m_detailIndex = index; }
  const Cells& fullCells() const { return m_fullList; }
  const Cells& shownCells() const { return m_shownList; }
  const Cells& ownedCells() const { return m_ownedList; }

  bool onTouchBegan(stage::Touch* touch) override;
  void onExit() override;

 private:
  explicit CardBookLayer(CardBook* book);
  void moveIndicator(float step) override;
  // A tap on an owned card opens the detail panel at its place in the tab's owned list.
  void tapped(const stage::Point& local) override;

  CardBook* m_book;  // the book that holds the layer (not retained)
  float m_heightOffset;
  Cells m_fullList;
  Cells m_shownList;
  Cells m_ownedList;
  Cells m_waterList;
  Cells m_fireList;
  Cells m_woodList;
  int m_currentTab = -1;
  int m_detailIndex = 0;
};
