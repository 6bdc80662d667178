#pragma once
// The home mask: one dimming layer of each home scene (tag 99, depth 12), black at opacity 128. While
// its touch handling is on (one touch at a time, priority -128) it claims every touch, so nothing
// below it is touched; the home's popups are shown over it. Visible and touch-handling when made.

#include "engine/Layer.h"

class HomeTouch : public stage::LayerColor {
 public:
  static constexpr int kTag = 99;
  static constexpr int kDepth = 12;
  static constexpr int kTouchPriority = -128;

  static HomeTouch* create();
  const char* kind() const override { return "HomeTouch"; }

  bool onTouchBegan(stage::Touch* touch) override;

 private:
  HomeTouch();
};
