/*
 * Builds the dimmer from a half-opaque black child layer, and switches drawing and touch handling
 * together so that it cannot block touches while invisible.
 */
#include "home/TouchLayer.h"

TouchLayer* TouchLayer::create() {
  TouchLayer* layer = stage::autoreleased(new TouchLayer());
  layer->addChild(stage::LayerColor::create(stage::Color4B(0, 0, 0, 128)));
  layer->setTouchMode(stage::TouchMode::OneByOne);
  layer->setTouchPriority(kTouchPriority);
  layer->setSwallowsTouches(true);
  return layer;
}

void TouchLayer::setShown(bool shown) {
  setVisible(shown);
  setTouchEnabled(shown);
}

bool TouchLayer::onTouchBegan(stage::Touch*) {
  return true;
}
