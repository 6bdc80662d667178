#pragma once
// The SP-skill screen ("spequip.ccbi", loader "spequip"): one row per SP slot of GameManager (on a
// vertical scroll view), and the player's owned skills (SkillList in `spLayer`), asked for when the
// screen comes on stage. "spView" browses the list; a slot's "buttonEquip" or "buttonReplace" lifts
// the slot and shows the list to pick a skill for it, "buttonReload" takes the skill off; each change
// is sent as manageSpSkill_req and shown as the reply names it. Leaving the stage, the screen writes
// the slots back into GameManager (a skill the SP table lacks as an empty slot), where the battle's
// SP menu reads them.
//
// Without an owned list (its request failed) "spView", "buttonEquip" and "buttonReplace" do nothing.

#include <vector>

#include "cards/SkillList.h"
#include "cards/SpEquipCell.h"
#include "core/GameScreen.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/ScrollView.h"

namespace GH {
class getOwnSpSkill_res;
class manageSpSkill_res;
}  // namespace GH

class SpEquip : public GameScreen, public stage::ScrollViewDelegate {
 public:
  static constexpr int kBrowseMode = 0;
  static constexpr int kPickMode = 1;
  static constexpr const char* kTimeline = "Default Timeline";

  static SpEquip* create() { return createScreen(new SpEquip()); }
  const char* kind() const override { return "SpEquip"; }

  // The slot chosen for putting a skill on.
  int getSelectIndex() const { return m_selectedSlot; }

  // --- what the rows call
  void putOnSlot(SpEquipCell* row, bool replacing);  // "buttonEquip", "buttonReplace"
  void takeOffSlot(SpEquipCell* row);                // "buttonReload"
  void chooseSkill(SpSkillCell* row);                // "spButtonEquip"

  void spViewClick(stage::Ref* sender);  // "spView": browse the owned skills
  void cancelClick(stage::Ref* sender);  // "buttonReturn"
  void getOwnSpSkill(const GH::getOwnSpSkill_res& reply);
  void manageSpSkill(const GH::manageSpSkill_res& reply);

  void onScrollViewScrolled(stage::ScrollView*) override {}
  void onScrollViewZoomed(stage::ScrollView*) override {}
  void update(float dt) override;
  void onExit() override;

  // --- state, for tests
  const std::vector<stage::RefPtr<SpEquipCell>>& getSlotRows() const { return m_slotRows; }
  SkillList* getSkillList() const { return m_skillList.get(); }
  stage::ScrollView* getSlotView() const { return m_slotView.get(); }
  stage::Layer* getContainer() const { return m_container.get(); }
  int getListMode() const { return m_listMode; }
  bool isReplacing() const { return m_replacing; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  SpEquip() = default;
  void showList(int mode);
  void returnToSlots(bool withSound);
  void writeBackSlots();

  std::vector<stage::RefPtr<SpEquipCell>> m_slotRows;
  stage::RefPtr<SkillList> m_skillList;
  stage::RefPtr<stage::ScrollView> m_slotView;
  stage::RefPtr<stage::Layer> m_container;
  int m_selectedSlot = -1;
  int m_listMode = kPickMode;
  bool m_replacing = false;
  float m_heightOffset = 0;

  stage::RefPtr<stage::MenuItem> m_spView;
  stage::RefPtr<stage::Layer> m_spLayer;
};

using SpEquipViewLoader = ScreenLoader<SpEquip>;

// The SP-skill scene: the player frame (10) and the screen, which keeps its file's timelines.
class GoToSpEquipScene : public SceneFactory {
 public:
  void gotoSpEquipScene();
};
