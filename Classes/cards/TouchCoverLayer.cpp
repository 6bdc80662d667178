/*
 * Decides for each new touch whether it falls in the screen's top area or bottom strip, and claims
 * it if so. The window size is read anew at every touch, so no stored rectangle can go stale.
 */
#include "cards/TouchCoverLayer.h"

#include "cards/CardViewHelpers.h"
#include "engine/Director.h"

TouchCoverLayer* TouchCoverLayer::create() {
  auto* layer = stage::autoreleased(new TouchCoverLayer());
  layer->setTouchMode(stage::TouchMode::OneByOne);
  layer->setTouchPriority(kTouchPriority);
  layer->setTouchEnabled(true);
  return layer;
}

bool TouchCoverLayer::covers(const stage::Point& location) const {
  const stage::Size window = stage::Director::getInstance()->getWinSize();
  const bool tall = tallLayoutOffset() > 0;
  // On the tall layout the top area starts 160 points higher, at 900 instead of 740.
  const stage::Rect top =
      tall ? stage::Rect(0, 900, 640, window.height + 50) : stage::Rect(0, 740, 640, window.height);
  const stage::Rect bottom(0, 0, window.width, 112);
  return top.containsPoint(location) || bottom.containsPoint(location);
}

bool TouchCoverLayer::onTouchBegan(stage::Touch* touch) {
  return covers(touch->getLocation());
}
