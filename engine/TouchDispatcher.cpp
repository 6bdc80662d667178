/*
 * Routes each finger's touch to the handlers that claim it, in priority order. touchBegan offers a
 * new touch to the handlers and records the claims; moves, ends and cancels then go through
 * deliver to the claimants alone. Both work on a copy of the handler list and count themselves in
 * dispatching_. While that count is above zero, changes to the registrations wait in pending_, and
 * the outermost dispatch applies them in order when it finishes.
 */
#include "engine/TouchDispatcher.h"

#include <algorithm>

#include "engine/Node.h"

namespace stage {

// Lower priority values come first, and among equals the latest registration does. Priorities 0, 0
// and -5, registered in that order, are asked as third, second, first.
void TouchDispatcher::sortHandlers() {
  std::stable_sort(handlers_.begin(), handlers_.end(), [](const auto& a, const auto& b) {
    if (a->priority != b->priority) return a->priority < b->priority;
    return a->order > b->order;
  });
}

void TouchDispatcher::addTargetedHandler(TouchTarget* target, int priority, bool swallows) {
  if (target == nullptr) return;
  // Null for a target that is not a Ref; such a target is not kept alive during delivery, so its
  // owner has to do that.
  Ref* ref = dynamic_cast<Ref*>(target);
  if (dispatching_ > 0) {
    pending_.push_back(Change{Change::Add, target, ref, priority, swallows});
    return;
  }
  insert(target, ref, priority, swallows);
}

// Registering a target again replaces its handler. The new one has no claims, so touches claimed
// earlier no longer reach the target, and its fresh order number puts it ahead of others with
// equal priority.
void TouchDispatcher::insert(TouchTarget* target, Ref* ref, int priority, bool swallows) {
  handlers_.erase(
      std::remove_if(handlers_.begin(), handlers_.end(), [&](const auto& h) { return h->target == target; }),
      handlers_.end());
  auto h = std::make_shared<Handler>();
  h->target = target;
  h->ref = ref;
  h->priority = priority;
  h->swallows = swallows;
  h->order = nextOrder_++;
  handlers_.push_back(std::move(h));
  sortHandlers();
}

void TouchDispatcher::removeHandler(TouchTarget* target) {
  if (dispatching_ > 0) {
    // A later removal cancels an addition still waiting (its object may be gone by the time it applies).
    pending_.erase(
        std::remove_if(pending_.begin(), pending_.end(),
                       [&](const Change& c) { return c.kind == Change::Add && c.target == target; }),
        pending_.end());
    // Queued even if an addition was just cancelled, because the target may also have an older
    // registration in handlers_.
    pending_.push_back(Change{Change::Remove, target, nullptr, 0, false});
    return;
  }
  handlers_.erase(
      std::remove_if(handlers_.begin(), handlers_.end(), [&](const auto& h) { return h->target == target; }),
      handlers_.end());
}

void TouchDispatcher::removeAllHandlers() {
  if (dispatching_ > 0) {
    pending_.push_back(Change{Change::RemoveAll, nullptr, nullptr, 0, false});
    return;
  }
  handlers_.clear();
}

void TouchDispatcher::setPriority(TouchTarget* target, int priority) {
  if (dispatching_ > 0) {
    pending_.push_back(Change{Change::Priority, target, nullptr, priority, false});
    return;
  }
  // The order number is kept, so among its new equals the handler still ranks by when it was
  // registered. An unknown target changes nothing.
  for (auto& h : handlers_)
    if (h->target == target) h->priority = priority;
  sortHandlers();
}

void TouchDispatcher::setSwallows(TouchTarget* target, bool swallows) {
  if (dispatching_ > 0) {
    pending_.push_back(Change{Change::Swallows, target, nullptr, 0, swallows});
    return;
  }
  for (auto& h : handlers_)
    if (h->target == target) h->swallows = swallows;
}

// Runs with dispatching_ at zero, so the methods called here act at once instead of queuing the
// change again.
void TouchDispatcher::applyPending() {
  std::vector<Change> changes;
  changes.swap(pending_);
  for (const Change& c : changes) {
    switch (c.kind) {
      case Change::Add:
        insert(c.target, c.ref, c.priority, c.swallows);
        break;
      case Change::Remove:
        removeHandler(c.target);
        break;
      case Change::RemoveAll:
        removeAllHandlers();
        break;
      case Change::Priority:
        setPriority(c.target, c.priority);
        break;
      case Change::Swallows:
        setSwallows(c.target, c.swallows);
        break;
    }
  }
}

// Goes through handlers() so that changes still waiting count: a target removed during a dispatch
// already reads as not registered.
bool TouchDispatcher::isRegistered(const TouchTarget* target) const {
  for (const TouchHandlerInfo& h : handlers())
    if (h.target == target) return true;
  return false;
}

std::vector<TouchHandlerInfo> TouchDispatcher::handlers() const {
  // The registrations as they will be once the pending changes are applied.
  struct Row {
    TouchTarget* target;
    int priority;
    bool swallows;
    uint64_t order;
  };
  std::vector<Row> rows;
  for (const auto& h : handlers_) rows.push_back(Row{h->target, h->priority, h->swallows, h->order});
  // A local copy numbers the waiting additions as insert will, without using up real order
  // numbers.
  uint64_t order = nextOrder_;
  for (const Change& c : pending_) {
    auto drop = [&](TouchTarget* t) {
      rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const Row& r) { return r.target == t; }),
                 rows.end());
    };
    switch (c.kind) {
      case Change::Add:
        // Mirrors insert, where a new registration replaces the old one of the same target.
        drop(c.target);
        rows.push_back(Row{c.target, c.priority, c.swallows, order++});
        break;
      case Change::Remove:
        drop(c.target);
        break;
      case Change::RemoveAll:
        rows.clear();
        break;
      case Change::Priority:
        for (Row& r : rows)
          if (r.target == c.target) r.priority = c.priority;
        break;
      case Change::Swallows:
        for (Row& r : rows)
          if (r.target == c.target) r.swallows = c.swallows;
        break;
    }
  }
  // Must stay the same rule as in sortHandlers, or the reported order would differ from the order
  // of delivery.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    return a.order > b.order;
  });
  std::vector<TouchHandlerInfo> out;
  for (const Row& r : rows)
    out.push_back(TouchHandlerInfo{r.target, dynamic_cast<Node*>(r.target), r.priority, r.swallows});
  return out;
}

void TouchDispatcher::finishDispatch() {
  // A handler may feed in another touch event, which nests dispatches; only the outermost one
  // applies the changes, since the outer loops are still running.
  if (--dispatching_ == 0) applyPending();
}

void TouchDispatcher::touchBegan(const Point& location, int id) {
  // A finger that goes down again without having come up first cancels its old touch.
  if (touches_.count(id) != 0) touchCancelled(id);
  RefPtr<Touch> touch = RefPtr<Touch>::adopt(new Touch(id, location));
  // Stored before the handlers are asked, so that activeTouch finds the touch from within
  // onTouchBegan.
  touches_[id] = touch;

  // The handlers as they stand now, each kept alive until the delivery is over.
  std::vector<std::shared_ptr<Handler>> asked = handlers_;
  std::vector<RefPtr<Ref>> alive(asked.size());
  for (size_t i = 0; i < asked.size(); ++i) alive[i] = asked[i]->ref;
  ++dispatching_;
  for (const auto& h : asked) {
    if (h->target->onTouchBegan(touch.get())) {
      h->claimed.push_back(touch);
      // Only a claim swallows. If A claims without swallowing and B claims and swallows, both get
      // the touch and a later C is never asked.
      if (h->swallows) break;
    }
  }
  finishDispatch();
}

void TouchDispatcher::deliver(Touch* touch, Phase phase) {
  std::vector<std::shared_ptr<Handler>> asked = handlers_;
  std::vector<RefPtr<Ref>> alive(asked.size());
  for (size_t i = 0; i < asked.size(); ++i) alive[i] = asked[i]->ref;
  ++dispatching_;
  for (const auto& h : asked) {
    // Looked up when the handler's turn comes, so a claim ended by a nested event during this loop
    // is no longer served.
    auto it = std::find_if(h->claimed.begin(), h->claimed.end(),
                           [&](const RefPtr<Touch>& t) { return t.get() == touch; });
    if (it == h->claimed.end()) continue;
    // The claim goes before the callback, so a nested event cannot deliver this touch to the
    // handler again. The caller's reference keeps the touch alive.
    if (phase != Phase::Moved) h->claimed.erase(it);
    switch (phase) {
      case Phase::Moved:
        h->target->onTouchMoved(touch);
        break;
      case Phase::Ended:
        h->target->onTouchEnded(touch);
        break;
      case Phase::Cancelled:
        h->target->onTouchCancelled(touch);
        break;
    }
    if (h->swallows) break;
  }
  finishDispatch();
}

void TouchDispatcher::touchMoved(const Point& location, int id) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  // A handler may end the touch during the move, which takes it out of touches_; this reference
  // keeps it valid until delivery is over.
  RefPtr<Touch> touch = it->second;
  touch->moveTo(location);
  deliver(touch.get(), Phase::Moved);
}

void TouchDispatcher::touchEnded(const Point& location, int id) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  RefPtr<Touch> touch = it->second;
  // Taken out before delivery, so a handler that starts a new touch with the same id does not
  // cancel this one.
  touches_.erase(it);
  touch->moveTo(location);
  deliver(touch.get(), Phase::Ended);
}

void TouchDispatcher::touchEnded(int id) {
  auto it = touches_.find(id);
  // Ending at the current location makes the previous location equal to it, so handlers see a
  // delta of zero.
  if (it != touches_.end()) touchEnded(it->second->getLocation(), id);
}

void TouchDispatcher::touchCancelled(int id) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  RefPtr<Touch> touch = it->second;
  touches_.erase(it);
  // The location is left as it was at the last event, as a cancel brings no position of its own.
  deliver(touch.get(), Phase::Cancelled);
}

void TouchDispatcher::drag(const Point& to, int steps) {
  Touch* touch = activeTouch();
  if (touch == nullptr) return;
  // Copied because each move rewrites the touch's location, while the steps are measured from the
  // start.
  const Point from = touch->getLocation();
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    float f = static_cast<float>(i) / static_cast<float>(steps);
    // From (0,0) to (90,0) in 3 steps the moves go to 30, 60 and 90. The last one uses the target
    // itself, so rounding cannot miss it. If a handler ends the touch midway, touchMoved ignores
    // the remaining steps.
    touchMoved(i == steps ? to : from + (to - from) * f);
  }
}

Touch* TouchDispatcher::activeTouch(int id) const {
  auto it = touches_.find(id);
  return it == touches_.end() ? nullptr : it->second.get();
}

}  // namespace stage
