#pragma once
// The SP-skill screen's list of owned skills: a table (RowTable) of 640 x 220 cells, one SpSkillCell
// per owned skill in reply order, each at (320, 100) in its cell. Type 1 (picking a skill for a slot)
// shows 640 x 510 with the rows' menus, type 0 (browsing) 640 x 740 without them. Leaving the stage,
// the list empties itself.

#include "cards/SpSkillCell.h"
#include "core/RowTable.h"

class SkillList : public RowTable {
 public:
  static constexpr int kPick = 1;
  static constexpr int kBrowse = 0;

  static SkillList* create();
  const char* kind() const override { return "SkillList"; }

  void addRow(SpSkillCell* row) { RowTable::addRow(row); }
  // The row of the skill, or null.
  SpSkillCell* rowOf(int skillId) const;
  void setType(int type);
  int getType() const { return m_type; }

 private:
  SkillList() : RowTable(stage::Size(640, 220), stage::Point(320, 100), 0) {}

  int m_type = kPick;
};
