#pragma once
// A vertical list on a scroll view, filled from the top: cell 0 at the top of the container, each
// next cell below the one before. The data source tells how many cells there are, how large each is
// and makes (or reuses) the cell for an index; only the cells that overlap the view are in the
// container, and a cell that leaves the view goes to a pool from which dequeueCell() hands it out
// again.
//
// Rules:
//  - reloadData() asks the data source anew: every shown cell goes to the pool (taken out of the
//    container with clean-up; its children stay), the container becomes as high as the cells together
//    and as wide as the view, and the cells that overlap the view are asked for. The first reload
//    shows the top of the list; a later one keeps how far the list was scrolled from its top, within
//    the new bounds.
//  - A change of the view size keeps the list's top where it was (how far it was scrolled from the
//    top) and shows the cells that now overlap the view.
//  - The cell returned for an index is put at its place (its position is its bottom-left corner in the
//    container) and given the index; a cell that is already in the container stays there.
//  - A tap (a touch that does not drag, see ScrollView) on a shown cell tells the delegate which cell
//    was touched.
//  - Like the scroll view, the table claims touches inside its view without swallowing them.
// The data source and the delegate are not retained.

#include <limits>
#include <vector>

#include "engine/RefContainers.h"
#include "engine/ScrollView.h"

namespace stage {

class TableViewCell : public Node {
 public:
  static constexpr unsigned kNoIndex = std::numeric_limits<unsigned>::max();
  static TableViewCell* create();
  const char* kind() const override { return "TableViewCell"; }

  // The index the cell shows; kNoIndex while it is in the pool.
  unsigned getIdx() const { return idx_; }
  void setIdx(unsigned idx) { idx_ = idx; }
  void reset() { idx_ = kNoIndex; }

 private:
  unsigned idx_ = kNoIndex;
};

class TableView;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual Size tableCellSize(TableView* table, unsigned idx) = 0;
  // The cell for the index: a new one, or one taken back with table->dequeueCell().
  virtual TableViewCell* tableCellAt(TableView* table, unsigned idx) = 0;
  virtual unsigned tableCellCount(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
 public:
  virtual void tableCellTouched(TableView* /*table*/, TableViewCell* /*cell*/) {}
};

class TableView : public ScrollView {
 public:
  static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);
  const char* kind() const override { return "TableView"; }

  TableViewDataSource* getDataSource() const { return dataSource_; }
  void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
  TableViewDelegate* getTableDelegate() const { return tableDelegate_; }
  // The delegate hears the scroll view's events and the touched cells.
  void setDelegate(TableViewDelegate* delegate);

  void reloadData();
  // A cell from the pool (autoreleased: keep it by returning it or adding it somewhere), or null.
  TableViewCell* dequeueCell();
  // The shown cell of that index, or null.
  TableViewCell* cellShownAt(unsigned idx) const;
  // The shown cells, by index.
  std::vector<TableViewCell*> shownCells() const;
  size_t pooledCellCount() const { return free_.size(); }
  // The index of the cell at a point of the container's space (kNoIndex outside the cells).
  unsigned indexAtContainerPoint(const Point& point) const;

  void setViewSize(const Size& size) override;

 protected:
  TableView();
  void offsetChanged() override;
  void tapped(Touch* touch) override;

 private:
  void layOutCells();
  void poolCell(TableViewCell* cell);
  float totalHeight() const { return tops_.empty() ? 0.0f : tops_.back(); }
  // How far the list is scrolled from its top (0: its top at the view's top).
  float scrolledFromTop() const;
  void scrollFromTop(float distance);

  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* tableDelegate_ = nullptr;
  std::vector<float> tops_;  // tops_[i]: distance of cell i's top from the list's top; last: total height
  RefVector<TableViewCell> used_;  // shown cells, by index
  RefVector<TableViewCell> free_;
  bool loaded_ = false;
  bool layingOut_ = false;
};

}  // namespace stage
