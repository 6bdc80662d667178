/*
 * Turns a normalised time t, from 0 to 1, into node properties, and builds composites that share
 * out that time among other actions. A simple action reads its start value from the node in
 * startWithTarget(), and update() works from that value, so starting has to come first. Composites
 * take each part through startWithTarget(), update() and stop(), with a last update(1.0) so that
 * it lands on its end value. Their loops test target_ on each pass, so a target cleared while a
 * part runs ends the work. RepeatForever has no total length and passes on raw frame time through
 * step() instead.
 */
#include "engine/IntervalActions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Node.h"
#include "engine/StepTime.h"

namespace stage {
namespace {

// Counts a deadline as met up to kTimeEpsilon early, so that rounding in t * duration_ does not
// hold a part's end back until the next frame.
bool reached(double now, double deadline) {
  return now + kTimeEpsilon >= deadline;
}

double clamp01(double t) {
  return std::min(1.0, std::max(0.0, t));
}

// b - a is rounded to float before t comes in, so t = 1 need not give exactly b. Actions with a
// fixed end value therefore set it directly once t >= 1.
float lerp(float a, float b, double t) {
  return static_cast<float>(a + (b - a) * t);
}

// Rounds to the nearest value: 255 to 0 at t = 0.5 is 127.5 and gives 128. t has to lie in 0 to 1,
// or the result may not fit a byte.
unsigned char lerpByte(unsigned char a, unsigned char b, double t) {
  return static_cast<unsigned char>(std::lround(a + (static_cast<double>(b) - a) * t));
}

// One coordinate of a cubic Bezier curve that starts at 0.
float bezierAt(float c1, float c2, float end, double t) {
  double u = 1 - t;
  // The start point's term drops out because it is 0. At t = 0.5 the weights are 0.375 for c1,
  // 0.375 for c2 and 0.125 for end.
  return static_cast<float>(3 * t * u * u * c1 + 3 * t * t * u * c2 + t * t * t * end);
}

// Null entries are dropped here, so the composites can loop over their parts without a null check.
std::vector<RefPtr<FiniteTimeAction>> keepAll(const std::vector<FiniteTimeAction*>& actions) {
  std::vector<RefPtr<FiniteTimeAction>> kept;
  for (FiniteTimeAction* a : actions)
    if (a != nullptr) kept.emplace_back(a);
  return kept;
}

std::string describeAll(const char* kind, const std::vector<RefPtr<FiniteTimeAction>>& actions) {
  std::string out = std::string(kind) + "(";
  for (size_t i = 0; i < actions.size(); ++i) out += (i ? ", " : "") + actions[i]->describe();
  return out + ")";
}

}  // namespace

// --- MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Point& delta) {
  return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Read anew at each start, so repeated moves add up: a move by 10 repeated 3 times ends 30 away.
  start_ = target->getPosition();
}

// Works from start_ and not from the current position, so the frame rate does not change the path.
// A position set by other code during the move is overwritten at the next update.
void MoveBy::update(double t) {
  if (target_ != nullptr)
    target_->setPosition(lerp(start_.x, start_.x + delta_.x, t), lerp(start_.y, start_.y + delta_.y, t));
}

MoveTo* MoveTo::create(float duration, const Point& position) {
  return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // Needs the start_ that MoveBy::startWithTarget() has just stored, so it has to follow that
  // call.
  delta_ = end_ - start_;
}

void MoveTo::update(double t) {
  if (target_ == nullptr) return;
  // Sets end_ itself, since start_ + delta_ can be slightly off after float rounding.
  if (t >= 1.0)
    target_->setPosition(end_);
  else
    MoveBy::update(t);
}

// --- ScaleTo

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

// Because the start scale comes from the node, a second round inside a Repeat begins at the end
// scale and changes nothing, unless something else has rescaled the node in between.
void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(double t) {
  if (target_ == nullptr) return;
  if (t >= 1.0)
    target_->setScale(endX_, endY_);
  else
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

// --- RotateBy / RotateTo

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
  return autoreleased(new RotateBy(duration, deltaDegrees));
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}

void RotateBy::update(double t) {
  if (target_ != nullptr) target_->setRotation(lerp(start_, start_ + delta_, t));
}

RotateTo* RotateTo::create(float duration, float degrees) {
  return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
  RotateBy::startWithTarget(target);
  // fmod leaves a value between -360 and 360, so one correction is enough to bring it within -180
  // to 180. From 350 to 10 the difference is -340, which becomes +20; from 10 to 350 it is 340,
  // which becomes -20. Exactly half a turn keeps its sign.
  float diff = std::fmod(end_ - start_, 360.0f);
  if (diff > 180) diff -= 360;
  if (diff < -180) diff += 360;
  delta_ = diff;
}

void RotateTo::update(double t) {
  if (target_ == nullptr) return;
  // Finishes on the angle of end_, though the number can differ by whole turns: from 350 to 10 the
  // node ends at 370. Setting end_ here would make the stored rotation jump.
  if (t >= 1.0)
    target_->setRotation(start_ + delta_);
  else
    RotateBy::update(t);
}

// --- fades and tint

FadeTo* FadeTo::create(float duration, unsigned char opacity) {
  return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getOpacity();
}

// The end opacity is set without interpolation at t >= 1; before that each value comes from
// start_, so rounding errors do not build up over the frames.
void FadeTo::update(double t) {
  if (target_ != nullptr) target_->setOpacity(t >= 1.0 ? end_ : lerpByte(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) {
  return autoreleased(new FadeIn(duration));
}
FadeOut* FadeOut::create(float duration) {
  return autoreleased(new FadeOut(duration));
}

TintTo* TintTo::create(float duration, unsigned char r, unsigned char g, unsigned char b) {
  return autoreleased(new TintTo(duration, Color3B(r, g, b)));
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getColor();
}

void TintTo::update(double t) {
  if (target_ == nullptr) return;
  if (t >= 1.0)
    target_->setColor(end_);
  else
    target_->setColor(
        Color3B(lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)));
}

// Has no update() of its own: in a sequence it just takes up time between its neighbours.
DelayTime* DelayTime::create(float duration) {
  return autoreleased(new DelayTime(duration));
}

// --- Bezier

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
  return autoreleased(new BezierBy(duration, config));
}

void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void BezierBy::update(double t) {
  if (target_ == nullptr) return;
  const BezierConfig& c = config_;
  target_->setPosition(start_.x + bezierAt(c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t),
                       start_.y + bezierAt(c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
  return autoreleased(new BezierTo(duration, config));
}

void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  // Offsets are worked out from absolute_, which stays unchanged, so a restart from another
  // position still heads for the same points. start_ has to be set first, by
  // BezierBy::startWithTarget().
  config_.controlPoint1 = absolute_.controlPoint1 - start_;
  config_.controlPoint2 = absolute_.controlPoint2 - start_;
  config_.endPosition = absolute_.endPosition - start_;
}

void BezierTo::update(double t) {
  if (target_ == nullptr) return;
  if (t >= 1.0)
    target_->setPosition(absolute_.endPosition);
  else
    BezierBy::update(t);
}

// --- progress

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
  return autoreleased(new ProgressFromTo(duration, fromPercentage, toPercentage));
}

void ProgressFromTo::update(double t) {
  // The cast gives null both for a missing target and for a node that is not Progressable, so one
  // test covers the two.
  auto* progress = dynamic_cast<Progressable*>(target_);
  if (progress != nullptr) progress->setPercentage(t >= 1.0 ? to_ : lerp(from_, to_, t));
}

// --- Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  auto kept = keepAll(actions);
  if (kept.empty()) return nullptr;
  auto* s = new Sequence(std::move(kept));
  s->autorelease();
  return s;
}

// The base gets 0 because the length is known only after the loop. Parts of 1, 2 and 0.5 seconds
// get the starts 0, 1 and 3 and a total of 3.5.
Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(0), actions_(std::move(actions)) {
  double total = 0;
  for (const auto& a : actions_) {
    starts_.push_back(total);
    total += a->getDuration();
  }
  duration_ = total;
}

std::string Sequence::describe() const {
  return describeAll(kind(), actions_);
}

// Starts no part yet. update() starts each one when its turn comes, so that it reads the node's
// values as the parts before it left them.
void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  // Just the part under way needs stopping: finished ones were stopped in update(), and later ones
  // have not begun.
  if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
  ActionInterval::stop();
}

// One call can finish several parts after a long frame. With parts of 1 and 2 seconds, t = 0.5 is
// 1.5 seconds: the first part is completed and the second gets (1.5 - 1) / 2 = 0.25. current_ does
// not move back, so a smaller t does not rewind finished parts.
void Sequence::update(double t) {
  const double now = t * duration_;
  while (current_ < actions_.size() && target_ != nullptr) {
    FiniteTimeAction* part = actions_[current_].get();
    if (!currentStarted_) {
      part->startWithTarget(target_);
      currentStarted_ = true;
    }
    const double begin = starts_[current_];
    const double d = part->getDuration();
    // t >= 1 completes whatever is left, whatever the rounding. A part of no length has met its
    // deadline as soon as its turn comes, so the division below does not see d = 0.
    if (t >= 1.0 || reached(now, begin + d)) {
      part->update(1.0);
      part->stop();
      ++current_;
      currentStarted_ = false;
      continue;
    }
    // The clamp matters just after a switch: the previous part may have ended up to kTimeEpsilon
    // early, which makes now - begin slightly negative.
    part->update(clamp01((now - begin) / d));
    break;
  }
}

// --- Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  auto kept = keepAll(actions);
  if (kept.empty()) return nullptr;
  auto* s = new Spawn(std::move(kept));
  s->autorelease();
  return s;
}

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(0), actions_(std::move(actions)) {
  for (const auto& a : actions_) duration_ = std::max(duration_, a->getDuration());
}

std::string Spawn::describe() const {
  return describeAll(kind(), actions_);
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // One flag for each part, cleared before the parts start, because stop() and update() index this
  // vector by part.
  finished_.assign(actions_.size(), false);
  for (const auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i)
    if (!finished_[i]) actions_[i]->stop();
  ActionInterval::stop();
}

void Spawn::update(double t) {
  const double now = t * duration_;
  for (size_t i = 0; i < actions_.size() && target_ != nullptr; ++i) {
    if (finished_[i]) continue;
    const double d = actions_[i]->getDuration();
    if (t >= 1.0 || reached(now, d)) {
      // Set before the last update, so that if that update leads to stop() on this spawn, the part
      // is not stopped twice.
      finished_[i] = true;
      actions_[i]->update(1.0);
      actions_[i]->stop();
    } else {
      actions_[i]->update(clamp01(now / d));
    }
  }
}

// --- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  if (action == nullptr || times == 0) return nullptr;
  auto* r = new Repeat(action, times);
  r->autorelease();
  return r;
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * times), inner_(action), times_(times) {}

std::string Repeat::describe() const {
  return std::string(kind()) + " x" + std::to_string(times_) + "(" + inner_->describe() + ")";
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  completed_ = 0;
  inner_->startWithTarget(target);
}

void Repeat::stop() {
  // Between rounds inner_ has already been restarted by update(), so it needs stopping here unless
  // the last round is over.
  if (completed_ < times_) inner_->stop();
  ActionInterval::stop();
}

// With a part of 0.5 seconds repeated 4 times, t = 0.6 is 1.2 seconds: two rounds are completed
// and the third gets (1.2 - 1.0) / 0.5 = 0.4. A part of no length goes through all its rounds in
// one call, so round is not 0 in the division at the end.
void Repeat::update(double t) {
  const double now = t * duration_;
  const double round = inner_->getDuration();
  while (completed_ < times_ && target_ != nullptr && (t >= 1.0 || reached(now, (completed_ + 1) * round))) {
    inner_->update(1.0);
    inner_->stop();
    ++completed_;
    // Restarting makes the part read fresh start values for the new round. After the last round it
    // stays stopped, as stop() expects.
    if (completed_ < times_ && target_ != nullptr) inner_->startWithTarget(target_);
  }
  if (completed_ < times_ && target_ != nullptr) inner_->update(clamp01((now - completed_ * round) / round));
}

// --- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
  if (action == nullptr) return nullptr;
  auto* r = new RepeatForever(action);
  r->autorelease();
  return r;
}

std::string RepeatForever::describe() const {
  return std::string(kind()) + "(" + inner_->describe() + ")";
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  inner_->stop();
  Action::stop();
}

// The inner action keeps its own clock, and the loop lets one long frame run through several short
// rounds.
void RepeatForever::step(double dt) {
  inner_->step(dt);
  while (target_ != nullptr && inner_->isDone()) {
    // Has to be read before the restart, which begins a new round. An elapsed time of 1.3 on a
    // part of 1 second leaves 0.3 to carry over.
    const double over = inner_->getElapsed() - inner_->getDuration();
    inner_->startWithTarget(target_);
    // A part of no length runs once a frame; otherwise the time past the end goes into the next round.
    if (inner_->getDuration() <= kTimeEpsilon || over <= kTimeEpsilon) break;
    inner_->step(over);
  }
}

}  // namespace stage
