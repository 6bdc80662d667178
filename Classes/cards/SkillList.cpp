#include "cards/SkillList.h"

namespace {

const stage::Size kCellSize(640, 220);
const stage::Point kRowPlace(320, 100);
constexpr float kPickHeight = 510;
constexpr float kBrowseHeight = 740;

}  // namespace

SkillList* SkillList::create() {
  auto* list = stage::autoreleased(new SkillList());
  list->init();
  return list;
}

bool SkillList::init() {
  m_table = stage::TableView::create(this, stage::Size(640, 485));
  m_table->setDirection(stage::ScrollDirection::Vertical);
  m_table->setDelegate(this);
  m_table->setPosition(0, 0);
  addChild(m_table.get(), 1, kTableTag);
  setTouchPriority(1);
  return true;
}

SpSkillCell* SkillList::rowOf(int skillId) const {
  for (SpSkillCell* row : m_rows)
    if (row->getSkillId() == skillId) return row;
  return nullptr;
}

void SkillList::setType(int type) {
  m_type = type;
  m_table->setViewSize(stage::Size(640, type == kPick ? kPickHeight : kBrowseHeight));
  for (SpSkillCell* row : m_rows) row->setMenuShown(type == kPick);
}

void SkillList::reload() {
  m_table->reloadData();
}

stage::Size SkillList::tableCellSize(stage::TableView*, unsigned) {
  return kCellSize;
}

stage::TableViewCell* SkillList::tableCellAt(stage::TableView* table, unsigned idx) {
  stage::TableViewCell* cell = table->dequeueCell();
  if (cell == nullptr) cell = stage::TableViewCell::create();
  cell->removeAllChildrenWithCleanup(false);  // the row it showed before goes to its own cell
  SpSkillCell* row = m_rows.at(idx);
  if (row == nullptr) return cell;
  if (row->getParent() != nullptr) row->removeFromParentAndCleanup(false);
  row->setPosition(kRowPlace);
  cell->addChild(row, 0, static_cast<int>(idx));
  return cell;
}

unsigned SkillList::tableCellCount(stage::TableView*) {
  return static_cast<unsigned>(m_rows.size());
}

void SkillList::onExit() {
  stage::Layer::onExit();
  for (SpSkillCell* row : m_rows) row->removeFromParent();
  m_rows.clear();
  m_table->reloadData();
}
