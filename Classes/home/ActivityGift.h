#pragma once
// The consecutive-login calendar: read from "continueLoginNode.ccbi" (loader "continueLogin"), shown
// once per process run over the home mask. Its marks are the children tagged 1 to 15; initData(d)
// shows those whose tag is at most d (the others keep the file's visibility). Its close button clears
// the daily-gift pending flag and opens a new home scene. It binds no members.

#include "core/GameScreen.h"

class ActivityGift : public GameScreen {
 public:
  static constexpr int kMarks = 15;

  static ActivityGift* create() { return createScreen(new ActivityGift()); }
  const char* kind() const override { return "ActivityGift"; }

  void initData(int days);
  void backCallBack(stage::Ref* sender);

 protected:
  bool init() override;

 private:
  ActivityGift() = default;
};

using ActivityGiftLoader = ScreenLoader<ActivityGift>;

class CreateActivityGiftNode {
 public:
  // A new calendar from its file (null, logged, when the file gives none).
  static ActivityGift* createActivityGiftNode();
};
