#pragma once
// The gift-code popup: the player types a code handed out outside the game ("giftCodeBox", at most 12
// characters) and the server redeems it (GiftPack_req), answering with a text that the popup shows as
// a hint. Read from "platformGift.ccbi" (loader "platformGift") by goConvertGift; the player frame
// opens the home and places the popup on itself. It binds no members.
//
// "buttonSure" sends the typed code whenever the box is not empty: no waiting overlay, so two presses
// before the reply send two requests and each reply shows its own hint; a redeemed code (ret 1) empties
// the box. "buttonRedClose" hides the popup and its box; the popup takes itself off its parent when it
// leaves the stage (the frame moving to the next scene).

#include "core/GameScreen.h"
#include "engine/EditBox.h"

namespace GH {
class GiftPack_res;
}

class ConvertGift : public GameScreen {
 public:
  static constexpr int kCodeLength = 12;
  static constexpr int kBoxPriority = -1000;
  static constexpr int kHintZ = 20000;
  static constexpr const char* kBoxName = "giftCodeBox";

  static ConvertGift* create() { return createScreen(new ConvertGift()); }
  const char* kind() const override { return "ConvertGift"; }

  void buttonSureClick(stage::Ref* sender);   // "buttonSure"
  void buttonCloseClick(stage::Ref* sender);  // "buttonRedClose"
  void buttonSureClickCallBack(const GH::GiftPack_res& reply);

  stage::EditBox* getCodeBox() const { return m_codeBox.get(); }

  void onExit() override;

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  ConvertGift() = default;

  stage::RefPtr<stage::EditBox> m_codeBox;
};

using ConvertGiftLoader = ScreenLoader<ConvertGift>;

class goConvertGift {
 public:
  // A new popup read from its file, for the caller to place (null, logged, when the file gives none).
  static ConvertGift* gotoConvertGift();
};
