/*
 * Moves a child container under the finger or on its own, and tells the delegate when the offset
 * changes. Touch handlers turn finger positions into deltas and leave the last one behind as the
 * speed of a glide. update() advances either that glide or a timed move, and settle() decides
 * whether a bounce must follow. mode_ and the scheduled update belong together, so code that
 * starts or stops motion changes both.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/StepTime.h"
#include "engine/Touch.h"

namespace stage {

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
  ScrollView* view = autoreleased(new ScrollView());
  view->setViewSize(viewSize);
  view->setContainer(container != nullptr ? container : Layer::create());
  return view;
}

ScrollView::ScrollView() {
  setContentSize(Size());
  setSwallowsTouches(false);
  setTouchEnabled(true);
}

void ScrollView::setViewSize(const Size& size) {
  setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
  // The current container is left alone, because removing and adding it again would run its
  // clean-up.
  if (container == nullptr || container == container_.get()) return;
  if (container_ && container_->getParent() == this) removeChild(container_.get(), true);
  container_ = container;
  // minContainerOffset() relies on the position being the place of the bottom-left corner.
  container->ignoreAnchorPointForPosition(false);
  container->setAnchorPoint(Point(0, 0));
  addChild(container);
}

Point ScrollView::getContentOffset() const {
  return container_ ? container_->getPosition() : Point();
}

void ScrollView::setContentOffset(const Point& offset, bool animated) {
  if (animated) {
    setContentOffsetInDuration(offset, static_cast<float>(kAnimatedScrollSeconds));
    return;
  }
  // A move or glide still under way would overwrite this offset on its next frame.
  stopAutoScroll();
  moveContainerTo(offset);
}

void ScrollView::setContentOffsetInDuration(const Point& offset, float seconds) {
  // update() divides by the duration, so zero or less becomes an immediate jump.
  if (seconds <= 0) {
    setContentOffset(offset, false);
    return;
  }
  startMove(offset, seconds);
}

Point ScrollView::minContainerOffset() const {
  if (!container_) return {};
  const Size& view = getViewSize();
  const Size& content = container_->getContentSize();
  float width = content.width * container_->getScaleX();
  float height = content.height * container_->getScaleY();
  // A view 100 high with content 300 high gives y = -200, with a maximum of 0. Content 60 high
  // gives +40, and the maximum becomes 40 as well, which pins its top to the view's top. On x the
  // cap at 0 pins narrow content to the left.
  return Point(std::min(0.0f, view.width - width), view.height - height);
}

Point ScrollView::maxContainerOffset() const {
  Point min = minContainerOffset();
  return Point(0, std::max(0.0f, min.y));
}

Point ScrollView::clampToBounds(const Point& offset) const {
  Point min = minContainerOffset(), max = maxContainerOffset();
  Point out = offset;
  if (scrollsX()) out.x = std::max(min.x, std::min(max.x, out.x));
  if (scrollsY()) out.y = std::max(min.y, std::min(max.y, out.y));
  return out;
}

float ScrollView::getZoomScale() const {
  return container_ ? container_->getScale() : 1.0f;
}

void ScrollView::setZoomScale(float scale) {
  if (!container_) return;
  container_->setScale(scale);
  if (delegate_ != nullptr) delegate_->onScrollViewZoomed(this);
}

void ScrollView::moveContainerTo(const Point& offset) {
  // An unchanged position ends here, so the delegate hears no scroll event for it.
  if (!container_ || container_->getPosition() == offset) return;
  container_->setPosition(offset);
  offsetChanged();
}

void ScrollView::offsetChanged() {
  if (delegate_ != nullptr) delegate_->onScrollViewScrolled(this);
}

// --- moving on its own

void ScrollView::startMove(const Point& to, double seconds) {
  mode_ = Mode::Moving;
  moveFrom_ = getContentOffset();
  moveTo_ = to;
  moveSeconds_ = seconds;
  moveElapsed_ = 0;
  scheduleUpdate();
}

void ScrollView::stopAutoScroll() {
  if (mode_ == Mode::Still) return;
  mode_ = Mode::Still;
  unscheduleUpdate();
}

void ScrollView::settle() {
  Point inside = clampToBounds(getContentOffset());
  if (inside == getContentOffset()) {
    stopAutoScroll();
    return;
  }
  startMove(inside, kBounceSeconds);
}

void ScrollView::update(float dt) {
  RefPtr<ScrollView> self(this);  // the delegate may remove the view
  if (mode_ == Mode::Moving) {
    moveElapsed_ += dt;
    // The tolerance keeps rounding in the summed frame times from costing one more frame.
    if (moveElapsed_ + kTimeEpsilon >= moveSeconds_) {
      // Stopping comes first, so that a new move started by the delegate during the last step is
      // not cancelled.
      stopAutoScroll();
      moveContainerTo(moveTo_);
      return;
    }
    const float t = static_cast<float>(moveElapsed_ / moveSeconds_);
    moveContainerTo(moveFrom_ + (moveTo_ - moveFrom_) * t);
  } else if (mode_ == Mode::Gliding) {
    Point next = getContentOffset() + velocity_;
    Point inside = clampToBounds(next);
    bool passedBound = !(inside == next);
    moveContainerTo(bounceable_ ? next : inside);
    if (mode_ != Mode::Gliding) return;  // the delegate changed the offset itself
    velocity_ = velocity_ * kDeceleration;
    // A speed of 10 shrinks to 9, then 8.1, and falls below 1 after 22 frames. Without bounce the
    // offset is already inside, so settle() just stops.
    if (passedBound || velocity_.length() < kMinGlideSpeed) settle();
  }
}

// --- touches

bool ScrollView::childrenAreaInWorld(Rect* area) const {
  const Size& view = getViewSize();
  *area = nodeToWorldTransform().applyToRect(Rect(0, 0, view.width, view.height));
  return true;
}

bool ScrollView::onTouchBegan(Touch* touch) {
  if (tracking_ || !isVisibleOnStage() || !container_) return false;
  Point p = convertToNodeSpace(touch->getLocation());
  if (!Rect(Point(), getViewSize()).containsPoint(p)) return false;
  // This can leave the content outside its bounds in mid-bounce; the end or cancel of the touch
  // settles it.
  stopAutoScroll();
  tracking_ = touch;
  dragging_ = false;
  touchStart_ = lastTouch_ = p;
  velocity_ = Point();
  return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
  if (touch != tracking_.get()) return;
  Point p = convertToNodeSpace(touch->getLocation());
  Point delta;
  if (!dragging_) {
    if ((p - touchStart_).length() <= kDragDistance) return;
    dragging_ = true;
    delta = p - touchStart_;  // from where the finger went down, so the content stays under it
  } else {
    delta = p - lastTouch_;
  }
  lastTouch_ = p;
  if (!scrollsX()) delta.x = 0;
  if (!scrollsY()) delta.y = 0;
  velocity_ = delta;
  Point next = getContentOffset() + delta;
  moveContainerTo(bounceable_ ? next : clampToBounds(next));
}

void ScrollView::onTouchEnded(Touch* touch) {
  if (touch != tracking_.get()) return;
  RefPtr<ScrollView> self(this);
  // tracking_ lets go of the touch on the next line, while tapped() still needs it.
  RefPtr<Touch> keep = tracking_;
  tracking_.reset();
  if (!dragging_) {
    settle();
    tapped(touch);
    return;
  }
  dragging_ = false;
  // A glide starts only from inside the bounds; content dragged past them goes straight to the
  // bounce.
  if (velocity_.length() >= kMinGlideSpeed && clampToBounds(getContentOffset()) == getContentOffset()) {
    mode_ = Mode::Gliding;
    scheduleUpdate();
  } else {
    settle();
  }
}

void ScrollView::onTouchCancelled(Touch* touch) {
  if (touch != tracking_.get()) return;
  tracking_.reset();
  dragging_ = false;
  settle();
}

void ScrollView::onExit() {
  // A touch still held here would make onTouchBegan() refuse new ones after the view returns to
  // the stage.
  tracking_.reset();
  dragging_ = false;
  Layer::onExit();
}

}  // namespace stage
