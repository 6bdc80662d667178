/*
 * Shows one slot's number, skill image and the menu that fits its state, empty or filled. Taps are
 * passed to the SpEquip screen, found as GameManager's current view, which later calls showSkill
 * or clearSkill with the outcome.
 */
#include "cards/SpEquipCell.h"

#include "cards/SpEquip.h"
#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/Menu.h"

namespace {

// Null while another screen is the current view; the click handlers then do nothing.
SpEquip* spScreen() {
  return dynamic_cast<SpEquip*>(GameManager::getInstance()->getCurrentView());
}

}  // namespace

bool SpEquipCell::init() {
  GH_BIND_MEMBER("spNumber", m_spNumber);
  GH_BIND_MEMBER("spImage", m_spImage);
  bindMenuHandler("buttonEquip", STAGE_SEL_NOTIFY(SpEquipCell::PutOnClick));
  bindMenuHandler("buttonReplace", STAGE_SEL_NOTIFY(SpEquipCell::changeClick));
  bindMenuHandler("buttonReload", STAGE_SEL_NOTIFY(SpEquipCell::dischargeClick));
  // The row must not take the screen's place as current view, or spScreen would no longer find it.
  setBecomesCurrentView(false);
  setShared(true);
  return true;
}

void SpEquipCell::onStageEntered() {
  for (int tag : {kEmptyMenuTag, kFilledMenuTag})
    if (auto* menu = dynamic_cast<stage::Menu*>(getChildByTag(tag))) menu->setTouchPriority(kMenuPriority);
}

void SpEquipCell::initData(int skillId, int index) {
  m_slotIndex = index;
  setName("spSlot" + std::to_string(index));
  // Slots count from 0 but are shown from 1: index 0 reads "1".
  if (m_spNumber) m_spNumber->setString(std::to_string(index + 1));
  if (skillId == -1) {
    clearSkill();
    return;
  }
  showSkill(skillId);
  showMenus();
}

// Leaves the menus alone, so a lifted row can change its skill while they stay hidden. An id
// missing from the table is still kept, only without an image.
void SpEquipCell::showSkill(int skillId) {
  m_skillId = skillId;
  const SpSkill* skill = GameManager::getInstance()->m_spSkillTable.get(skillId);
  if (!m_spImage) return;
  m_spImage->setVisible(skill != nullptr);
  if (skill != nullptr) m_spImage->setDisplayFrameName(skill->image);
}

void SpEquipCell::clearSkill() {
  m_skillId = -1;
  setShown(m_spImage, false);
  showMenus();
}

void SpEquipCell::hideMenus() {
  for (int tag : {kEmptyMenuTag, kFilledMenuTag})
    if (stage::Node* menu = getChildByTag(tag)) menu->setVisible(false);
}

// Exactly one menu suits the state, decided by m_skillId, so set the id before calling this.
void SpEquipCell::showMenus() {
  if (stage::Node* empty = getChildByTag(kEmptyMenuTag)) empty->setVisible(m_skillId == -1);
  if (stage::Node* filled = getChildByTag(kFilledMenuTag)) filled->setVisible(m_skillId != -1);
}

void SpEquipCell::PutOnClick(stage::Ref*) {
  if (SpEquip* screen = spScreen()) screen->putOnSlot(this, false);
}

void SpEquipCell::changeClick(stage::Ref*) {
  if (SpEquip* screen = spScreen()) screen->putOnSlot(this, true);
}

void SpEquipCell::dischargeClick(stage::Ref*) {
  if (SpEquip* screen = spScreen()) screen->takeOffSlot(this);
}

SpEquipCell* CreateSpEquipItem::createSpEquipItem() {
  return dynamic_cast<SpEquipCell*>(
      ClassFactory::produceViewNode("spequipNode.ccbi", "spequipNode", CardSpEquipViewLoader::loader()));
}
