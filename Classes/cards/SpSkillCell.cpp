/*
 * Shows one owned SP skill as a list row and passes a tap on its put-on item to the SP screen. The
 * row is built from its scene file, then initData gives it the skill and whether it is in use.
 * From then on setEquipEnabled keeps the in-use flag and the menu item opposite to each other.
 */
#include "cards/SpSkillCell.h"

#include "cards/SpEquip.h"
#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/Menu.h"

bool SpSkillCell::init() {
  GH_BIND_MEMBER("spSkillImage", m_spSkillImage);
  bindMenuHandler("spButtonEquip", STAGE_SEL_NOTIFY(SpSkillCell::putOnClick));
  // The row must not take the current view's place, since putOnClick looks there for the SpEquip
  // screen.
  setBecomesCurrentView(false);
  setShared(true);
  return true;
}

void SpSkillCell::onStageEntered() {
  if (auto* menu = dynamic_cast<stage::Menu*>(getChildByTag(kMenuTag))) menu->setTouchPriority(kMenuPriority);
}

void SpSkillCell::initData(int skillId, bool inUse) {
  m_skillId = skillId;
  m_inUse = inUse;
  setName("spSkill" + std::to_string(skillId));
  const SpSkill* skill = GameManager::getInstance()->m_spSkillTable.get(skillId);
  if (m_spSkillImage) {
    m_spSkillImage->setVisible(skill != nullptr);
    if (skill != nullptr) m_spSkillImage->setDisplayFrameName(skill->image);
  }
  setEquipEnabled(!inUse);
}

stage::MenuItem* SpSkillCell::equipItem() const {
  stage::Node* menu = getChildByTag(kMenuTag);
  return menu != nullptr ? dynamic_cast<stage::MenuItem*>(menu->getChildByTag(kEquipItemTag)) : nullptr;
}

void SpSkillCell::setEquipEnabled(bool enabled) {
  // The flag is written even when the scene file gave no menu item, so isInUse stays right without
  // one.
  m_inUse = !enabled;
  if (stage::MenuItem* item = equipItem()) item->setEnabled(enabled);
}

bool SpSkillCell::isEquipEnabled() const {
  stage::MenuItem* item = equipItem();
  return item != nullptr && item->isEnabled();
}

void SpSkillCell::setMenuShown(bool shown) {
  if (stage::Node* menu = getChildByTag(kMenuTag)) menu->setVisible(shown);
}

void SpSkillCell::putOnClick(stage::Ref*) {
  // With another screen current the cast gives null and the tap does nothing.
  if (auto* screen = dynamic_cast<SpEquip*>(GameManager::getInstance()->getCurrentView()))
    screen->chooseSkill(this);
}

SpSkillCell* CreateSpSkillItem::createSpSkillItem() {
  return dynamic_cast<SpSkillCell*>(
      ClassFactory::produceViewNode("spSkillNode.ccbi", "spSkillNode", CardSpSkillViewLoader::loader()));
}
