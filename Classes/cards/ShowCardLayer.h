#pragma once
// The bag grid: four columns of ShowCardCells, one per card of GameManager's bag card list, filtered
// by element, sorted by a key, dragged vertically with inertia (ScrollTrack), tapped to open a card
// or to pick it with a numbered badge. Only the rows near the visible window are attached.
//
// The grid lives in the shared bag view (its parent, which shows the selection state and the scroll
// indicator) and is kept in step with the bag by GameManager through CardGridLink. The full list
// holds every cell in bag-list order (later cards appended), the shown list the cells that pass the
// element filter, in display order.

#include <vector>

#include "cards/ScrollingCardLayer.h"
#include "cards/ShowCardCell.h"
#include "core/ScreenLinks.h"

class GameManager;

class ShowCardLayer : public ScrollingCardLayer, public CardGridLink {
 public:
  using Cells = std::vector<stage::RefPtr<ShowCardCell>>;

  static ShowCardLayer* create();
  const char* kind() const override { return "ShowCardLayer"; }

  // Every cell made anew from the bag card list; the darkened-cell list then holds the new cells of
  // the cards it held (a card without a new cell leaves it).
  void initfresh();
  // --- CardGridLink
  void createCell() override;
  void removeCell(stage::Node* cell) override;

  // The layout (addCards): the cells of the window attached, placed and shaded for the bag mode.
  void refresh() { addCards(); }
  void addCards() override;
  void sortCard(int key);
  void setCardBreed(int breed);
  void initLayerHeight();
  // Sign 0 shows (flag) or hides each selected card's badge; sign 2 removes every selected card's
  // badge and empties the selection list; other signs nothing.
  void setSign(int sign, bool flag);
  // Every picked card loses its badge and its price tag, and the selection is emptied.
  void clearSelection();
  // Badges numbered from 1 for the selection list, in list order (scale 2.0).
  void cardAddNumber();
  void setCost(int budget) { m_budget = budget; }
  int getCost() const { return m_budget; }
  // Darkens every shown cell whose card is outside the team and costs more than the budget.
  void compareCost();
  // Every shown cell made normal.
  void initCard();
  // The bag view's select state (its sell or confirm button).
  void setButtonUse(bool on);
  void setTappedIndex(int index) { m_tappedIndex = index; }

  // Back at the home position with both offsets 0 (the bag view's initPlace).
  void resetPlace();

  void onEnter() override;
  void onExit() override;

  const Cells& fullCells() const { return m_fullList; }
  const Cells& shownCells() const { return m_shownList; }
  float getHeightOffset() const { return m_heightOffset; }

 private:
  ShowCardLayer();
  ShowCardCell* newCell(int index);
  void moveIndicator(float step) override;
  // A tap on a cell: the cell's setSelect.
  void tapped(const stage::Point& local) override;
  void shadeForMode(ShowCardCell* cell, int mode);
  void shuffleBaseCells();

  GameManager* m_gameManager;
  float m_heightOffset;
  Cells m_fullList;
  Cells m_shownList;
  int m_budget = 0;
  int m_tappedIndex = -1;
  int m_firstLaidOut = 0;
};
