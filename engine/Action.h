#pragma once
// Actions: changes of a node over stepped time (interval actions) or at one moment (instant ones).
//
// An action is started on its node when it is run (start values are taken then) and is stepped by
// the ActionManager once a frame with that frame's delta; an interval action that reaches its
// duration is given its final state exactly (a move ends exactly at its target) and is removed. An
// action object runs on one node at a time.

#include <string>

#include "engine/Ref.h"

namespace stage {

class Node;

class Action : public Ref {
 public:
  // A short name for descriptions ("MoveBy", "Sequence", ...).
  virtual const char* kind() const = 0;
  // Kind and parameters, nested for composite actions: "Sequence(MoveBy 0.50s, CallFunc)".
  virtual std::string describe() const;

  virtual void startWithTarget(Node* target) { target_ = target; }
  // Ends the action early or after its last step; it no longer has a target.
  virtual void stop() { target_ = nullptr; }
  virtual void step(double dt) = 0;
  virtual bool isDone() const = 0;
  // Applies progress t, 0 to 1.
  virtual void update(double /*t*/) {}

  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;
  int tag_ = -1;
};

class FiniteTimeAction : public Action {
 public:
  double getDuration() const { return duration_; }

 protected:
  explicit FiniteTimeAction(double duration) : duration_(duration > 0 ? duration : 0) {}
  double duration_;
};

// Runs over its duration: step() turns elapsed time into progress for update().
class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(double dt) override;
  bool isDone() const override;
  std::string describe() const override;
  double getElapsed() const { return elapsed_; }

 protected:
  explicit ActionInterval(double duration) : FiniteTimeAction(duration) {}
  double elapsed_ = 0;
};

// Happens once, at its first step (or when a sequence reaches it).
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(double dt) override;
  bool isDone() const override { return done_; }
  void update(double t) override;

 protected:
  ActionInstant() : FiniteTimeAction(0) {}
  virtual void execute() = 0;

 private:
  bool done_ = false;
};

}  // namespace stage
