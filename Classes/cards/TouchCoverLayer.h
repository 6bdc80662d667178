#pragma once
// The card team's touch cover: it claims (and swallows) every touch that begins in the top area or in
// the bottom strip of the screen, so that the team list does not react there. Priority -54.

#include "engine/Layer.h"

class TouchCoverLayer : public stage::Layer {
 public:
  static constexpr int kTouchPriority = -54;

  static TouchCoverLayer* create();
  const char* kind() const override { return "TouchCoverLayer"; }

  // The top area from (0, 740), 640 wide and the window's height high (on the tall layout from
  // (0, 900), the window's height + 50 high); the bottom strip the window's width, 112 high.
  bool covers(const stage::Point& location) const;
  bool onTouchBegan(stage::Touch* touch) override;

 private:
  TouchCoverLayer() = default;
};
