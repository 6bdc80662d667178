/*
 * Checks how the scheduler turns stepped time into timer calls and per-frame updates, using
 * targets that merely count what reaches them. A test schedules a target, moves the director's
 * clock with step (one frame of the given length) or advance (many frames), then compares the
 * counts. Hooks run inside a tick let a test change the schedule in the middle of a frame. Targets
 * that are local variables and still have a repeating timer at the end of a test are mostly taken
 * off the scheduler by hand, since it would otherwise outlast them.
 */
#include <gtest/gtest.h>

#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Probe.h"
#include "support/stage_fixture.h"

namespace {

using stage::Node;
using stage_test::StageTest;

// A plain Ref target (timers are not only for nodes).
struct Counter : stage::Ref {
  void tick(float dt) {
    ++calls;
    given.push_back(dt);
    // The hook runs last, so it already sees this call in the count; the tests rely on that with
    // conditions such as calls == 1.
    if (onTick) onTick(this);
  }
  int calls = 0;
  std::vector<float> given;
  std::function<void(Counter*)> onTick;
};

// Counts timer calls and per-frame updates separately, because a node can have both at once.
struct NodeCounter : Node {
  void tick(float) { ++calls; }
  void update(float) override { ++updates; }
  int calls = 0;
  int updates = 0;
};

class Timers : public StageTest {
 protected:
  stage::Scheduler* scheduler() { return director()->getScheduler(); }
  const stage::SelSchedule tick = STAGE_SEL_SCHEDULE(Counter::tick);
};

TEST_F(Timers, CatchUpFiresOncePerIntervalHoweverTimeIsStepped) {
  struct Case {
    const char* how;
    std::function<void(stage::Director*)> run;
  };
  const Case cases[] = {
      {"600 frames of 1/60 s", [](stage::Director* d) { d->advance(10); }},
      {"one 10-s frame", [](stage::Director* d) { d->step(10); }},
      {"frames of 0.3 s",
       [](stage::Director* d) {
         // 33 frames of 0.3 s make 9.9 s and the last 0.1 s completes 10. No frame length divides
         // the interval evenly here, yet ten calls are still due.
         for (int i = 0; i < 33; ++i) d->step(0.3);
         d->step(0.1);
       }},
  };
  for (const Case& c : cases) {
    director()->reset();
    Counter counter;
    scheduler()->schedule(tick, &counter, 1.0f, false);
    c.run(director());
    EXPECT_EQ(counter.calls, 10) << c.how;
    // Each call is given the interval and not the frame length: the single 10-s frame yields ten
    // calls of 1 s, not one of 10.
    for (float dt : counter.given) EXPECT_FLOAT_EQ(dt, 1.0f) << c.how;
    // The counter dies at the end of this pass while its timer would repeat forever, so the timer
    // has to go first.
    scheduler()->unscheduleAllForTarget(&counter);
  }
}

TEST_F(Timers, RepeatAndDelayCountCallsAfterTheFirst) {
  Counter counter;
  scheduler()->schedule(tick, &counter, 1.0f, 2, 0.5f, false);  // at 0.5, 1.5 and 2.5 s
  director()->advance(0.49);
  EXPECT_EQ(counter.calls, 0);
  director()->advance(0.01);
  EXPECT_EQ(counter.calls, 1);
  // The first call reports the delay it waited for, 0.5 s, rather than the 1-s interval.
  EXPECT_FLOAT_EQ(counter.given[0], 0.5f);
  director()->advance(2);
  EXPECT_EQ(counter.calls, 3);
  EXPECT_FALSE(scheduler()->isScheduled(tick, &counter));
  director()->advance(5);
  EXPECT_EQ(counter.calls, 3);
}

TEST_F(Timers, SchedulingAgainUpdatesTheIntervalInsteadOfDoubling) {
  Counter counter;
  scheduler()->schedule(tick, &counter, 1.0f, false);
  scheduler()->schedule(tick, &counter, 2.0f, false);
  ASSERT_EQ(stage::inspect::timersOf(&counter).size(), 1u);
  EXPECT_FLOAT_EQ(stage::inspect::timersOf(&counter)[0].interval, 2.0f);
  // Calls at 2, 4 and 6 s. Had the 1-s timer stayed beside the new one, there would be nine.
  director()->advance(6);
  EXPECT_EQ(counter.calls, 3);
  scheduler()->unschedule(STAGE_SEL_SCHEDULE(Counter::tick), &counter);
  scheduler()->unschedule(STAGE_SEL_SCHEDULE(Counter::tick), &counter);  // harmless
  EXPECT_EQ(scheduler()->timerCount(), 0u);
}

TEST_F(Timers, TimerReschedulesItselfFromInsideItsCallback) {
  Counter counter;
  counter.onTick = [&](Counter* c) {
    if (c->calls == 1) scheduler()->schedule(tick, c, 3.0f, false);  // 1 s, then every 3 s
  };
  scheduler()->schedule(tick, &counter, 1.0f, false);
  director()->advance(1);
  EXPECT_EQ(counter.calls, 1);
  // The new interval counts from the call at 1 s, so 3.9 s is still too early and the next call
  // falls at 4 s.
  director()->advance(2.9);
  EXPECT_EQ(counter.calls, 1);
  director()->advance(0.1);
  EXPECT_EQ(counter.calls, 2);
  // Even inside one long frame the new interval holds from the call on.
  director()->reset();
  Counter again;
  again.onTick = [&](Counter* c) {
    if (c->calls == 1) scheduler()->schedule(tick, c, 3.0f, false);
  };
  scheduler()->schedule(tick, &again, 1.0f, false);
  director()->step(7);  // 1, 4, 7
  EXPECT_EQ(again.calls, 3);
}

TEST_F(Timers, TimerUnschedulesItselfAndIsNotCalledAgainInTheSameFrame) {
  Counter counter;
  counter.onTick = [&](Counter* c) { scheduler()->unschedule(tick, c); };
  scheduler()->schedule(tick, &counter, 1.0f, false);
  // Five intervals fit in this frame, but the catch-up has to stop after the first call removes
  // the timer.
  director()->step(5);
  EXPECT_EQ(counter.calls, 1);
  EXPECT_FALSE(scheduler()->isScheduled(tick, &counter));
}

TEST_F(Timers, OneShotScheduledAgainFromItsLastCallStartsANewTimer) {
  Counter counter;
  counter.onTick = [&](Counter* c) {
    EXPECT_FALSE(scheduler()->isScheduled(tick, c)) << "a timer making its last call is already gone";
    // Zero repeats with a 1-s delay is a single call, so each call starts its own successor: calls
    // at 1, 2 and 3 s, after which the condition ends the chain.
    if (c->calls < 3) scheduler()->schedule(tick, c, 0.0f, 0, 1.0f, false);
  };
  scheduler()->schedule(tick, &counter, 0.0f, 0, 1.0f, false);
  director()->advance(2.5);
  EXPECT_EQ(counter.calls, 2);
  director()->advance(10);
  EXPECT_EQ(counter.calls, 3);
}

TEST_F(Timers, NotPausedTimerOnANodeNeverOnStageFiresEvery15Seconds) {
  stage::RefPtr<NodeCounter> helper = stage::RefPtr<NodeCounter>::adopt(new NodeCounter());
  // The final false means not paused. Scheduling directly like this skips the wait for the stage
  // that a node's own schedule method brings.
  scheduler()->schedule(STAGE_SEL_SCHEDULE(NodeCounter::tick), helper.get(), 15.0f, false);
  director()->advance(14.9);
  EXPECT_EQ(helper->calls, 0);
  director()->advance(0.1);
  EXPECT_EQ(helper->calls, 1);
  director()->advance(30);
  EXPECT_EQ(helper->calls, 3);
  EXPECT_FALSE(helper->isRunning());
}

TEST_F(Timers, NodeTimersAndUpdatesWaitUntilTheNodeComesOnStage) {
  stage::Scene* scene = runScene();
  // This reference keeps the node alive while it has no parent, both before it is added and
  // between its two stays on stage.
  auto held = stage::RefPtr<NodeCounter>::adopt(new NodeCounter());
  NodeCounter* node = held.get();
  node->schedule(STAGE_SEL_SCHEDULE(NodeCounter::tick), 1.0f);
  node->scheduleUpdate();
  director()->advance(3);
  EXPECT_EQ(node->calls, 0);
  EXPECT_EQ(node->updates, 0);

  scene->addChild(node);
  director()->advance(2);
  // The 3 s spent off stage do not count: two intervals pass from the moment it is added, and 2 s
  // at 60 frames a second give 120 updates.
  EXPECT_EQ(node->calls, 2);
  EXPECT_EQ(node->updates, 120);

  node->removeFromParentAndCleanup(false);  // off stage without clean-up: paused, kept
  director()->advance(2);
  EXPECT_EQ(node->calls, 2);
  scene->addChild(node);
  director()->advance(1);
  EXPECT_EQ(node->calls, 3);

  node->removeFromParent();  // with clean-up: gone
  EXPECT_FALSE(node->isScheduled(STAGE_SEL_SCHEDULE(NodeCounter::tick)));
  EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(node));
}

TEST_F(Timers, SomethingScheduledDuringAFrameStartsCountingInTheNext) {
  Counter early, late;
  stage::Scene* scene = runScene();
  // Scheduled from an action (inside the frame at t = 1/60): its first 1-s call comes at 1 + 1/60.
  scene->runAction(stage::CallFunc::create([&] { scheduler()->schedule(tick, &late, 1.0f, false); }));
  scheduler()->schedule(tick, &early, 1.0f, false);  // between frames: first call at 1 s
  director()->advance(1);
  EXPECT_EQ(early.calls, 1);
  // After 60 frames the late timer has counted only 59 of them, because the frame that created it
  // is left out.
  EXPECT_EQ(late.calls, 0);
  director()->advance(1.0 / 60);
  EXPECT_EQ(late.calls, 1);
}

TEST_F(Timers, UpdatesRunByPriorityThenOrder) {
  std::vector<std::string> order;
  struct Named : Node {
    Named(std::vector<std::string>* o, std::string n) : out(o), name(std::move(n)) {}
    void update(float) override { out->push_back(name); }
    std::vector<std::string>* out;
    std::string name;
  };
  Named a(&order, "a"), b(&order, "b"), c(&order, "c");
  scheduler()->scheduleUpdate(&a, 5, false);
  scheduler()->scheduleUpdate(&b, -1, false);
  scheduler()->scheduleUpdate(&c, 5, false);
  director()->step(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
  // The nodes live on the stack, so their updates must be unscheduled before they are destroyed.
  for (Named* n : {&a, &b, &c}) scheduler()->unscheduleAllForTarget(n);
}

TEST_F(Timers, PausedTargetKeepsItsTimeUntilResumed) {
  Counter counter;
  scheduler()->schedule(tick, &counter, 1.0f, false);
  director()->advance(0.5);
  scheduler()->pauseTarget(&counter);
  director()->advance(5);
  EXPECT_EQ(counter.calls, 0);
  scheduler()->resumeTarget(&counter);
  // The half second from before the pause is kept: 0.5 + 0.5 reaches the interval, and the 5
  // paused seconds add nothing.
  director()->advance(0.5);
  EXPECT_EQ(counter.calls, 1);
  scheduler()->unscheduleAllForTarget(&counter);
}

}  // namespace
