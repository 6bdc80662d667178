#pragma once
// The SP-skill menu over the battle: the skills equipped in the player's SP slots (at most four),
// each with its cost and a button that is on while the SP suffices. Scene file "menuSp.ccbi" (root
// class "menuSp"). It calls into the battle scene, found by a typed check of the current view.

#include <string>
#include <vector>

#include "core/ConfigRecords.h"
#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RefContainers.h"
#include "engine/Sprite.h"

class GameScene;

class SpMenuLayer : public GameScreen {
 public:
  static SpMenuLayer* create() { return createScreen(new SpMenuLayer()); }
  const char* kind() const override { return "SpMenuLayer"; }

  // -1 opens the menu for the SP given (costs, buttons and icons by the SP), 1 closes it.
  void moveLayer(int direction, int sp);
  void useSPCallBack(stage::Ref* sender);
  void goBackCallBack(stage::Ref* sender);

  const stage::RefVector<SpSkill>& getSkills() const { return m_skills; }
  // The skills' front icons in skill order; null for a skill whose table row names no icon.
  const std::vector<stage::RefPtr<stage::Sprite>>& getIcons() const { return m_icons; }
  stage::LabelTTF* costLabel(int k) const { return k >= 0 && k < 4 ? m_spCost[k].get() : nullptr; }
  stage::MenuItem* skillButton(int k) const { return k >= 0 && k < 4 ? m_buttonSp[k].get() : nullptr; }
  stage::Menu* getMenu() const { return m_menuSp.get(); }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  SpMenuLayer() = default;
  GameScene* battle() const;
  float travel() const;

  stage::RefPtr<stage::LabelTTF> m_spCost[4];
  stage::RefPtr<stage::MenuItem> m_buttonSp[4];
  stage::RefPtr<stage::Menu> m_menuSp;
  stage::RefVector<SpSkill> m_skills;
  std::vector<stage::RefPtr<stage::Sprite>> m_icons;
  bool m_listed = false;
};

using SpMenuNodeLoader = ScreenLoader<SpMenuLayer>;

class CreateSPMenuNode {
 public:
  // Reads "menuSp.ccbi"; the menu keeps its animation manager as its user data. Null without a file.
  static SpMenuLayer* createSpNemuNode();
};
