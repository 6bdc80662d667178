#pragma once
// Actions that run over time: moves, scales, rotations, fades, tints, Bezier paths, progress, and
// the composites (sequence, spawn, repeat, repeat-forever). Each create() returns an autoreleased
// action (null for invalid arguments such as an empty sequence).
//
// "To" actions take their start value when they are run and end exactly at the given value; "By"
// actions add to the start value. A sequence runs its parts one after another, a spawn all at once
// (its duration is the longest part's); a repeat runs its part a number of times back to back, time
// left over at the end of one round going into the next.

#include <initializer_list>
#include <vector>

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace stage {

class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Point& delta);
  const char* kind() const override { return "MoveBy"; }
  void startWithTarget(Node* target) override;
  void update(double t) override;

 protected:
  MoveBy(float duration, const Point& delta) : ActionInterval(duration), delta_(delta) {}
  Point delta_, start_;
};

class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, const Point& position);
  const char* kind() const override { return "MoveTo"; }
  void startWithTarget(Node* target) override;
  void update(double t) override;

 private:
  MoveTo(float duration, const Point& position) : MoveBy(duration, Point()), end_(position) {}
  Point end_;
};

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  const char* kind() const override { return "ScaleTo"; }
  void startWithTarget(Node* target) override;
  void update(double t) override;

 private:
  ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
  float endX_, endY_, startX_ = 1, startY_ = 1;
};

class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float deltaDegrees);
  const char* kind() const override { return "RotateBy"; }
  void startWithTarget(Node* target) override;
  void update(double t) override;

 protected:
  RotateBy(float duration, float delta) : ActionInterval(duration), delta_(delta) {}
  float delta_, start_ = 0;
};

// Turns the short way round to the given angle.
class RotateTo : public RotateBy {
 public:
  static RotateTo* create(float duration, float degrees);
  const char* kind() const override { return "RotateTo"; }
  void startWithTarget(Node* target) override;
  void update(double t) override;

 private:
  RotateTo(float duration, float degrees) : RotateBy(duration, 0), end_(degrees) {}
  float end_;
};

// FadeIn and FadeOut are fades to 255 and 0 from the opacity the node has when they start.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, unsigned char opacity);
  const char* kind() const override { return "FadeTo"; }
  void startWithTarget(Node* target) override;
  void update(double t) override;

 protected:
  FadeTo(float duration, unsigned char opacity) : ActionInterval(duration), end_(opacity) {}
  unsigned char end_, start_ = 255;
};

class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  const char* kind() const override { return "FadeIn"; }

 private:
  explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  const char* kind() const override { return "FadeOut"; }

 private:
  explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, unsigned char r, unsigned char g, unsigned char b);
  const char* kind() const override { return "TintTo"; }
  void startWithTarget(Node* target) override;
  void update(double t) override;

 private:
  TintTo(float duration, const Color3B& color) : ActionInterval(duration), end_(color) {}
  Color3B end_, start_;
};

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  const char* kind() const override { return "DelayTime"; }

 private:
  explicit DelayTime(float duration) : ActionInterval(duration) {}
};

// A cubic Bezier path: from the start through the two control points to the end.
struct BezierConfig {
  Point controlPoint1;
  Point controlPoint2;
  Point endPosition;
};

// Control points and end relative to the start position.
class BezierBy : public ActionInterval {
 public:
  static BezierBy* create(float duration, const BezierConfig& config);
  const char* kind() const override { return "BezierBy"; }
  void startWithTarget(Node* target) override;
  void update(double t) override;

 protected:
  BezierBy(float duration, const BezierConfig& config) : ActionInterval(duration), config_(config) {}
  BezierConfig config_;
  Point start_;
};

// Control points and end in the parent's space.
class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float duration, const BezierConfig& config);
  const char* kind() const override { return "BezierTo"; }
  void startWithTarget(Node* target) override;
  void update(double t) override;

 private:
  BezierTo(float duration, const BezierConfig& config) : BezierBy(duration, config), absolute_(config) {}
  BezierConfig absolute_;
};

// What progress actions drive (ProgressTimer implements it), so that they need no node class.
class Progressable {
 public:
  virtual ~Progressable() = default;
  virtual float getPercentage() const = 0;
  virtual void setPercentage(float percentage) = 0;
};

// From one percentage to another on a node that is Progressable (on any other node it does nothing).
class ProgressFromTo : public ActionInterval {
 public:
  static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
  const char* kind() const override { return "ProgressFromTo"; }
  void update(double t) override;

 private:
  ProgressFromTo(float duration, float from, float to) : ActionInterval(duration), from_(from), to_(to) {}
  float from_, to_;
};

class Sequence : public ActionInterval {
 public:
  // Null entries are skipped; no actions at all gives null.
  static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  const char* kind() const override { return "Sequence"; }
  std::string describe() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;

 private:
  explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
  std::vector<RefPtr<FiniteTimeAction>> actions_;
  std::vector<double> starts_;  // each part's start time within the sequence
  size_t current_ = 0;
  bool currentStarted_ = false;
};

class Spawn : public ActionInterval {
 public:
  static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  const char* kind() const override { return "Spawn"; }
  std::string describe() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;

 private:
  explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);
  std::vector<RefPtr<FiniteTimeAction>> actions_;
  std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  const char* kind() const override { return "Repeat"; }
  std::string describe() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;
  unsigned completedRounds() const { return completed_; }

 private:
  Repeat(FiniteTimeAction* action, unsigned times);
  RefPtr<FiniteTimeAction> inner_;
  unsigned times_;
  unsigned completed_ = 0;
};

// Runs an interval action again and again; never done (stop it or its node's actions).
class RepeatForever : public Action {
 public:
  static RepeatForever* create(ActionInterval* action);
  const char* kind() const override { return "RepeatForever"; }
  std::string describe() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(double dt) override;
  bool isDone() const override { return false; }

 private:
  explicit RepeatForever(ActionInterval* action) : inner_(action) {}
  RefPtr<ActionInterval> inner_;
};

}  // namespace stage
