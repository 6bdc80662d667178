#pragma once
// The settings screen, opened from the player frame's system menu: the music and sound-effect volumes
// (two sliders, tags 1 and 2, stored under "bagckground" and "effectVolume" and read back by nothing),
// a new player name (which costs stones: the screen asks only with at least 100) and a new signature.
// Read from "gameSetting.ccbi" (loader "gameSetting") by GoToSettingScene, anew for every visit.
//
// Coming on stage it makes the name box ("nameBox", at most 8 characters) and the signature box
// ("signBox", 16) and asks for the home summary (UpdateIndex_req), whose moneyNum is the stone count
// it checks (0 until then). A text over the length rule (JudgingLength) shows "dialogTipsLength" and
// is not taken. The name goes through a confirmation (nameChangeFrame): its "buttonYes" sends
// Rename_req (type 1) once per press until the reply, or shows "dialogTipsstone" below 100 stones;
// the signature goes at once (type 2). An accepted name shows in the player frame and both go into
// the player record; the stones are the server's to take.

#include <string>

#include "core/GameScreen.h"
#include "engine/EditBox.h"
#include "engine/Slider.h"
#include "engine/Sprite.h"

namespace GH {
class Rename_res;
class UpdateIndex_res;
}  // namespace GH

class Setting : public GameScreen {
 public:
  static constexpr int kMusicSliderTag = 1;
  static constexpr int kEffectsSliderTag = 2;
  static constexpr int kBoxZ = 2;
  static constexpr int kBoxTag = 12;
  static constexpr int kOverlayZ = 99;
  static constexpr int kRenameStones = 100;
  // Pending change.
  static constexpr int kNoChange = 0;
  static constexpr int kNameChange = 1;
  static constexpr int kSignatureChange = 2;
  static constexpr const char* kNameBoxName = "nameBox";
  static constexpr const char* kSignBoxName = "signBox";

  static Setting* create() { return createScreen(new Setting()); }
  const char* kind() const override { return "Setting"; }

  // --- buttons and sliders
  void changeNameClicked(stage::Ref* sender);  // "nameButtonSure"
  void changeSignClicked(stage::Ref* sender);  // "SignButtonSure"
  void sureClicked(stage::Ref* sender);        // "buttonYes"
  void cancleClicked(stage::Ref* sender);      // "buttonNo"
  void valueChanged(stage::Ref* sender, stage::ControlEvent event);

  // --- replies, observed from creation until the screen leaves the stage
  void changeNameCallBack(const GH::Rename_res& reply);
  void getCurrentStateCallBack(const GH::UpdateIndex_res& reply);

  // --- state, for tests
  int getPendingChange() const { return m_pendingChange; }
  int getStoneCount() const { return m_stoneCount; }
  stage::EditBox* getNameBox() const { return m_nameBox.get(); }
  stage::EditBox* getSignBox() const { return m_signBox.get(); }
  stage::Slider* getSlider(int tag) const;

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  Setting() = default;

  // The box's text passes the length rule; otherwise the hint "dialogTipsLength".
  bool lengthAccepted(const stage::EditBox* box, int limit) const;
  stage::Slider* makeSlider(float value, const stage::Point& position, int tag);
  // The confirmation up (the boxes and the sliders hidden) or down (shown again).
  void showConfirmation(bool up);

  int m_pendingChange = kNoChange;
  int m_stoneCount = 0;
  bool m_renameOutstanding = false;
  stage::RefPtr<stage::EditBox> m_nameBox;
  stage::RefPtr<stage::EditBox> m_signBox;
  stage::RefPtr<stage::Sprite> m_nameChangeFrame;
};

using SettingViewLoader = ScreenLoader<Setting>;

// The settings scene: the player frame (10), then the settings screen, whose file's timelines it
// keeps.
class GoToSettingScene : public SceneFactory {
 public:
  void gotoSettingScene();
};
