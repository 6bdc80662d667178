#pragma once
// The base of the controls (edit box, slider, control button): a layer placed by its centre that takes
// touches one at a time (priority 0, swallowing the touches it claims), can be enabled and disabled,
// and reports its events to handlers.
//
// A handler is a target with a member function `void (Ref::*)(Ref* sender, ControlEvent event)`
// (STAGE_SEL_CONTROL(Class::method)) registered for one event. The target is not retained (it usually
// owns the control); it is kept alive while it is called. Handlers are called in the order they were
// added; adding the same target, function and event twice keeps one.

#include <vector>

#include "engine/Layer.h"

namespace stage {

enum class ControlEvent : unsigned {
  TouchUpInside = 1u << 0,  // a press that was released on the control
  ValueChanged = 1u << 1,   // the control's value changed (a slider)
};

using SelControl = void (Ref::*)(Ref* sender, ControlEvent event);
#define STAGE_SEL_CONTROL(f) static_cast<::stage::SelControl>(&f)

class Control : public Layer {
 public:
  const char* kind() const override { return "Control"; }

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }

  void addHandler(Ref* target, SelControl action, ControlEvent event);
  void removeHandler(Ref* target, SelControl action, ControlEvent event);
  size_t handlerCount(ControlEvent event) const;
  // Calls the handlers of the event (whatever the enabled state: the caller decides).
  void sendEvent(ControlEvent event);

  // Whether the touch is on the control (inside its content rectangle).
  bool isTouchInside(const Touch* touch) const;

 protected:
  Control();
  // Whether the control may take a touch now: enabled, and it and every ancestor visible on stage.
  bool mayTakeTouch() const { return enabled_ && isVisibleOnStage(); }

 private:
  struct Handler {
    Ref* target;
    SelControl action;
    ControlEvent event;
  };
  bool enabled_ = true;
  std::vector<Handler> handlers_;
};

}  // namespace stage
