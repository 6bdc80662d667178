#pragma once
// A horizontal slider: a background track, a progress bar that fills it from the left up to the
// value, and a thumb at the value. Nothing is drawn: the progress sprite's x scale is the filled part
// (0 to 1, anchored at the track's left end) and the thumb sits at the value's place on the track.
//
// The slider's size is the background's. Its value lies between the minimum and the maximum (0 and 1
// by default); setting it outside is kept to the nearer end. Every change of the value, made by the
// program or by a drag, sends ValueChanged to the handlers (setting the value it already has sends
// nothing).
//
// Touches (priority 0, swallowing): a touch that begins on the slider (its track, or the thumb where
// it stands out) while it is enabled and visible on stage is claimed and moves the value to the
// finger; moves and the end do the same. The value for a point is minimum + (x / width) x (maximum -
// minimum), x taken on the track and kept within it.

#include "engine/Control.h"
#include "engine/Sprite.h"

namespace stage {

class Slider : public Control {
 public:
  static Slider* create(Sprite* background, Sprite* progress, Sprite* thumb);
  const char* kind() const override { return "Slider"; }

  float getValue() const { return value_; }
  void setValue(float value);
  float getMinimumValue() const { return minimum_; }
  void setMinimumValue(float minimum);
  float getMaximumValue() const { return maximum_; }
  void setMaximumValue(float maximum);

  Sprite* getBackgroundSprite() const { return background_.get(); }
  Sprite* getProgressSprite() const { return progress_.get(); }
  Sprite* getThumbSprite() const { return thumb_.get(); }

  // The value for a point of the slider's own space.
  float valueForLocation(const Point& local) const;

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onExit() override;
  std::string describeContent() const override;

 protected:
  Slider() = default;

 private:
  void layout();
  void follow(Touch* touch);

  RefPtr<Sprite> background_, progress_, thumb_;
  float minimum_ = 0, maximum_ = 1, value_ = 0;
  bool tracking_ = false;
};

}  // namespace stage
