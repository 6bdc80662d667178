/*
 * Builds the autoreleased dimming layer; returning true from onTouchBegan is what claims the
 * touch.
 */
#include "home/HomeTouch.h"

HomeTouch* HomeTouch::create() {
  return stage::autoreleased(new HomeTouch());
}

HomeTouch::HomeTouch() : stage::LayerColor(stage::Color4B(0, 0, 0, 128)) {
  setOpacity(128);
  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
}

bool HomeTouch::onTouchBegan(stage::Touch*) {
  return true;
}
