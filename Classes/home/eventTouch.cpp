/*
 * Makes the mask already visible and claiming touches, so the event screen must switch it off
 * until a popup opens.
 */
#include "home/eventTouch.h"

eventTouch* eventTouch::create() {
  return stage::autoreleased(new eventTouch());
}

eventTouch::eventTouch() : stage::LayerColor(stage::Color4B(0, 0, 0, 128)) {
  setOpacity(128);
  setVisible(true);
  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
}

bool eventTouch::onTouchBegan(stage::Touch*) {
  return true;
}
