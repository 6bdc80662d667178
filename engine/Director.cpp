/*
 * Drives everything from step(): the clock moves first, then queued functions, actions and timers
 * run, and only then may the scene change or the loop end. Scene requests merely fill next_, so
 * running code never loses its scene in the middle of a frame. advance() and mainLoop() are two
 * ways of feeding step(), one by an amount of time and one in real time. Touches come in
 * separately, converted from pixels to design points.
 */
#include "engine/Director.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scene.h"
#include "engine/StepTime.h"

namespace stage {

Director* Director::getInstance() {
  // Never destroyed: nodes that outlive main() may still reach it from their destructors.
  static Director* director = new Director();
  return director;
}

Director::Director()
    : epochMicros_(std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count()) {}

// --- geometry

void Director::setFrameSize(float width, float height) {
  frameSize_ = Size(width, height);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
  // getContentScale() divides by the design size, so an empty one is refused and the previous size
  // stays.
  if (width <= 0 || height <= 0) {
    logAssertion("design resolution must not be empty", __FUNCTION__, __LINE__);
    return;
  }
  designSize_ = Size(width, height);
}

float Director::getContentScale() const {
  // A scale of 0 would make convertFramePixelToDesign() divide by zero, so an empty frame counts
  // as scale 1.
  if (frameSize_.width <= 0 || frameSize_.height <= 0) return 1;
  return std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
}

Point Director::convertFramePixelToDesign(float px, float py) const {
  // With a 1500 x 1920 frame and a 640 x 960 design the scale is min(2.34, 2) = 2, leaving bars of
  // 110 pixels left and right. Pixel (110, 1920) becomes (0, 0) and pixel (750, 0) becomes (320,
  // 960). Pixels in the bars give points outside the design area.
  const float scale = getContentScale();
  const float viewportX = (frameSize_.width - designSize_.width * scale) / 2;
  const float viewportY = (frameSize_.height - designSize_.height * scale) / 2;
  return Point((px - viewportX) / scale, (frameSize_.height - py - viewportY) / scale);
}

void Director::touchBeganAtPixel(int id, float px, float py) {
  touchDispatcher_.touchBegan(convertFramePixelToDesign(px, py), id);
}

void Director::touchMovedAtPixel(int id, float px, float py) {
  touchDispatcher_.touchMoved(convertFramePixelToDesign(px, py), id);
}

void Director::touchEndedAtPixel(int id, float px, float py) {
  touchDispatcher_.touchEnded(convertFramePixelToDesign(px, py), id);
}

void Director::touchCancelledAtPixel(int id) {
  touchDispatcher_.touchCancelled(id);
}

// --- scenes

void Director::runWithScene(Scene* scene) {
  replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
  if (scene == nullptr) {
    logAssertion("replaceScene with a null scene", __FUNCTION__, __LINE__);
    return;
  }
  next_ = scene;
}

void Director::changeScene() {
  if (!next_) return;
  // next_ is emptied before any scene callback runs, so a replaceScene() made from onExit or
  // onEnter is not wiped here but stays as a new request.
  RefPtr<Scene> incoming = next_;
  next_.reset();
  if (incoming == running_) return;
  stopRunningScene();
  running_ = incoming;
  ++sceneSwitches_;
  Node::enterStage(incoming.get());
}

void Director::stopRunningScene() {
  // This reference keeps the scene alive through its callbacks and clean-up. running_ is reset
  // last, so getRunningScene() still returns the outgoing scene during them.
  RefPtr<Scene> outgoing = running_;
  if (!outgoing) return;
  if (outgoing->isRunning()) Node::leaveStage(outgoing.get());
  outgoing->cleanup();
  running_.reset();
}

// --- the loop

void Director::end() {
  endRequested_ = true;
}

void Director::step(double dt) {
  if (ended_ || !animating_) return;
  // A negative delta counts as zero, so the clock does not run backwards.
  dt = std::max(dt, 0.0);
  scheduler_.markFrameStart();
  actionManager_.markFrameStart();
  totalTime_ += dt;
  lastDelta_ = dt;
  ++frames_;

  MainThreadQueue::instance().runPending();
  actionManager_.update(dt);
  scheduler_.update(dt);
  changeScene();
  if (endRequested_) {
    next_.reset();
    stopRunningScene();
    ended_ = true;
  }
  AutoreleasePool::current().drain();
}

void Director::advance(double seconds) {
  double left = seconds;
  // 0.04 s gives two frames of 1/60 s and one of about 0.0067 s. A remainder within kTimeEpsilon
  // is rounding left over from the subtractions and gets no frame of its own.
  while (left > kTimeEpsilon && !ended_ && animating_) {
    const double dt = left + kTimeEpsilon >= kFrameSeconds ? std::min(left, kFrameSeconds) : left;
    step(dt);
    left -= dt;
  }
}

uint64_t Director::mainLoop(uint64_t maxFrames) {
  using Clock = std::chrono::steady_clock;
  const auto frame =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
  auto next = Clock::now();
  uint64_t ran = 0;
  while (!ended_ && (maxFrames == 0 || ran < maxFrames)) {
    // Deadlines are added up from the start rather than measured from now, so after a slow frame
    // the next sleeps shorten until the loop has caught up. While the animation is stopped the
    // loop keeps waiting, and those turns do not count towards maxFrames.
    next += frame;
    if (animating_) {
      step(kFrameSeconds);
      ++ran;
    }
    std::this_thread::sleep_until(next);
  }
  return ran;
}

void Director::runOnMainThread(std::function<void()> fn) {
  MainThreadQueue::instance().post(std::move(fn));
}

// --- clock

int64_t Director::currentTimeMicros() const {
  return epochMicros_ + std::llround(totalTime_ * 1e6);
}

void Director::reset() {
  next_.reset();
  // The scene leaves before the lists are cleared, so whatever its exit callbacks schedule or
  // register is swept away too.
  stopRunningScene();
  actionManager_.removeAllActions();
  scheduler_.unscheduleAll();
  touchDispatcher_.removeAllHandlers();
  MainThreadQueue::instance().clear();
  AutoreleasePool::current().drain();
  // What the drain released may have scheduled or registered something on its way out.
  actionManager_.removeAllActions();
  scheduler_.unscheduleAll();
  touchDispatcher_.removeAllHandlers();
  endRequested_ = false;
  ended_ = false;
  animating_ = true;
  totalTime_ = 0;
  lastDelta_ = 0;
  frames_ = 0;
  frameSize_ = Size(640, 960);
  designSize_ = Size(640, 960);
}

}  // namespace stage
