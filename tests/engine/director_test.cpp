/*
 * Checks the order of work within a director frame, and how scenes, the clock and the main loop
 * behave around it. Probe nodes and a few callbacks write to the fixture's journal, so a test can
 * compare a whole run of events with an expected list. Requests such as a scene change are only
 * recorded when made and take effect in a later part of a frame, which is why most tests ask
 * first, then call step() and then look. step(0) makes a frame without moving the clock.
 */
#include <gtest/gtest.h>

#include "engine/InstantActions.h"
#include "engine/MainThreadQueue.h"
#include "support/stage_fixture.h"

namespace {

using stage::Director;
using stage::Node;
using stage::Scene;
using stage_test::Journal;
using stage_test::StageTest;

// A node that notes its stage steps, its update and its timer.
class Probe : public Node {
 public:
  Probe(Journal* journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  // The note follows the base call, so a line in the journal means that the node's own stage step
  // has returned.
  void onEnter() override {
    Node::onEnter();
    journal_->add(name_ + " enter");
  }
  void onExit() override {
    Node::onExit();
    journal_->add(name_ + " exit");
  }
  void update(float) override { journal_->add(name_ + " update"); }
  void tick(float) {
    journal_->add(name_ + " timer");
    // Called after the note, so whatever the callback causes stands behind the timer line in the
    // journal.
    if (onTick) onTick();
  }
  std::function<void()> onTick;

 private:
  Journal* journal_;
  std::string name_;
};

// Notes its own destruction. Left to the autorelease pool, it marks the moment when the pool is
// drained.
struct Mortal : stage::Ref {
  explicit Mortal(Journal* j) : journal(j) {}
  ~Mortal() override { journal->add("drained"); }
  Journal* journal;
};

// The caller gets no reference of its own, so the scene must reach the director or a RefPtr before
// the pool is next drained.
Scene* sceneWith(Node* child) {
  Scene* scene = Scene::create();
  scene->addChild(child);
  return scene;
}

class Frame : public StageTest {};

TEST_F(Frame, RunsQueueActionsUpdatesTimersSceneChangeThenDrain) {
  auto* oldProbe = stage::autoreleased(new Probe(&journal, "old"));
  stage::RefPtr<Probe> oldHeld(oldProbe);  // to look at it once its scene is gone
  director()->runWithScene(sceneWith(oldProbe));
  director()->step(0);
  auto* newProbe = stage::autoreleased(new Probe(&journal, "new"));
  Scene* next = sceneWith(newProbe);
  stage::RefPtr<Scene> nextHeld(next);
  // Forgets the old scene's enter line, so that the list below holds one frame only.
  journal.clear();

  Director::runOnMainThread([&] { journal.add("queue"); });
  oldProbe->runAction(stage::CallFunc::create([&] { journal.add("action"); }));
  oldProbe->scheduleUpdate();
  // An interval of 0 makes the timer fire in the next frame, whatever its length.
  oldProbe->schedule(STAGE_SEL_SCHEDULE(Probe::tick), 0);
  Scene* oldScene = director()->getRunningScene();
  // Asks for the new scene in the middle of the frame, from a node of the scene that is to go. The
  // old scene has to stay until the timers are done, and the autoreleased object has to outlive
  // the scene change.
  oldProbe->onTick = [&] {
    director()->replaceScene(next);
    EXPECT_EQ(director()->getRunningScene(), oldScene) << "a scene change waits for the end of the frame";
    (new Mortal(&journal))->autorelease();
  };

  director()->step(1.0 / 60);

  EXPECT_EQ(journal.lines(), (std::vector<std::string>{"queue", "action", "old update", "old timer",
                                                       "old exit", "new enter", "drained"}));
  EXPECT_EQ(director()->getRunningScene(), next);
  EXPECT_FALSE(oldProbe->isRunning());
  EXPECT_TRUE(newProbe->isRunning());
  EXPECT_FALSE(oldProbe->isScheduled(STAGE_SEL_SCHEDULE(Probe::tick))) << "the old scene is cleaned up";
}

TEST_F(Frame, SceneAskedForBetweenFramesComesOnStageAtTheEndOfTheNextOne) {
  auto* probe = stage::autoreleased(new Probe(&journal, "first"));
  director()->runWithScene(sceneWith(probe));
  // Even with no scene running, the first one waits for a frame.
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  EXPECT_TRUE(journal.lines().empty());
  director()->step(0);
  EXPECT_EQ(journal.lines(), std::vector<std::string>{"first enter"});
}

TEST_F(Frame, LaterRequestInTheSameFrameWinsAndTheEarlierNeverComesOnStage) {
  runScene();
  auto* a = stage::autoreleased(new Probe(&journal, "a"));
  auto* b = stage::autoreleased(new Probe(&journal, "b"));
  director()->replaceScene(sceneWith(a));
  director()->replaceScene(sceneWith(b));
  director()->step(0);
  // The first scene was never entered, so it leaves no exit line either.
  EXPECT_EQ(journal.lines(), std::vector<std::string>{"b enter"});
}

TEST_F(Frame, ClockMovesOnlyWithFramesFromItsEpoch) {
  director()->setClockEpochMicros(1'000'000);
  EXPECT_EQ(director()->currentTimeMicros(), 1'000'000);
  // 1.5 seconds are 90 frames of 1/60, which take the clock from 1,000,000 to 2,500,000
  // microseconds.
  director()->advance(1.5);
  EXPECT_EQ(director()->getTotalFrames(), 90u);
  EXPECT_EQ(director()->currentTimeMicros(), 2'500'000);
  director()->advance(0.01);  // shorter than a frame: one short frame
  EXPECT_EQ(director()->getTotalFrames(), 91u);
  EXPECT_EQ(director()->currentTimeMicros(), 2'510'000);
  director()->step(2.0);
  EXPECT_EQ(director()->currentTimeMicros(), 4'510'000);
}

TEST_F(Frame, StoppedAnimationRunsNothingAndStopsTheClock) {
  runScene();
  Director::runOnMainThread([&] { journal.add("queue"); });
  director()->stopAnimation();
  const int64_t before = director()->currentTimeMicros();
  director()->advance(1);
  EXPECT_EQ(director()->currentTimeMicros(), before);
  EXPECT_TRUE(journal.lines().empty());
  // The function queued before the stop was kept, not dropped, and runs in the first frame after
  // the restart.
  director()->startAnimation();
  director()->step(0);
  EXPECT_EQ(journal.lines(), std::vector<std::string>{"queue"});
}

TEST_F(Frame, EndTakesTheSceneOffStageAndStopsTheLoop) {
  auto* probe = stage::autoreleased(new Probe(&journal, "p"));
  director()->runWithScene(sceneWith(probe));
  director()->step(0);
  probe->schedule(STAGE_SEL_SCHEDULE(Probe::tick), 0);
  probe->onTick = [&] { director()->end(); };
  // end() is called in the first frame, which still runs to its close and takes the scene off
  // stage; the loop then returns 1 instead of using its limit of 100.
  EXPECT_EQ(director()->mainLoop(100), 1u);
  EXPECT_TRUE(director()->isEnded());
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  EXPECT_EQ(journal.lines(), (std::vector<std::string>{"p enter", "p timer", "p exit"}));
}

TEST_F(Frame, MainLoopRunsUpToItsFrameLimitWithExactFrames) {
  director()->setClockEpochMicros(0);
  EXPECT_EQ(director()->mainLoop(3), 3u);
  // Three frames are 3/60 second. Rounding each frame to 16,667 microseconds would add up to
  // 50,001.
  EXPECT_EQ(director()->currentTimeMicros(), 50'000);
}

TEST_F(Frame, ResetLeavesNothingBehind) {
  auto* probe = stage::autoreleased(new Probe(&journal, "p"));
  director()->runWithScene(sceneWith(probe));
  director()->step(0);
  auto* layer = stage::Layer::create();
  layer->setTouchEnabled(true);
  director()->getRunningScene()->addChild(layer);
  probe->schedule(STAGE_SEL_SCHEDULE(Probe::tick), 1);
  probe->runAction(stage::CallFunc::create([] {}));
  Director::runOnMainThread([] {});
  // Asked for but never shown, so reset() has a waiting scene to drop as well as the running one.
  director()->replaceScene(Scene::create());

  director()->reset();

  EXPECT_EQ(director()->getRunningScene(), nullptr);
  EXPECT_EQ(director()->getNextScene(), nullptr);
  EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
  EXPECT_EQ(director()->getActionManager()->targetCount(), 0u);
  EXPECT_TRUE(director()->getTouchDispatcher()->handlers().empty());
  EXPECT_EQ(stage::MainThreadQueue::instance().pending(), 0u);
  EXPECT_EQ(stage::AutoreleasePool::current().size(), 0u);
  // The running scene left the stage in the regular way, with its exit step.
  EXPECT_EQ(journal.lines().back(), "p exit");
}

TEST_F(Frame, ShowAllKeepsTheWholeDesignAndConvertsFramePixels) {
  // A 720 x 1280 surface showing a 640 x 960 design: scale 1.125, bars of 100 pixels top and bottom.
  director()->setFrameSize(720, 1280);
  director()->setDesignResolutionSize(640, 960);
  // The smaller ratio wins: 720 / 640 = 1.125 against 1280 / 960 = 1.33. The design is then 1080
  // pixels high, leaving 200 to share between the bars.
  EXPECT_FLOAT_EQ(director()->getContentScale(), 1.125f);
  EXPECT_EQ(director()->getVisibleSize(), stage::Size(640, 960));
  EXPECT_EQ(director()->getWinSize(), stage::Size(640, 960));
  EXPECT_EQ(director()->getVisibleOrigin(), stage::Point(0, 0));
  // Frame pixels count downwards from the top and design points upwards from the bottom, so the
  // pixel row just below the upper bar is y 960.
  stage::Point topLeft = director()->convertFramePixelToDesign(0, 100);
  EXPECT_FLOAT_EQ(topLeft.x, 0);
  EXPECT_FLOAT_EQ(topLeft.y, 960);
  stage::Point centre = director()->convertFramePixelToDesign(360, 640);
  EXPECT_FLOAT_EQ(centre.x, 320);
  EXPECT_FLOAT_EQ(centre.y, 480);
}

}  // namespace
