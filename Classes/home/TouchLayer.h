#pragma once
// The friends screen's dimmer: black at opacity 128 over the screen. Shown, it is visible and claims
// every touch that reaches it (one at a time, priority -1, swallowing); hidden, it is invisible and
// takes no touch.

#include "engine/Layer.h"

class TouchLayer : public stage::Layer {
 public:
  static constexpr int kTouchPriority = -1;

  static TouchLayer* create();
  const char* kind() const override { return "TouchLayer"; }

  void setShown(bool shown);
  bool isShown() const { return isVisible() && isTouchEnabled(); }
  bool onTouchBegan(stage::Touch* touch) override;

 private:
  TouchLayer() = default;
};
