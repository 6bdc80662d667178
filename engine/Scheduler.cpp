/*
 * Keeps updates and timers in two lists of shared entries, with one paused flag per target beside
 * them. A frame runs over copies of the lists, so callbacks may schedule and unschedule freely; an
 * entry's removed flag tells the running copy to skip it. Updates and timers draw their order
 * numbers from one counter, and the frame mark is compared with these to hold back what was
 * scheduled during the frame.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/StepTime.h"

namespace stage {

Scheduler::Timer* Scheduler::findTimer(SelSchedule selector, const Ref* target) const {
  for (const auto& t : timers_)
    if (t->target == target && t->selector == selector) return t.get();
  return nullptr;
}

// emplace leaves an existing entry alone, so `paused` counts only for a target with nothing
// scheduled yet.
void Scheduler::noteTarget(Ref* target, bool paused) {
  paused_.emplace(target, paused);
}

// Call it after the entry has left its list, or the target still looks used. Dropping the flag
// lets the next schedule set a new paused state.
void Scheduler::forgetTargetIfUnused(Ref* target) {
  bool used =
      std::any_of(timers_.begin(), timers_.end(), [&](const auto& t) { return t->target == target; }) ||
      std::any_of(updates_.begin(), updates_.end(), [&](const auto& u) { return u->target == target; });
  if (!used) paused_.erase(target);
}

void Scheduler::schedule(SelSchedule selector, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused) {
  if (selector == nullptr || target == nullptr) {
    logAssertion("schedule without a selector or a target", __FUNCTION__, __LINE__);
    return;
  }
  interval = std::max(interval, 0.0f);
  // The delay and paused arguments are ignored here; a first delay still pending stays as it was.
  if (Timer* existing = findTimer(selector, target)) {
    existing->interval = interval;
    existing->repeat = repeat;
    return;
  }
  noteTarget(target, paused);
  auto timer = std::make_shared<Timer>();
  timer->target = target;
  timer->selector = selector;
  timer->interval = interval;
  timer->repeat = repeat;
  timer->delay = std::max(delay, 0.0f);
  timer->order = nextOrder_++;
  timers_.push_back(std::move(timer));
}

void Scheduler::removeTimer(const std::shared_ptr<Timer>& timer) {
  timer->removed = true;
  auto it = std::find(timers_.begin(), timers_.end(), timer);
  if (it != timers_.end()) timers_.erase(it);
  forgetTargetIfUnused(timer->target);
}

void Scheduler::unschedule(SelSchedule selector, Ref* target) {
  for (const auto& t : timers_) {
    if (t->target == target && t->selector == selector) {
      // t refers to the list's own element, which removeTimer erases and then still reads the
      // timer; the copy keeps it alive.
      std::shared_ptr<Timer> keep = t;
      removeTimer(keep);
      return;
    }
  }
}

bool Scheduler::isScheduled(SelSchedule selector, Ref* target) const {
  return findTimer(selector, target) != nullptr;
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused) {
  auto* updatable = dynamic_cast<Updatable*>(target);
  if (updatable == nullptr) {
    logAssertion("scheduleUpdate on a target without update()", __FUNCTION__, __LINE__);
    return;
  }
  if (isUpdateScheduled(target)) return;
  noteTarget(target, paused);
  auto entry = std::make_shared<Update>(Update{target, updatable, priority, nextOrder_++});
  // upper_bound finds the place after equal priorities: adding 0 to 0, 0, 5 inserts at index 2.
  auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                             [](int p, const std::shared_ptr<Update>& u) { return p < u->priority; });
  updates_.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(Ref* target) {
  auto it =
      std::find_if(updates_.begin(), updates_.end(), [&](const auto& u) { return u->target == target; });
  if (it == updates_.end()) return;
  (*it)->removed = true;
  updates_.erase(it);
  forgetTargetIfUnused(target);
}

bool Scheduler::isUpdateScheduled(const Ref* target) const {
  return std::any_of(updates_.begin(), updates_.end(), [&](const auto& u) { return u->target == target; });
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
  for (auto& t : timers_)
    if (t->target == target) t->removed = true;
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->removed; }),
                timers_.end());
  unscheduleUpdate(target);
  // Needed on its own, because unscheduleUpdate returns early for a target that has only timers.
  paused_.erase(target);
}

void Scheduler::unscheduleAll() {
  for (auto& t : timers_) t->removed = true;
  for (auto& u : updates_) u->removed = true;
  timers_.clear();
  updates_.clear();
  paused_.clear();
}

// A target with nothing scheduled has no entry, so pausing it is not remembered.
void Scheduler::pauseTarget(Ref* target) {
  auto it = paused_.find(target);
  if (it != paused_.end()) it->second = true;
}

void Scheduler::resumeTarget(Ref* target) {
  auto it = paused_.find(target);
  if (it != paused_.end()) it->second = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
  auto it = paused_.find(target);
  return it != paused_.end() && it->second;
}

void Scheduler::runTimer(const std::shared_ptr<Timer>& timer, double dt) {
  timer->elapsed += dt;
  // With delay 3, interval 1 and a frame of 5, the calls get 3, 1 and 1 and elapsed ends at 0.
  // Both conditions are tested again after each call, since the callback may have removed the
  // timer or paused the target.
  while (!timer->removed && !isTargetPaused(timer->target)) {
    double due = timer->delay > 0 ? timer->delay : timer->interval;
    double given;
    if (due <= 0) {  // every frame
      given = timer->elapsed;
      timer->elapsed = 0;
    } else {
      // Frame times that add up to just under the due time still count; the max then keeps elapsed
      // from going negative.
      if (timer->elapsed + kTimeEpsilon < due) break;
      timer->elapsed = std::max(0.0, timer->elapsed - due);
      given = due;
    }
    timer->delay = 0;
    // A repeat of 2 gives three calls: it drops to 1, then 0, and the third call removes the
    // timer.
    if (timer->repeat == 0) {
      removeTimer(timer);  // the last call: gone before it is made
    } else if (timer->repeat != kRepeatForever) {
      --timer->repeat;
    }
    RefPtr<Ref> keep(timer->target);
    (timer->target->*(timer->selector))(static_cast<float>(given));
    // A timer with nothing to wait for would stay due forever, so it leaves after one call.
    if (due <= 0) break;
  }
}

void Scheduler::update(double dt) {
  // The mark serves one update; the reset to the maximum means that a call without
  // markFrameStart() holds nothing back.
  const uint64_t mark = frameMark_;
  frameMark_ = std::numeric_limits<uint64_t>::max();

  std::vector<std::shared_ptr<Update>> updates = updates_;
  for (const auto& u : updates) {
    if (u->removed || u->order >= mark || isTargetPaused(u->target)) continue;
    RefPtr<Ref> keep(u->target);
    u->updatable->update(static_cast<float>(dt));
  }

  // Copied after the updates ran, so it can contain timers they just scheduled; the order test
  // skips those. With a mark of 7, a timer numbered 7 waits for the next frame.
  std::vector<std::shared_ptr<Timer>> timers = timers_;
  for (const auto& t : timers) {
    if (t->removed || t->order >= mark || isTargetPaused(t->target)) continue;
    runTimer(t, dt);
  }
}

std::vector<TimerInfo> Scheduler::timersOf(const Ref* target) const {
  std::vector<TimerInfo> out;
  for (const auto& t : timers_)
    if (t->target == target)
      out.push_back(
          TimerInfo{t->selector, static_cast<float>(t->interval), t->repeat, static_cast<float>(t->delay)});
  return out;
}

}  // namespace stage
