#pragma once
// One finger on the screen, in design points, and what receives it.

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace stage {

class Touch : public Ref {
 public:
  explicit Touch(int id, const Point& location)
      : id_(id), start_(location), previous_(location), location_(location) {}

  int getId() const { return id_; }
  // Where the finger is now, where it was at the previous event, and where it went down.
  const Point& getLocation() const { return location_; }
  const Point& getPreviousLocation() const { return previous_; }
  const Point& getStartLocation() const { return start_; }
  Point getDelta() const { return location_ - previous_; }

  void moveTo(const Point& location) {
    previous_ = location_;
    location_ = location;
  }

 private:
  int id_;
  Point start_, previous_, location_;
};

// A targeted, one-touch-at-a-time receiver. onTouchBegan claims the touch by returning true; only a
// claimed touch is followed by moved, ended or cancelled. Objects that are also Refs (every Layer and
// Menu) are retained by the dispatcher while it calls them.
class TouchTarget {
 public:
  virtual ~TouchTarget() = default;
  virtual bool onTouchBegan(Touch* touch) = 0;
  virtual void onTouchMoved(Touch* /*touch*/) {}
  virtual void onTouchEnded(Touch* /*touch*/) {}
  virtual void onTouchCancelled(Touch* /*touch*/) {}
};

}  // namespace stage
