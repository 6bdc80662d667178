#pragma once
// A list of rows on a table view (the friend-room list, the event achievements of the results, the
// missions, the gift bag, the rankings, the exchange shop, the friend lists): the layer keeps every
// row up front, in order, and the cell for index i holds row i, also when the table hands back a cell
// that showed another row (the row is first taken out of the cell that held it). Rows keep what they
// show while they move between cells. When the layer leaves the stage it empties itself and lets go
// of its rows.

#include "engine/Layer.h"
#include "engine/RefContainers.h"
#include "engine/TableView.h"

class RowTable : public stage::Layer, public stage::TableViewDataSource, public stage::TableViewDelegate {
 public:
  static constexpr int kTableTag = 1;

  // Appends a row (shown with the next reload).
  void addRow(stage::Node* row);
  // The row loses its children and leaves its cell and the list (shown with the next reload); a row
  // the list does not hold changes nothing.
  void removeRow(stage::Node* row);
  // Every row loses its children and leaves the list, the table reloading after each.
  void removeAllRows();
  // Reloads the table.
  void reload();

  const stage::RefVector<stage::Node>& getRows() const { return m_rows; }
  stage::TableView* getTable() const { return m_table.get(); }

  stage::Size tableCellSize(stage::TableView* table, unsigned idx) override;
  stage::TableViewCell* tableCellAt(stage::TableView* table, unsigned idx) override;
  unsigned tableCellCount(stage::TableView* table) override;
  void onExit() override;

 protected:
  // Cells of that size; a row goes into its cell at the place, at depth rowZ.
  RowTable(const stage::Size& cellSize, const stage::Point& rowPlace, int rowZ)
      : m_cellSize(cellSize), m_rowPlace(rowPlace), m_rowZ(rowZ) {}
  // The table view (vertical, filled from the top) of that size at the place, with tag 1; the layer
  // takes touch priority 1.
  void makeTable(const stage::Size& viewSize, const stage::Point& place, int z);

 private:
  stage::Size m_cellSize;
  stage::Point m_rowPlace;
  int m_rowZ;
  stage::RefPtr<stage::TableView> m_table;
  stage::RefVector<stage::Node> m_rows;
};
