#pragma once
// The teammates screen after the battle results: one row per other player of the battle (the teammate
// rows of the home folder, ScreenLinks::kTeammateRow), from which the player applies, praises or marks
// down, or opens the player's profile (ScreenLinks::kFriendDetailPopup). "buttonContinue" goes home,
// except while a profile popup is open (no sound then). Scene file "gameOver.ccbi" (root class
// "gameOver"); it holds no waiting overlay. Opened by the results through TeammatesHandOff.

#include <vector>

#include "core/FriendInfo.h"
#include "core/FriendLinks.h"
#include "core/GameScreen.h"
#include "engine/RefContainers.h"

namespace GH {
class FriendDetail_res;
}

class FightFriendLayer : public GameScreen, public FriendDetailOpener {
 public:
  static constexpr float kFirstRowY = 650;
  static constexpr float kRowStep = 150;
  static constexpr float kTallOffset = 100;
  static constexpr int kPopupZ = 100;

  static FightFriendLayer* create() { return createScreen(new FightFriendLayer()); }
  const char* kind() const override { return "FightFriendLayer"; }

  // A row per teammate, in order, at (0, 650 - 150 i + the tall offset); the array is emptied.
  void initData(stage::RefVector<Teammate>& teammates);

  void goOnButtonCallBack(stage::Ref* sender);
  void friendDetailCallBack(const GH::FriendDetail_res& reply);
  void friendDetailClosed() override { m_continueAllowed = true; }

  void update(float dt) override;
  void onExit() override;

  bool isContinueAllowed() const { return m_continueAllowed; }
  const stage::RefVector<stage::Node>& getRows() const { return m_rows; }

 protected:
  bool init() override;

 private:
  FightFriendLayer() = default;

  float m_heightOffset = 0;
  bool m_continueAllowed = true;
  stage::RefVector<stage::Node> m_rows;
};

using FightFriendNodeLoader = ScreenLoader<FightFriendLayer>;

// The teammates scene: the screen with the teammates' rows, the player frame (20) and the card-detail
// popup (20, hidden).
class CreateFightFriendNode : public SceneFactory {
 public:
  void createFightFriendNode(stage::RefVector<Teammate>& teammates);
};
