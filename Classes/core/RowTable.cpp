/*
 * Feeds a table view from m_rows, the one list that decides both the cell count and what each cell
 * shows. Changes to the list reach the screen only through reload(), which makes the table ask for
 * its count and cells again. makeTable() must run first, as reload() does nothing without a table.
 */
#include "core/RowTable.h"

void RowTable::makeTable(const stage::Size& viewSize, const stage::Point& place, int z) {
  m_table = stage::TableView::create(this, viewSize);
  m_table->setDirection(stage::ScrollDirection::Vertical);
  m_table->setDelegate(this);
  m_table->setPosition(place);
  addChild(m_table.get(), z, kTableTag);
  setTouchPriority(1);
}

void RowTable::addRow(stage::Node* row) {
  m_rows.pushBack(row);
}

void RowTable::removeRow(stage::Node* row) {
  if (row == nullptr || !m_rows.contains(row)) return;
  // The list may hold the last reference, so this one keeps the row alive until the function ends.
  stage::RefPtr<stage::Node> keep(row);
  row->removeAllChildren();
  row->removeFromParent();
  m_rows.eraseObject(row);
}

void RowTable::removeAllRows() {
  while (!m_rows.empty()) {
    removeRow(m_rows.at(0));
    reload();
  }
}

void RowTable::reload() {
  if (m_table) m_table->reloadData();
}

stage::Size RowTable::tableCellSize(stage::TableView*, unsigned) {
  return m_cellSize;
}

stage::TableViewCell* RowTable::tableCellAt(stage::TableView* table, unsigned idx) {
  stage::TableViewCell* cell = table->dequeueCell();
  if (cell == nullptr) cell = stage::TableViewCell::create();
  cell->removeAllChildrenWithCleanup(false);  // the row it showed before goes to its own cell
  stage::Node* row = m_rows.at(idx);
  if (row == nullptr) return cell;
  // A node has one parent at a time, so the row leaves its old cell before addChild.
  if (row->getParent() != nullptr) row->removeFromParentAndCleanup(false);
  row->setPosition(m_rowPlace);
  cell->addChild(row, m_rowZ, static_cast<int>(idx));
  return cell;
}

unsigned RowTable::tableCellCount(stage::TableView*) {
  return static_cast<unsigned>(m_rows.size());
}

void RowTable::onExit() {
  stage::Layer::onExit();
  // A layer that comes back on stage starts empty and needs its rows added again.
  removeAllRows();
}
