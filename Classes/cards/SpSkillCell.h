#pragma once
// One owned SP skill of the SP-skill screen's list ("spSkillNode.ccbi", loader "spSkillNode"): the
// skill's picture and its menu (tag 3) with the put-on item (tag 4, "spButtonEquip"), disabled while
// the skill sits in a slot. The row is named "spSkill<skill id>".

#include "core/GameScreen.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

class SpSkillCell : public GameScreen {
 public:
  static constexpr int kMenuTag = 3;
  static constexpr int kEquipItemTag = 4;
  static constexpr int kMenuPriority = 10;

  static SpSkillCell* create() { return createScreen(new SpSkillCell()); }
  const char* kind() const override { return "SpSkillCell"; }

  // The skill (its picture; none for a skill the SP table lacks) and whether it sits in a slot.
  void initData(int skillId, bool inUse);
  // The put-on item enabled (the skill is free) or not.
  void setEquipEnabled(bool enabled);
  bool isEquipEnabled() const;
  // The menu shown (the list picks for a slot) or hidden (it is browsed).
  void setMenuShown(bool shown);

  int getSkillId() const { return m_skillId; }
  bool isInUse() const { return m_inUse; }

  void putOnClick(stage::Ref* sender);  // "spButtonEquip"

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  SpSkillCell() = default;
  stage::MenuItem* equipItem() const;

  int m_skillId = -1;
  bool m_inUse = false;
  stage::RefPtr<stage::Sprite> m_spSkillImage;
};

using CardSpSkillViewLoader = ScreenLoader<SpSkillCell>;

class CreateSpSkillItem {
 public:
  // An owned-skill row read from its file, or null.
  static SpSkillCell* createSpSkillItem();
};
