/*
 * Keeps a value within a range and shows it by placing three child sprites. Touches and program
 * calls both end in setValue(), which clamps, stores, lays out and then sends the event, so
 * handlers see the sprites already in place. tracking_ ties moves and the end to a touch that was
 * claimed.
 */
#include "engine/Slider.h"

#include <algorithm>
#include <cstdio>

#include "engine/Touch.h"

namespace stage {

Slider* Slider::create(Sprite* background, Sprite* progress, Sprite* thumb) {
  Slider* slider = autoreleased(new Slider());
  slider->background_ = background != nullptr ? background : Sprite::create();
  slider->progress_ = progress != nullptr ? progress : Sprite::create();
  slider->thumb_ = thumb != nullptr ? thumb : Sprite::create();
  slider->setContentSize(slider->background_->getContentSize());
  slider->background_->setAnchorPoint(Point(0.5f, 0.5f));
  slider->progress_->setAnchorPoint(Point(0, 0.5f));
  slider->thumb_->setAnchorPoint(Point(0.5f, 0.5f));
  slider->addChild(slider->background_.get(), 0);
  slider->addChild(slider->progress_.get(), 1);
  slider->addChild(slider->thumb_.get(), 2);
  slider->layout();
  return slider;
}

void Slider::setValue(float value) {
  value = std::max(minimum_, std::min(maximum_, value));
  // A handler that sets the same value again stops here, so it causes no further event.
  if (value == value_) return;
  value_ = value;
  layout();
  sendEvent(ControlEvent::ValueChanged);
}

void Slider::setMinimumValue(float minimum) {
  minimum_ = minimum;
  maximum_ = std::max(maximum_, minimum_);
  // setValue() returns early when the value still fits, but its share of the range has changed,
  // hence the separate layout(). With value 0.5 in 0 to 1, a minimum of 0.25 moves the thumb from
  // 1/2 to 1/3 of the track.
  setValue(value_);
  layout();
}

void Slider::setMaximumValue(float maximum) {
  maximum_ = maximum;
  minimum_ = std::min(minimum_, maximum_);
  setValue(value_);
  layout();
}

void Slider::layout() {
  if (!background_) return;
  const Size& size = getContentSize();
  const float range = maximum_ - minimum_;
  const float part = range > 0 ? (value_ - minimum_) / range : 0.0f;
  background_->setPosition(size.width / 2, size.height / 2);
  progress_->setPosition(0, size.height / 2);
  const float progressWidth = progress_->getContentSize().width;
  // The bar is stretched to the filled length: a track 200 wide at half value needs 100, so a bar
  // 50 wide gets scale 2.
  progress_->setScaleX(progressWidth > 0 ? part * size.width / progressWidth : part);
  thumb_->setPosition(part * size.width, size.height / 2);
}

float Slider::valueForLocation(const Point& local) const {
  const float width = getContentSize().width;
  if (width <= 0) return minimum_;
  // On a track 200 wide with range 0 to 10, x = 50 gives 2.5 and x = 260 is cut to 200, giving 10.
  const float x = std::max(0.0f, std::min(width, local.x));
  return minimum_ + (x / width) * (maximum_ - minimum_);
}

bool Slider::onTouchBegan(Touch* touch) {
  if (tracking_ || !mayTakeTouch()) return false;
  const bool onThumb = thumb_ && thumb_->containsWorldPoint(touch->getLocation());
  if (!onThumb && !isTouchInside(touch)) return false;
  tracking_ = true;
  follow(touch);
  return true;
}

void Slider::onTouchMoved(Touch* touch) {
  if (tracking_) follow(touch);
}

void Slider::onTouchEnded(Touch* touch) {
  if (!tracking_) return;
  follow(touch);
  tracking_ = false;
}

void Slider::onTouchCancelled(Touch*) {
  tracking_ = false;
}

void Slider::onExit() {
  tracking_ = false;
  Control::onExit();
}

void Slider::follow(Touch* touch) {
  // A ValueChanged handler may release the slider while setValue() is still running.
  RefPtr<Slider> self(this);
  setValue(valueForLocation(convertToNodeSpace(touch->getLocation())));
}

std::string Slider::describeContent() const {
  char text[48];
  std::snprintf(text, sizeof text, "value=%g", static_cast<double>(value_));
  return text;
}

}  // namespace stage
