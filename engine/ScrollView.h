#pragma once
// A window (the view) onto a larger node (the container) that the finger drags.
//
// Geometry: the scroll view is a layer placed by its bottom-left corner; its content size is its view
// size. The container is its child, placed by its bottom-left corner (its anchor point is set to
// (0, 0)); the content offset is the container's position in the view, so an offset of (0, 0) shows
// the container's bottom-left corner at the view's bottom-left corner. The container's content size
// (times its scale, the zoom) is what scrolls.
//
// Bounds, per axis that scrolls (the vertical axis in Vertical, the horizontal one in Horizontal,
// both in Both):
//  - vertically the offset y lies between view height - content height (the content's top at the
//    view's top) and 0 (its bottom at the view's bottom); content lower than the view stays with its
//    top at the view's top;
//  - horizontally the offset x lies between view width - content width (the right ends together) and
//    0 (the left ends together); content narrower than the view stays at the left.
// setContentOffset puts the container where it is told (the caller decides); only dragging, gliding
// and bouncing keep to the bounds.
//
// Touches: the scroll view takes touches (touch priority 0) without swallowing them, one at a time:
// it claims a touch that begins inside its view while it is visible on stage, so handlers asked after
// it (a menu of higher priority value inside the list) still get the touch. A touch drags only once
// the finger has gone more than kDragDistance points from where it went down; from then on the
// content follows the finger along the axes that scroll (beyond the bounds only when bounceable) and
// the touch is no tap. A touch that never drags is a tap (tapped() is called when it ends).
//
// After a drag, the content glides on with the last move's delta as its speed (points a frame). Each
// frame, of whatever length, the offset moves by the speed and the speed shrinks to kDeceleration of
// itself; the glide ends when the speed is below kMinGlideSpeed points a frame or the offset has
// passed a bound. An offset outside the bounds is then brought back to the nearest bound over
// kBounceSeconds. Without bounce the offset stops at the bound. A new touch stops a glide or bounce.
//
// Events: the delegate hears onScrollViewScrolled after every change of the offset made by the scroll
// view (setContentOffset, a drag, a glide or bounce frame), and onScrollViewZoomed after setZoomScale.
// The delegate is not retained.

#include "engine/Layer.h"

namespace stage {

class ScrollView;

class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void onScrollViewScrolled(ScrollView* /*view*/) {}
  virtual void onScrollViewZoomed(ScrollView* /*view*/) {}
};

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Layer {
 public:
  static constexpr float kDragDistance = 9;
  static constexpr float kDeceleration = 0.9f;
  static constexpr float kMinGlideSpeed = 1;
  static constexpr double kBounceSeconds = 0.2;
  static constexpr double kAnimatedScrollSeconds = 0.15;

  // A scroll view of that view size around the container (a new empty layer when null).
  static ScrollView* create(const Size& viewSize, Node* container = nullptr);
  const char* kind() const override { return "ScrollView"; }

  const Size& getViewSize() const { return getContentSize(); }
  virtual void setViewSize(const Size& size);

  Node* getContainer() const { return container_.get(); }
  // Replaces the container (the old one is removed with clean-up); the new one keeps its position.
  void setContainer(Node* container);

  ScrollDirection getDirection() const { return direction_; }
  void setDirection(ScrollDirection direction) { direction_ = direction; }

  Point getContentOffset() const;
  // Puts the container at the offset, at once or (animated) over kAnimatedScrollSeconds.
  void setContentOffset(const Point& offset, bool animated = false);
  void setContentOffsetInDuration(const Point& offset, float seconds);
  Point minContainerOffset() const;
  Point maxContainerOffset() const;

  bool isBounceable() const { return bounceable_; }
  void setBounceable(bool bounceable) { bounceable_ = bounceable; }

  // The container's scale.
  float getZoomScale() const;
  void setZoomScale(float scale);

  ScrollViewDelegate* getDelegate() const { return delegate_; }
  void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

  // A touch is down on the view / that touch has started to drag.
  bool isTracking() const { return tracking_ != nullptr; }
  bool isTouchMoved() const { return dragging_; }
  // The content glides or moves to an offset on its own.
  bool isAutoScrolling() const { return mode_ != Mode::Still; }

  // The view's rectangle: only what lies in it shows.
  bool childrenAreaInWorld(Rect* area) const override;

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onExit() override;
  void update(float dt) override;

 protected:
  ScrollView();
  // Called after every change of the offset made by the scroll view; tells the delegate.
  virtual void offsetChanged();
  // A touch that ended without dragging.
  virtual void tapped(Touch* /*touch*/) {}
  // The offset kept within the bounds on the axes that scroll.
  Point clampToBounds(const Point& offset) const;

 private:
  enum class Mode { Still, Gliding, Moving };

  bool scrollsX() const { return direction_ != ScrollDirection::Vertical; }
  bool scrollsY() const { return direction_ != ScrollDirection::Horizontal; }
  void moveContainerTo(const Point& offset);
  void startMove(const Point& to, double seconds);
  void stopAutoScroll();
  void settle();  // after a touch or a glide: bounce back when out of bounds

  RefPtr<Node> container_;
  ScrollDirection direction_ = ScrollDirection::Both;
  bool bounceable_ = true;
  ScrollViewDelegate* delegate_ = nullptr;

  RefPtr<Touch> tracking_;
  bool dragging_ = false;
  Point touchStart_;  // in this node's space
  Point lastTouch_;
  Point velocity_;  // points a frame

  Mode mode_ = Mode::Still;
  Point moveFrom_, moveTo_;
  double moveSeconds_ = 0, moveElapsed_ = 0;
};

}  // namespace stage
