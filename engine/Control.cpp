/*
 * Keeps a flat list of handlers and dispatches events to them in the order of that list. Derived
 * controls decide when an event is due, using the touch test here, and then call sendEvent(),
 * which tolerates handlers that change the list or let go of the control.
 */
#include "engine/Control.h"

#include <algorithm>

#include "engine/Touch.h"

namespace stage {

Control::Control() {
  ignoreAnchorPointForPosition(false);
  setAnchorPoint(Point(0.5f, 0.5f));
  setContentSize(Size());
  setTouchEnabled(true);
}

void Control::addHandler(Ref* target, SelControl action, ControlEvent event) {
  if (action == nullptr) return;
  for (const Handler& h : handlers_)
    if (h.target == target && h.action == action && h.event == event) return;
  handlers_.push_back(Handler{target, action, event});
}

void Control::removeHandler(Ref* target, SelControl action, ControlEvent event) {
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                 [&](const Handler& h) {
                                   return h.target == target && h.action == action && h.event == event;
                                 }),
                  handlers_.end());
}

size_t Control::handlerCount(ControlEvent event) const {
  return static_cast<size_t>(
      std::count_if(handlers_.begin(), handlers_.end(), [&](const Handler& h) { return h.event == event; }));
}

void Control::sendEvent(ControlEvent event) {
  // The list is read again after each handler returns, so the control must outlive a handler that
  // releases its last other reference.
  RefPtr<Control> self(this);
  // A handler may add or remove handlers: the call goes to those registered when it began, skipping
  // those removed meanwhile.
  std::vector<Handler> handlers = handlers_;
  for (const Handler& h : handlers) {
    if (h.event != event) continue;
    bool present = std::any_of(handlers_.begin(), handlers_.end(), [&](const Handler& e) {
      return e.target == h.target && e.action == h.action && e.event == h.event;
    });
    if (!present) continue;  // removed by an earlier handler of this call
    // Targets are not retained by the list, so one removed meanwhile may already be destroyed;
    // retaining it has to wait until the check above has passed.
    RefPtr<Ref> keep(h.target);
    if (h.target != nullptr) (h.target->*h.action)(this, event);
  }
}

bool Control::isTouchInside(const Touch* touch) const {
  return touch != nullptr && containsWorldPoint(touch->getLocation());
}

}  // namespace stage
