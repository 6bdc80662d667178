#pragma once
// One SP slot of the SP-skill screen ("spequipNode.ccbi", loader "spequipNode"): the slot's number,
// the skill's picture, and two menus: tag 1 for an empty slot ("buttonEquip"), tag 2 for a filled one
// ("buttonReload" takes the skill off, "buttonReplace" puts another on). Its buttons go to the screen
// (SpEquip, GameManager's current view). The row is named "spSlot<slot index>".
//
// The screen moves rows in and out of their container, so a row keeps its children and bound nodes
// when it leaves the stage (until it is let go of).

#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"

class SpEquipCell : public GameScreen {
 public:
  static constexpr int kEmptyMenuTag = 1;
  static constexpr int kFilledMenuTag = 2;
  static constexpr int kMenuPriority = 10;

  static SpEquipCell* create() { return createScreen(new SpEquipCell()); }
  const char* kind() const override { return "SpEquipCell"; }

  // The slot's number (index + 1) and what it holds: -1 an empty slot, else the skill (its picture;
  // none for a skill the SP table lacks).
  void initData(int skillId, int index);
  // The slot holds the skill now (its picture; the menus are not changed).
  void showSkill(int skillId);
  // The slot is empty now: no picture, the empty slot's menu.
  void clearSkill();
  // Both menus hidden, or the menu of the row's state shown again.
  void hideMenus();
  void showMenus();

  int getSkillId() const { return m_skillId; }
  int getSlotIndex() const { return m_slotIndex; }
  void rememberPosition() { m_remembered = getPosition(); }
  const stage::Point& getRememberedPosition() const { return m_remembered; }
  stage::Sprite* getSpImage() const { return m_spImage.get(); }

  void PutOnClick(stage::Ref* sender);      // "buttonEquip"
  void changeClick(stage::Ref* sender);     // "buttonReplace"
  void dischargeClick(stage::Ref* sender);  // "buttonReload"

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  SpEquipCell() = default;

  int m_skillId = -1;
  int m_slotIndex = -1;
  stage::Point m_remembered;

  stage::RefPtr<stage::LabelTTF> m_spNumber;
  stage::RefPtr<stage::Sprite> m_spImage;
};

using CardSpEquipViewLoader = ScreenLoader<SpEquipCell>;

class CreateSpEquipItem {
 public:
  // A slot row read from its file, or null.
  static SpEquipCell* createSpEquipItem();
};
