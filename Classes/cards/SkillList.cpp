/*
 * Sets up the skill table, finds a row by its skill id, and switches the list between picking and
 * browsing.
 */
#include "cards/SkillList.h"

SkillList* SkillList::create() {
  auto* list = stage::autoreleased(new SkillList());
  list->makeTable(stage::Size(640, 485), stage::Point(0, 0), 1);
  return list;
}

SpSkillCell* SkillList::rowOf(int skillId) const {
  for (stage::Node* node : getRows())
    if (auto* row = dynamic_cast<SpSkillCell*>(node); row != nullptr && row->getSkillId() == skillId)
      return row;
  return nullptr;
}

void SkillList::setType(int type) {
  m_type = type;
  getTable()->setViewSize(stage::Size(640, type == kPick ? 510 : 740));
  // Reaches only rows already added, so add the rows before setting the type.
  for (stage::Node* node : getRows())
    if (auto* row = dynamic_cast<SpSkillCell*>(node)) row->setMenuShown(type == kPick);
}
