#pragma once
// Per-frame updates and interval timers on Ref targets, driven by the Director once a frame.
//
// Rules:
//  - Per-frame updates run first, lower priority value first, equal priorities in the order they were
//    scheduled. Timers run after them, in the order they were first scheduled.
//  - A timer catches up: it fires once for every full interval that has passed, so a 1-s timer fires
//    ten times in one 10-s frame, as it does over 600 frames of 1/60 s. Each call is given the
//    timer's interval (the delay for a delayed first call). An interval of 0 fires once every frame
//    with that frame's delta.
//  - repeat is the number of calls after the first (0: one call; kRepeatForever: no end). delay is
//    the wait before the first call (0: one interval).
//  - Scheduling a selector that is already scheduled for the target keeps the one timer: it takes the
//    new interval and repeat count and keeps its elapsed time. Once a timer has made its last call it
//    is gone, so scheduling it again from inside that call starts a new timer.
//  - Unscheduling what is not scheduled is harmless. A timer may unschedule or reschedule itself (or
//    any other) from inside its callback; an unscheduled timer is never called again, not even later
//    in the same frame.
//  - Something scheduled during a frame starts counting at the next frame (the Director marks the
//    start of each frame); something scheduled between frames (a touch, a test) counts from the next
//    frame on, whose delta covers the time since it was scheduled.
//  - Paused is a state of the target, shared by its update and timers. A target gets the `paused`
//    argument when it has nothing scheduled yet; afterwards pauseTarget/resumeTarget change it. Nodes
//    schedule paused while they are not on stage and are resumed when they come on stage.
//  - The scheduler does not retain its targets; it retains a target while calling it. A target
//    unschedules everything before it goes away (Node does so in its destructor).

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"

namespace stage {

// What a per-frame update calls. Node implements it.
class Updatable {
 public:
  virtual ~Updatable() = default;
  virtual void update(float dt) = 0;
};

constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

// One scheduled timer, as tests and tools see it.
struct TimerInfo {
  SelSchedule selector;
  float interval;
  unsigned repeat;  // calls left after the next one (kRepeatForever: no end)
  float delay;      // the first call's wait; 0 once the first call is made
};

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void schedule(SelSchedule selector, Ref* target, float interval, unsigned repeat, float delay, bool paused);
  void schedule(SelSchedule selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, kRepeatForever, 0.0f, paused);
  }
  void unschedule(SelSchedule selector, Ref* target);
  bool isScheduled(SelSchedule selector, Ref* target) const;

  // The target must implement Updatable (every Node does); otherwise nothing is scheduled and the
  // assertion log says so. A second call keeps the first update and its priority.
  void scheduleUpdate(Ref* target, int priority, bool paused);
  void unscheduleUpdate(Ref* target);
  bool isUpdateScheduled(const Ref* target) const;

  // Timers and update of the target.
  void unscheduleAllForTarget(Ref* target);
  // Everything of every target (Director::reset).
  void unscheduleAll();

  void pauseTarget(Ref* target);
  void resumeTarget(Ref* target);
  bool isTargetPaused(const Ref* target) const;

  // One frame: updates, then timers. markFrameStart() (the Director calls it when a frame begins)
  // keeps what is scheduled from then on out of this frame.
  void markFrameStart() { frameMark_ = nextOrder_; }
  void update(double dt);

  // Introspection.
  std::vector<TimerInfo> timersOf(const Ref* target) const;
  size_t timerCount() const { return timers_.size(); }
  size_t updateCount() const { return updates_.size(); }

 private:
  struct Timer {
    Ref* target;
    SelSchedule selector;
    double interval;
    unsigned repeat;
    double delay;
    uint64_t order;
    double elapsed = 0;
    bool removed = false;
  };
  struct Update {
    Ref* target;
    Updatable* updatable;
    int priority;
    uint64_t order;
    bool removed = false;
  };

  Timer* findTimer(SelSchedule selector, const Ref* target) const;
  void noteTarget(Ref* target, bool paused);
  void forgetTargetIfUnused(Ref* target);
  void runTimer(const std::shared_ptr<Timer>& timer, double dt);
  void removeTimer(const std::shared_ptr<Timer>& timer);

  std::vector<std::shared_ptr<Timer>> timers_;    // in the order first scheduled
  std::vector<std::shared_ptr<Update>> updates_;  // by priority, then order
  std::unordered_map<const Ref*, bool> paused_;   // targets with something scheduled
  uint64_t nextOrder_ = 0;
  uint64_t frameMark_ = std::numeric_limits<uint64_t>::max();
};

}  // namespace stage
