#pragma once
// The death popup: come back to life for 50 stones (the server deducts them) or give up. Scene file
// "dungeonDeadQuest.ccbi" (root class "deadQuest"). It only sends the choice; the battle scene removes
// it when the server answers. Once answered, both buttons stay off, so one death sends one request.

#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"

class Revive : public GameScreen {
 public:
  static constexpr int kPrice = 50;

  static Revive* create() { return createScreen(new Revive()); }
  const char* kind() const override { return "Revive"; }

  // The countdown ("actionNumberCount.ccbi") at (0, -165) and the popup's own "actionCount".
  void playAnimation();
  void reviveButtonCallBack(stage::Ref* sender);
  void cancelButtonCallBack(stage::Ref* sender);

  stage::MenuItem* getYesButton() const { return m_buttonYes.get(); }
  stage::MenuItem* getNoButton() const { return m_buttonNo.get(); }
  stage::LabelTTF* getStoneNumber() const { return m_stoneNumber.get(); }
  stage::LabelTTF* getStoneNumberLeft() const { return m_stoneNumber1.get(); }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  Revive() = default;
  void answer(int ret);

  stage::RefPtr<stage::MenuItem> m_buttonYes;
  stage::RefPtr<stage::MenuItem> m_buttonNo;
  stage::RefPtr<stage::LabelTTF> m_stoneNumber;
  stage::RefPtr<stage::LabelTTF> m_stoneNumber1;
  bool m_answered = false;
};

using ReviveNodeLoader = ScreenLoader<Revive>;

class CreateReviveNode {
 public:
  static Revive* createReviveNode();
};
