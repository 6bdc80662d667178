/*
 * Keeps a sprite and a percentage for display, taking its content size from the sprite.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>
#include <cstdio>

namespace stage {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  ProgressTimer* timer = autoreleased(new ProgressTimer());
  timer->setSprite(sprite);
  return timer;
}

ProgressTimer::ProgressTimer() {
  setAnchorPoint(Point(0.5f, 0.5f));
}

// The size is read only here, so call this again if the sprite's size changes.
void ProgressTimer::setSprite(Sprite* sprite) {
  sprite_ = sprite;
  setContentSize(sprite != nullptr ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
  // 130 becomes 100 and -5 becomes 0.
  percentage_ = std::min(100.0f, std::max(0.0f, percentage));
}

std::string ProgressTimer::describeContent() const {
  char text[48];
  std::snprintf(text, sizeof text, "percent=%g", static_cast<double>(percentage_));
  std::string out = text;
  if (sprite_ && !sprite_->imageName().empty()) out += " image=\"" + sprite_->imageName() + "\"";
  return out;
}

}  // namespace stage
