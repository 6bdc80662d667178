/*
 * Turns stepped time into progress for update(): interval actions add up their deltas and pass a
 * fraction, instant actions pass 1 and run execute() once per start.
 */
#include "engine/Action.h"

#include <cstdio>

#include "engine/StepTime.h"

namespace stage {

std::string Action::describe() const {
  return kind();
}

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
}

void ActionInterval::step(double dt) {
  elapsed_ += dt;
  // Tested before dividing, so a zero duration gives 1; elapsed 0.5 of 2 gives 0.25.
  double t = (elapsed_ + kTimeEpsilon >= duration_) ? 1.0 : elapsed_ / duration_;
  update(t);
}

bool ActionInterval::isDone() const {
  return elapsed_ + kTimeEpsilon >= duration_;
}

std::string ActionInterval::describe() const {
  char text[32];
  std::snprintf(text, sizeof text, " %.2fs", duration_);
  return std::string(kind()) + text;
}

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(double) {
  update(1.0);
}

void ActionInstant::update(double) {
  if (done_) return;
  // Set before execute(), so an update() made from inside it returns at once.
  done_ = true;
  execute();
}

}  // namespace stage
