#pragma once
// The SP-skill screen's list of owned skills: a vertical table (tag 1) of 640 x 220 cells, one
// SpSkillCell per owned skill in reply order, every row made up front; the cell for index i holds row
// i (taken out of the cell that held it before), also when the table hands back a cell for reuse.
// Type 1 (picking a skill for a slot) shows 640 x 510 with the rows' menus, type 0 (browsing)
// 640 x 740 without them. Leaving the stage, the list empties itself.

#include "cards/SpSkillCell.h"
#include "engine/Layer.h"
#include "engine/RefContainers.h"
#include "engine/TableView.h"

class SkillList : public stage::Layer, public stage::TableViewDataSource, public stage::TableViewDelegate {
 public:
  static constexpr int kTableTag = 1;
  static constexpr int kPick = 1;
  static constexpr int kBrowse = 0;

  static SkillList* create();
  const char* kind() const override { return "SkillList"; }

  void addRow(SpSkillCell* row) { m_rows.pushBack(row); }
  // The row of the skill, or null.
  SpSkillCell* rowOf(int skillId) const;
  const stage::RefVector<SpSkillCell>& getRows() const { return m_rows; }
  void setType(int type);
  int getType() const { return m_type; }
  void reload();
  stage::TableView* getTable() const { return m_table.get(); }

  stage::Size tableCellSize(stage::TableView* table, unsigned idx) override;
  stage::TableViewCell* tableCellAt(stage::TableView* table, unsigned idx) override;
  unsigned tableCellCount(stage::TableView* table) override;
  void onExit() override;

 private:
  SkillList() = default;
  bool init();

  stage::RefPtr<stage::TableView> m_table;
  stage::RefVector<SpSkillCell> m_rows;
  int m_type = kPick;
};
