#pragma once
// A progress display over a sprite: a bar (or radial) showing a percentage, 0 to 100. Nothing is
// drawn; it keeps the sprite, the type, the midpoint and the bar change rate (which side the bar grows
// from, as in the drawing: midpoint (0, y) with rate (1, 0) fills from the left) and the percentage.
// Its content size is the sprite's. ProgressFromTo actions drive it.

#include "engine/IntervalActions.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace stage {

enum class ProgressTimerType { Radial, Bar };

class ProgressTimer : public Node, public Progressable {
 public:
  static ProgressTimer* create(Sprite* sprite);
  ProgressTimer();
  const char* kind() const override { return "ProgressTimer"; }

  Sprite* getSprite() const { return sprite_.get(); }
  void setSprite(Sprite* sprite);
  ProgressTimerType getType() const { return type_; }
  void setType(ProgressTimerType type) { type_ = type; }
  const Point& getMidpoint() const { return midpoint_; }
  void setMidpoint(const Point& midpoint) { midpoint_ = midpoint; }
  const Point& getBarChangeRate() const { return barChangeRate_; }
  void setBarChangeRate(const Point& rate) { barChangeRate_ = rate; }
  bool isReverseDirection() const { return reverse_; }
  void setReverseDirection(bool reverse) { reverse_ = reverse; }

  // Kept within 0..100.
  float getPercentage() const override { return percentage_; }
  void setPercentage(float percentage) override;

  std::string describeContent() const override;

 private:
  RefPtr<Sprite> sprite_;
  ProgressTimerType type_ = ProgressTimerType::Radial;
  Point midpoint_{0.5f, 0.5f};
  Point barChangeRate_{1, 1};
  bool reverse_ = false;
  float percentage_ = 0;
};

}  // namespace stage
