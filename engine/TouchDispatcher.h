#pragma once
// Delivers touches to targeted one-touch handlers.
//
// Rules:
//  - Handlers are asked in priority order, lower value first; at equal priority the handler
//    registered last is asked first. Registering a handler that is already registered moves it to
//    the new priority as the latest registration.
//  - On touch-began each handler in turn may claim the touch (onTouchBegan returns true). A claimed
//    touch's moves, end and cancellation go to every handler that claimed it, in the same order. A
//    claim by a swallowing handler ends the asking: the handlers after it never see the touch.
//  - Handlers added, removed or re-prioritised while a touch is being delivered take effect after
//    that delivery: the delivery goes to the handlers as they stood when it began.
//  - A handler that is a Ref (every Layer and Menu) is retained while it is called, so it may remove
//    its own node meanwhile.
//  - Locations are design points (y up). The host feeds frame pixels (y down, origin top-left) through
//    the Director, which converts them with the show-all policy; tests feed design points.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Touch.h"

namespace stage {

class Node;

// One registered handler, as tests and tools see it (in asking order).
struct TouchHandlerInfo {
  TouchTarget* target;
  Node* node;  // the handler as a node, when it is one
  int priority;
  bool swallows;
};

class TouchDispatcher {
 public:
  TouchDispatcher() = default;
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  void addTargetedHandler(TouchTarget* target, int priority, bool swallows);
  void removeHandler(TouchTarget* target);
  void removeAllHandlers();
  // Change a registration in place: it keeps its age and the touches it has claimed. A handler that
  // is not registered is ignored.
  void setPriority(TouchTarget* target, int priority);
  void setSwallows(TouchTarget* target, bool swallows);
  bool isRegistered(const TouchTarget* target) const;
  std::vector<TouchHandlerInfo> handlers() const;  // effective after pending changes
  bool isDispatching() const { return dispatching_ > 0; }

  // Touch input in design points; id tells fingers apart.
  void touchBegan(const Point& location, int id = 0);
  void touchMoved(const Point& location, int id = 0);
  void touchEnded(const Point& location, int id = 0);
  void touchEnded(int id = 0);  // at the last location
  void touchCancelled(int id = 0);

  // For tests: a whole tap (began and ended at one point), and a press / drag / release by parts.
  void tap(const Point& location) {
    touchBegan(location);
    touchEnded(location);
  }
  void press(const Point& location) { touchBegan(location); }
  // Moves the finger in `steps` equal moves to the location.
  void drag(const Point& to, int steps = 1);
  void release() { touchEnded(); }
  // The live touch of an id (null when none is down).
  Touch* activeTouch(int id = 0) const;

 private:
  struct Handler {
    TouchTarget* target;
    Ref* ref;  // the same object as a Ref, or null
    int priority;
    bool swallows;
    uint64_t order;  // registration order; later asks first at equal priority
    std::vector<RefPtr<Touch>> claimed;
  };
  enum class Phase { Moved, Ended, Cancelled };

  void sortHandlers();
  void applyPending();
  void insert(TouchTarget* target, Ref* ref, int priority, bool swallows);
  void finishDispatch();
  void deliver(Touch* touch, Phase phase);

  std::vector<std::shared_ptr<Handler>> handlers_;  // in asking order
  struct Change {
    enum Kind { Add, Remove, RemoveAll, Priority, Swallows } kind;
    TouchTarget* target;
    Ref* ref;
    int priority;
    bool swallows;
  };
  std::vector<Change> pending_;
  int dispatching_ = 0;
  uint64_t nextOrder_ = 0;
  std::map<int, RefPtr<Touch>> touches_;  // fingers that are down
};

}  // namespace stage
