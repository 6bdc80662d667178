#pragma once
// The named timelines of one read scene file, and the one that runs.
//
// A timeline has a duration and keyframed properties of the file's nodes (see engine/README.md,
// "Scene files"): position, scale, rotation, opacity and colour change linearly between keyframes;
// visible and a sprite's frame change at their keyframes. Keyframe callbacks are named points in time.
//
// Running a timeline (runTimeline):
//  - stops the one that runs (without its completion callback);
//  - sets, at once, every property that any timeline of the file animates to its value at the start
//    of the new timeline: the first keyframe's value, or the value the file gave the node for a
//    property this timeline does not animate. With a tween duration d > 0 these properties move from
//    their current values to those start values over d seconds instead, and the timeline starts after
//    them: it ends d + duration seconds after it was run;
//  - is driven by the Director's frames as an action on the file's root node ("Timeline" in the
//    root's running actions). So it waits, like any action, while the root is not on stage, and it
//    stops when the root's actions are stopped (a clean-up, stopAllActions): then no callback comes.
//  - keyframe callbacks are called in time order in the frame that reaches their time (one at time 0
//    in the first frame); the keyframe callback function hears their names.
//  - at the end every property has exactly its last keyframe's value, the running name is cleared,
//    then the completion callback is called with the timeline's name (it may run another timeline).
// The auto-played timeline of a file is run when the file has been read: its start values are set at
// once and its time runs from the first frame in which the root is on stage.
//
// Lifetime: the read root keeps its manager (forRoot() finds it); the manager does not keep the root.
// When the root goes, the manager forgets its nodes and runs nothing more. The manager retains the
// other nodes it animates. A completion callback's target is retained until the callback is cleared
// or replaced: clear it when the target leaves (a target that owns the root would otherwise keep
// itself alive).

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <json/json.h>

#include "engine/Node.h"
#include "engine/NodeLoader.h"
#include "engine/Ref.h"

namespace stage {

class TimelineAction;
class RootKeeper;

class AnimationManager : public Ref {
 public:
  using CompletedFunction = std::function<void(const std::string& timeline)>;
  using KeyframeFunction = std::function<void(const std::string& callback)>;

  static AnimationManager* create();
  // The manager a read root keeps, or null.
  static AnimationManager* forRoot(const Node* root);
  ~AnimationManager() override;

  // Runs the timeline (see above); false, with a log line, when there is none of that name.
  bool runTimeline(const std::string& name, float tweenSeconds = 0);
  // Stops the running timeline where it is (no callback).
  void stop();
  // The running timeline's name; empty when none runs.
  const std::string& getRunningTimelineName() const;
  // Seconds since the running timeline was run (its tween included).
  double getRunningTime() const { return running_ != nullptr ? elapsed_ : 0.0; }

  std::vector<std::string> timelineNames() const;
  bool hasTimeline(const std::string& name) const { return find(name) != nullptr; }
  // The timeline's duration in seconds; -1 when there is none of that name.
  float timelineDuration(const std::string& name) const;
  const std::string& getAutoPlayTimeline() const { return autoPlay_; }
  Node* getRootNode() const { return root_; }

  void setCompletedCallback(Ref* target, SelCall selector);
  void setCompletedCallback(CompletedFunction function);
  void clearCompletedCallback();
  void setKeyframeCallback(KeyframeFunction function) { keyframeFunction_ = std::move(function); }

  // --- building (the scene-file reader)
  void addTimeline(const std::string& name, float duration,
                   std::vector<std::pair<float, std::string>> callbacks);
  void setAutoPlayTimeline(const std::string& name) { autoPlay_ = name; }
  // Makes the root keep this manager (as its user object).
  void attachToRoot(Node* root);
  // Reads a node's "keyframes" object: {"<timeline>": {"<property>": [[time, value], ...]}}. The node's
  // values at this moment are those the timelines that leave a property alone return it to.
  void addKeyframes(Node* node, const Json::Value& keyframes, LoadProblems* problems);

 private:
  friend class TimelineAction;
  enum class Property { Position, Scale, Rotation, Opacity, Color, Visible, Frame };
  struct Value {
    float n[3] = {0, 0, 0};
    bool flag = false;
    std::string text;
  };
  struct Key {
    double time;
    Value value;
  };
  struct Channel {
    Node* node;
    RefPtr<Node> keep;  // null for the root, which keeps this manager
    Property property;
    Value base;
    std::vector<std::pair<std::string, std::vector<Key>>> keys;  // by timeline
    const std::vector<Key>* keysOf(const std::string& timeline) const;
  };
  struct Timeline {
    std::string name;
    double duration;
    std::vector<std::pair<double, std::string>> callbacks;  // by time
  };

  AnimationManager() = default;
  const Timeline* find(const std::string& name) const;
  Channel* channel(Node* node, Property property);
  static Value current(const Channel& c);
  static void write(const Channel& c, const Value& v);
  Value valueAt(const Channel& c, double time) const;
  void apply(double elapsed);
  void advance(double dt);
  void actionStopped(TimelineAction* action);
  void stopAction();
  void detachFromRoot();

  Node* root_ = nullptr;
  std::deque<Timeline> timelines_;  // stays put as timelines are added
  std::vector<Channel> channels_;
  std::string autoPlay_;

  const Timeline* running_ = nullptr;
  TimelineAction* action_ = nullptr;  // held by the action manager while it runs
  double tween_ = 0, elapsed_ = 0;
  size_t nextCallback_ = 0;
  uint64_t runCount_ = 0;     // tells a run from the next one of the same timeline
  bool restWritten_ = false;  // the properties the timeline leaves alone have been set back
  std::vector<Value> tweenFrom_;

  RefPtr<Ref> completedTarget_;
  SelCall completedSelector_ = nullptr;
  CompletedFunction completedFunction_;
  KeyframeFunction keyframeFunction_;

  friend class RootKeeper;
};

}  // namespace stage
