#pragma once
// The notice over the recruit screen: read from "recruit.ccbi" (loader "recruitNotice"), it binds no
// members. Its button ("gotoRecruitInput") unlocks the recruit screen's code box while entering a code
// is still allowed, then takes the notice away.

#include "core/GameScreen.h"

class GotoRecruit : public GameScreen {
 public:
  static GotoRecruit* create() { return createScreen(new GotoRecruit()); }
  const char* kind() const override { return "GotoRecruit"; }

  void gotoRecruit(stage::Ref* sender);

 protected:
  bool init() override;

 private:
  GotoRecruit() = default;
};

using GotoRecruitLoader = ScreenLoader<GotoRecruit>;

class goToRecruitInput {
 public:
  // A new notice read from its file (null, logged, when the file gives none).
  static GotoRecruit* goToNewScene();
};
