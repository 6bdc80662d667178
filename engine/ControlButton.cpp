/*
 * Turns a touch sequence into a single press event. A touch claimed in onTouchBegan() sets
 * tracking_, moves only update the highlight, and the release clears both before deciding whether
 * to send the event. The constructor makes the title and create() adds the background, after which
 * setContentSize() keeps the two aligned.
 */
#include "engine/ControlButton.h"

#include "engine/Touch.h"

namespace stage {

ControlButton* ControlButton::create(Scale9Sprite* background) {
  return create("", "Arial", 12, background);
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize,
                                     Scale9Sprite* background) {
  ControlButton* button = autoreleased(new ControlButton());
  button->background_ = background != nullptr ? background : Scale9Sprite::create();
  button->background_->setAnchorPoint(Point(0.5f, 0.5f));
  button->addChild(button->background_.get(), -1);
  button->title_->setFontName(fontName);
  button->title_->setFontSize(fontSize);
  button->title_->setString(title);
  button->setContentSize(button->background_->getContentSize());
  return button;
}

ControlButton::ControlButton() {
  title_ = LabelTTF::create();
  title_->setAnchorPoint(Point(0.5f, 0.5f));
  addChild(title_.get(), 1);
}

void ControlButton::setContentSize(const Size& size) {
  Control::setContentSize(size);
  // The background is null until create() assigns it, hence the check. Both parts are anchored at
  // their middle, so a 200 x 80 button puts them at (100, 40).
  if (background_) {
    background_->setPreferredSize(size);
    background_->setPosition(size.width / 2, size.height / 2);
  }
  if (title_) title_->setPosition(size.width / 2, size.height / 2);
}

bool ControlButton::onTouchBegan(Touch* touch) {
  // While one finger is tracked a second one is refused, so it cannot restart the press.
  if (tracking_ || !mayTakeTouch() || !isTouchInside(touch)) return false;
  tracking_ = highlighted_ = true;
  return true;
}

void ControlButton::onTouchMoved(Touch* touch) {
  if (tracking_) highlighted_ = isTouchInside(touch);
}

void ControlButton::onTouchEnded(Touch* touch) {
  if (!tracking_) return;
  tracking_ = highlighted_ = false;
  // Only the release point counts: a finger that slid off and came back still presses. The flags
  // are already cleared, so a handler sees a finished press.
  if (isEnabled() && isTouchInside(touch)) sendEvent(ControlEvent::TouchUpInside);
}

void ControlButton::onTouchCancelled(Touch*) {
  tracking_ = highlighted_ = false;
}

void ControlButton::onExit() {
  tracking_ = highlighted_ = false;
  Control::onExit();
}

std::string ControlButton::describeContent() const {
  return "title=\"" + title_->getString() + "\"";
}

}  // namespace stage
