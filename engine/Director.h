#pragma once
// The Director: the screen's geometry, the running scene, and the frame loop with its clock.
//
// One frame (step), in this order:
//  1. the functions queued for the main thread (MainThreadQueue) run;
//  2. actions are stepped;
//  3. per-frame updates run, then timers (see Scheduler for the catch-up rule);
//  4. a scene change asked for before or during the frame happens: the old scene leaves the stage
//     (onExitTransitionDidStart, onExit, clean-up) before the new one comes on stage (onEnter,
//     onEnterTransitionDidFinish);
//  5. if end() was asked for, the running scene leaves the stage and the loop ends;
//  6. the autorelease pool is drained.
// Something scheduled or run during a frame starts counting time in the next one.
//
// The clock is the Director's own: it starts at an epoch (the wall clock when the Director is made,
// unless a test sets one) and moves only with the frames, by each frame's delta. The client reads
// time through currentTimeMicros(), never from the system.
//
// Geometry: the frame is the device's surface in pixels; the design resolution is what the client
// lays out in. Under the show-all policy the whole design area is shown, scaled by
// min(frame width / design width, frame height / design height) and centred (letterboxed); the
// window size, the visible size and the design size are then the same, and the visible origin is
// (0, 0).
//
// Main thread only, except runOnMainThread.

#include <cstdint>
#include <functional>

#include "engine/ActionManager.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "engine/TouchDispatcher.h"

namespace stage {

class Scene;

enum class ResolutionPolicy { ShowAll };

class Director {
 public:
  static Director* getInstance();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // --- geometry
  void setFrameSize(float width, float height);
  const Size& getFrameSize() const { return frameSize_; }
  void setDesignResolutionSize(float width, float height,
                               ResolutionPolicy policy = ResolutionPolicy::ShowAll);
  const Size& getDesignResolutionSize() const { return designSize_; }
  Size getWinSize() const { return designSize_; }
  Size getVisibleSize() const { return designSize_; }
  Point getVisibleOrigin() const { return Point(); }
  // Design points per frame pixel's inverse: frame pixels = design points * scale.
  float getContentScale() const;
  // A frame pixel (origin top-left, y down) as a design point (origin bottom-left, y up).
  Point convertFramePixelToDesign(float px, float py) const;

  // Touch input from the host in frame pixels, handed to the touch dispatcher in design points.
  void touchBeganAtPixel(int id, float px, float py);
  void touchMovedAtPixel(int id, float px, float py);
  void touchEndedAtPixel(int id, float px, float py);
  void touchCancelledAtPixel(int id);

  // --- scenes (no stack, no transitions)
  // Both take effect at the end of the next frame (see the frame order); a later request in the same
  // frame replaces an earlier one, which then never comes on stage.
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  Scene* getRunningScene() const { return running_.get(); }
  Scene* getNextScene() const { return next_.get(); }
  // How many scenes have come on stage since the process began: a number that only grows (reset
  // keeps it), so that a scene can be told from the one before it even where the new scene was
  // given the freed address of the old.
  uint64_t getSceneSwitchCount() const { return sceneSwitches_; }

  // --- the loop
  // Ends the main loop after the current (or next) frame; the running scene leaves the stage and
  // later frames do nothing (until reset).
  void end();
  bool isEnded() const { return ended_; }
  // While the animation is stopped, frames do nothing and the clock stands still.
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }

  // Runs exactly one frame with the given delta (seconds).
  void step(double dt);
  // Runs frames of 1/60 s (the last one shorter when needed) until that much time has passed.
  void advance(double seconds);
  // The desktop host's loop: 60 frames a second in real time, each of exactly 1/60 s on the clock,
  // until end() is called or maxFrames frames have run (0: no limit). Returns the frames run.
  uint64_t mainLoop(uint64_t maxFrames = 0);
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  // Any thread: fn runs on the main thread at the start of the next frame.
  static void runOnMainThread(std::function<void()> fn);

  // --- clock
  int64_t currentTimeMicros() const;
  // Seconds of frame time since the epoch (or the last reset).
  double getTotalTime() const { return totalTime_; }
  uint64_t getTotalFrames() const { return frames_; }
  double getDeltaTime() const { return lastDelta_; }
  void setClockEpochMicros(int64_t epochMicros) { epochMicros_ = epochMicros; }
  int64_t getClockEpochMicros() const { return epochMicros_; }

  Scheduler* getScheduler() { return &scheduler_; }
  ActionManager* getActionManager() { return &actionManager_; }
  TouchDispatcher* getTouchDispatcher() { return &touchDispatcher_; }

  // For tests: no scene, no timers, no actions, no touch handlers, an empty main-thread queue, a
  // drained autorelease pool, the loop not ended and animating, frame time 0 (the epoch is kept),
  // a 640 x 960 frame and design.
  void reset();

 private:
  Director();
  ~Director() = default;
  void changeScene();
  void stopRunningScene();

  Size frameSize_{640, 960};
  Size designSize_{640, 960};

  RefPtr<Scene> running_;
  RefPtr<Scene> next_;
  bool endRequested_ = false;
  bool ended_ = false;
  bool animating_ = true;

  int64_t epochMicros_;
  double totalTime_ = 0;
  double lastDelta_ = 0;
  uint64_t frames_ = 0;
  uint64_t sceneSwitches_ = 0;

  Scheduler scheduler_;
  ActionManager actionManager_;
  TouchDispatcher touchDispatcher_;
};

}  // namespace stage
