/*
 * Keeps only the cells that overlap the view in the container and recycles the others. reloadData
 * adds the cell heights up into tops_, and placing, hit testing and the choice of visible cells
 * all work from those sums. Scrolling and resizing lead to layOutCells, which pools the cells that
 * left the view and asks the data source for those that came in. Nothing is laid out before the
 * first reloadData. Distances in tops_ run down from the list's top, while container coordinates
 * run up from its bottom.
 */
#include "engine/TableView.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Touch.h"

namespace stage {

TableViewCell* TableViewCell::create() {
  return autoreleased(new TableViewCell());
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
  TableView* table = autoreleased(new TableView());
  table->setDataSource(dataSource);
  table->setViewSize(viewSize);
  table->setContainer(container != nullptr ? container : Layer::create());
  return table;
}

TableView::TableView() {
  setDirection(ScrollDirection::Vertical);
}

void TableView::setDelegate(TableViewDelegate* delegate) {
  tableDelegate_ = delegate;
  ScrollView::setDelegate(delegate);
}

// The minimum offset puts the list's top at the view's top, so an offset of -750 with a minimum of
// -800 means scrolled by 50.
float TableView::scrolledFromTop() const {
  return getContentOffset().y - minContainerOffset().y;
}

void TableView::scrollFromTop(float distance) {
  Point offset = getContentOffset();
  offset.y = minContainerOffset().y + distance;
  offset = clampToBounds(offset);
  if (offset == getContentOffset()) {
    // After a reload all cells are in the pool even if the offset stays the same, so the layout
    // must run here too.
    layOutCells();
  } else {
    setContentOffset(offset);  // lays the cells out through offsetChanged
  }
}

void TableView::reloadData() {
  if (layingOut_) {
    logAssertion("TableView::reloadData while the table asks its data source", __FUNCTION__, __LINE__);
    return;
  }
  RefPtr<TableView> self(this);
  // Read before the heights and the container change, because it is measured against the old
  // bounds.
  const float scrolled = loaded_ ? scrolledFromTop() : 0.0f;
  std::vector<RefPtr<TableViewCell>> shown(used_.begin(), used_.end());
  for (const RefPtr<TableViewCell>& cell : shown) poolCell(cell.get());

  // Holds one entry more than there are cells: heights 40, 60 and 50 give 0, 40, 100, 150.
  tops_.assign(1, 0.0f);
  const unsigned count = dataSource_ != nullptr ? dataSource_->tableCellCount(this) : 0;
  for (unsigned i = 0; i < count; ++i)
    tops_.push_back(tops_.back() + dataSource_->tableCellSize(this, i).height);
  if (Node* container = getContainer()) container->setContentSize(Size(getViewSize().width, totalHeight()));
  loaded_ = true;
  scrollFromTop(scrolled);
}

void TableView::setViewSize(const Size& size) {
  if (!loaded_) {
    ScrollView::setViewSize(size);
    return;
  }
  const float scrolled = scrolledFromTop();
  ScrollView::setViewSize(size);
  if (Node* container = getContainer()) container->setContentSize(Size(size.width, totalHeight()));
  scrollFromTop(scrolled);
}

void TableView::offsetChanged() {
  layOutCells();
  ScrollView::offsetChanged();
}

TableViewCell* TableView::dequeueCell() {
  TableViewCell* cell = free_.front();
  if (cell == nullptr) return nullptr;
  // Holds the cell while the pool drops its reference; the autorelease below balances this.
  cell->retain();
  free_.erase(0);
  cell->autorelease();
  return cell;
}

TableViewCell* TableView::cellShownAt(unsigned idx) const {
  for (TableViewCell* cell : used_)
    if (cell->getIdx() == idx) return cell;
  return nullptr;
}

std::vector<TableViewCell*> TableView::shownCells() const {
  return std::vector<TableViewCell*>(used_.begin(), used_.end());
}

unsigned TableView::indexAtContainerPoint(const Point& point) const {
  const float fromTop = totalHeight() - point.y;
  if (tops_.size() < 2 || fromTop < 0 || fromTop >= totalHeight()) return TableViewCell::kNoIndex;
  // The last top at or above the point.
  auto it = std::upper_bound(tops_.begin(), tops_.end(), fromTop);
  // With tops 0, 100, 200, 300 a distance of 100 finds 200 at position 2, hence cell 1: a shared
  // edge belongs to the lower cell.
  return static_cast<unsigned>(it - tops_.begin()) - 1;
}

void TableView::poolCell(TableViewCell* cell) {
  // Leaving used_ and the container may drop the last references before the pool takes its own.
  RefPtr<TableViewCell> keep(cell);
  used_.eraseObject(cell);
  cell->reset();
  if (Node* container = getContainer(); container != nullptr && cell->getParent() == container)
    container->removeChild(cell, true);
  if (!free_.contains(cell)) free_.pushBack(cell);
}

void TableView::layOutCells() {
  Node* container = getContainer();
  if (!loaded_ || container == nullptr || layingOut_) return;
  RefPtr<TableView> self(this);
  // Data source calls below may scroll the table; the flag stops a nested layout and makes
  // reloadData refuse, so tops_ stays fixed during the loops.
  layingOut_ = true;

  const unsigned count = static_cast<unsigned>(tops_.size() - 1);
  const float scale = container->getScaleY() != 0 ? container->getScaleY() : 1.0f;
  const float total = totalHeight();
  const Point offset = getContentOffset();
  // The part of the list in the view, as distances from the list's top.
  const float from = total - (getViewSize().height - offset.y) / scale;
  // For a total of 1000, a view height of 200, scale 1 and offset -750, the visible part runs from
  // 50 to 250.
  const float to = total + offset.y / scale;
  auto overlaps = [&](unsigned i) { return i < count && tops_[i + 1] > from && tops_[i] < to; };

  std::vector<RefPtr<TableViewCell>> shown(used_.begin(), used_.end());
  for (const RefPtr<TableViewCell>& cell : shown)
    if (!overlaps(cell->getIdx())) poolCell(cell.get());

  for (unsigned i = 0; i < count && dataSource_ != nullptr; ++i) {
    if (!overlaps(i) || cellShownAt(i) != nullptr) continue;
    RefPtr<TableViewCell> cell = dataSource_->tableCellAt(this, i);
    // A null cell leaves a gap, and the index is asked for again at the next layout.
    if (!cell) continue;
    free_.eraseObject(cell.get());
    used_.eraseObject(cell.get());  // a data source that hands out one cell twice moves it
    cell->setIdx(i);
    cell->setPosition(Point(0, total - tops_[i + 1]));
    if (cell->getParent() != container) {
      cell->removeFromParentAndCleanup(false);
      container->addChild(cell.get());
    }
    // Inserting before the first higher index keeps used_ sorted when the list is scrolled back
    // up.
    size_t at = 0;
    while (at < used_.size() && used_.at(at)->getIdx() < i) ++at;
    used_.insert(at, cell.get());
  }
  layingOut_ = false;
}

void TableView::tapped(Touch* touch) {
  Node* container = getContainer();
  if (container == nullptr || tableDelegate_ == nullptr) return;
  unsigned idx = indexAtContainerPoint(container->convertToNodeSpace(touch->getLocation()));
  if (TableViewCell* cell = cellShownAt(idx)) {
    // The delegate may reload the table, which would pool the cell during the call.
    RefPtr<TableViewCell> keep(cell);
    tableDelegate_->tableCellTouched(this, cell);
  }
}

}  // namespace stage
