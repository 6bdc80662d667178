#pragma once
// The mask of the special-event scene (tag 99, depth 100), black at opacity 128: while its touch
// handling is on (one touch at a time, priority -128) it claims and swallows every touch that reaches
// it. The event screen's popups are its children (z 120). Visible and touch-handling when made.

#include "engine/Layer.h"

class eventTouch : public stage::LayerColor {
 public:
  static constexpr int kTag = 99;
  static constexpr int kDepth = 100;
  static constexpr int kPopupZ = 120;
  static constexpr int kTouchPriority = -128;

  static eventTouch* create();
  const char* kind() const override { return "eventTouch"; }

  bool onTouchBegan(stage::Touch* touch) override;

 private:
  eventTouch();
};
