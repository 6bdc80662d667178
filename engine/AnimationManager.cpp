/*
 * Animates node properties from keyframes, running one named timeline at a time. Timelines are
 * declared first, then addKeyframes() fills channels, each a node and property with a base value
 * and keys per timeline. runTimeline() needs an attached root, on which it runs a TimelineAction;
 * the steps of that action call advance(), which moves the clock, writes the channels through
 * apply(), calls due callbacks and reports completion. action_ and running_ say what is live,
 * while runCount_ lets advance() notice that a callback has started another run.
 */
#include "engine/AnimationManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/StepTime.h"

namespace stage {

// What the root keeps: it lets the manager go, and tells it so, when the root goes.
class RootKeeper : public Ref {
 public:
  explicit RootKeeper(AnimationManager* manager) : manager_(manager) {}
  // The manager may outlive the root, so it has to forget it here; manager_ is still held while
  // this body runs.
  ~RootKeeper() override { manager_->detachFromRoot(); }
  AnimationManager* manager() const { return manager_.get(); }

 private:
  RefPtr<AnimationManager> manager_;
};

// The running timeline as an action on the root: the Director's frames drive it.
class TimelineAction : public Action {
 public:
  TimelineAction(AnimationManager* manager, std::string name, double seconds)
      : manager_(manager), name_(std::move(name)), seconds_(seconds) {}
  const char* kind() const override { return "Timeline"; }
  std::string describe() const override {
    char text[32];
    std::snprintf(text, sizeof text, " %.2fs", seconds_);
    return "Timeline \"" + name_ + "\"" + text;
  }
  void step(double dt) override {
    // Once the manager has moved on to another action, a late step of this one must not advance
    // the new run's clock.
    if (manager_->action_ == this) manager_->advance(dt);
  }
  // Does not look at time: advance() clears action_ at the end of a run, and that is what makes
  // this true.
  bool isDone() const override { return manager_->action_ != this; }
  void stop() override {
    Action::stop();
    // Covers a stop that comes from outside, such as the removal of all the root's actions: the
    // manager then ends its run as well.
    manager_->actionStopped(this);
  }

 private:
  RefPtr<AnimationManager> manager_;
  std::string name_;
  double seconds_;
};

namespace {

unsigned char channelByte(float v) {
  // Clamped before the cast, so out-of-range values do not wrap: 300 gives 255, -3 gives 0 and
  // 254.6 rounds to 255.
  return static_cast<unsigned char>(std::lround(std::max(0.0f, std::min(255.0f, v))));
}

bool numbersOf(const Json::Value& v, unsigned n, float* out) {
  if (!v.isArray() || v.size() != n) return false;
  // All elements are checked before the first is written, so a failure leaves out untouched.
  for (unsigned i = 0; i < n; ++i)
    if (!v[i].isNumeric()) return false;
  for (unsigned i = 0; i < n; ++i) out[i] = v[i].asFloat();
  return true;
}

}  // namespace

AnimationManager* AnimationManager::create() {
  return autoreleased(new AnimationManager());
}

AnimationManager::~AnimationManager() = default;

AnimationManager* AnimationManager::forRoot(const Node* root) {
  // A root may carry a user object of another type; the cast then gives null, as it does for no
  // object at all.
  auto* keeper = root != nullptr ? dynamic_cast<RootKeeper*>(root->getUserObject()) : nullptr;
  return keeper != nullptr ? keeper->manager() : nullptr;
}

void AnimationManager::attachToRoot(Node* root) {
  if (root == nullptr) return;
  root_ = root;
  RefPtr<RootKeeper> keeper = RefPtr<RootKeeper>::adopt(new RootKeeper(this));
  root->setUserObject(keeper.get());
}

void AnimationManager::detachFromRoot() {
  // Comes first because it needs root_ to take the action off the node.
  stopAction();
  running_ = nullptr;
  root_ = nullptr;
  channels_.clear();
}

// --- timelines and keyframes

void AnimationManager::addTimeline(const std::string& name, float duration,
                                   std::vector<std::pair<float, std::string>> callbacks) {
  Timeline timeline;
  timeline.name = name;
  timeline.duration = std::max(0.0f, duration);
  for (auto& c : callbacks) timeline.callbacks.emplace_back(c.first, std::move(c.second));
  // advance() walks the callbacks with a single index and so needs ascending times; the stable
  // sort keeps the given order for equal ones.
  std::stable_sort(timeline.callbacks.begin(), timeline.callbacks.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  timelines_.push_back(std::move(timeline));
}

const AnimationManager::Timeline* AnimationManager::find(const std::string& name) const {
  // When two timelines share a name, the one added first is found.
  for (const Timeline& t : timelines_)
    if (t.name == name) return &t;
  return nullptr;
}

std::vector<std::string> AnimationManager::timelineNames() const {
  std::vector<std::string> names;
  for (const Timeline& t : timelines_) names.push_back(t.name);
  return names;
}

float AnimationManager::timelineDuration(const std::string& name) const {
  const Timeline* t = find(name);
  // Zero is a valid duration, so an unknown name is told apart by -1.
  return t != nullptr ? static_cast<float>(t->duration) : -1.0f;
}

const std::vector<AnimationManager::Key>* AnimationManager::Channel::keysOf(
    const std::string& timeline) const {
  for (const auto& k : keys)
    if (k.first == timeline) return &k.second;
  return nullptr;
}

AnimationManager::Channel* AnimationManager::channel(Node* node, Property property) {
  for (Channel& c : channels_)
    if (c.node == node && c.property == property) return &c;
  Channel c;
  c.node = node;
  // The root's user object holds this manager, so holding the root in turn would make a cycle that
  // keeps both alive.
  if (node != root_) c.keep = node;
  c.property = property;
  // Read once, when the channel is made. Later changes to the node do not alter it, and timelines
  // without keys for this property return to it.
  c.base = current(c);
  channels_.push_back(std::move(c));
  return &channels_.back();
}

void AnimationManager::addKeyframes(Node* node, const Json::Value& keyframes, LoadProblems* problems) {
  // Faulty parts are reported and skipped while the rest is still loaded; without a problems list
  // the skipping is silent.
  auto problem = [&](const std::string& text) {
    if (problems != nullptr) problems->push_back(text);
  };
  if (node == nullptr) return;
  if (!keyframes.isObject()) {
    problem("keyframes: expects {\"<timeline>\": {\"<property>\": [[time, value], ...]}}");
    return;
  }
  static const std::pair<const char*, Property> kProperties[] = {
      {"position", Property::Position}, {"scale", Property::Scale}, {"rotation", Property::Rotation},
      {"opacity", Property::Opacity},   {"color", Property::Color}, {"visible", Property::Visible},
      {"frame", Property::Frame}};
  for (const std::string& timeline : keyframes.getMemberNames()) {
    const Timeline* declared = find(timeline);
    if (declared == nullptr) {
      problem("keyframes of timeline \"" + timeline + "\", which the file does not declare");
      continue;
    }
    const Json::Value& properties = keyframes[timeline];
    if (!properties.isObject()) {
      problem("keyframes of timeline \"" + timeline + "\": expects {\"<property>\": [[time, value], ...]}");
      continue;
    }
    for (const std::string& name : properties.getMemberNames()) {
      auto found = std::find_if(std::begin(kProperties), std::end(kProperties),
                                [&](const auto& p) { return name == p.first; });
      if (found == std::end(kProperties)) {
        problem("keyframes of \"" + timeline + "\": \"" + name + "\" is no animated property");
        continue;
      }
      const Property property = found->second;
      if (property == Property::Frame && dynamic_cast<Sprite*>(node) == nullptr) {
        problem("keyframes of \"" + timeline + "\": \"frame\" on a node that is no sprite");
        continue;
      }
      const Json::Value& list = properties[name];
      std::vector<Key> keys;
      // A list that is no array gives no rounds, leaving keys empty for the report after the loop.
      for (Json::ArrayIndex i = 0; list.isArray() && i < list.size(); ++i) {
        const Json::Value& k = list[i];
        Key key{0, {}};
        // The order of the tests matters: k is indexed only once it is known to be an array of
        // two.
        bool ok = k.isArray() && k.size() == 2 && k[0].isNumeric() && k[0].asDouble() >= 0;
        if (ok) {
          key.time = k[0].asDouble();
          const Json::Value& v = k[1];
          switch (property) {
            case Property::Position:
              ok = numbersOf(v, 2, key.value.n);
              break;
            case Property::Scale:
              if (v.isNumeric()) {
                // A single number scales both axes: 2 is stored as 2, 2.
                key.value.n[0] = key.value.n[1] = v.asFloat();
              } else {
                ok = numbersOf(v, 2, key.value.n);
              }
              break;
            case Property::Rotation:
            case Property::Opacity:
              ok = v.isNumeric();
              if (ok) key.value.n[0] = v.asFloat();
              break;
            case Property::Color:
              ok = numbersOf(v, 3, key.value.n);
              break;
            case Property::Visible:
              ok = v.isBool();
              if (ok) key.value.flag = v.asBool();
              break;
            case Property::Frame:
              ok = v.isString();
              if (ok) key.value.text = v.asString();
              break;
          }
        }
        if (!ok) {
          problem("keyframes of \"" + timeline + "\", \"" + name + "\": keyframe " + std::to_string(i) +
                  " is no [time, value] of this property");
          continue;
        }
        // Reported but kept, since it still shapes the values before the end: with keys at 0 and 3
        // in a timeline of 2 seconds, a number stops two thirds of the way.
        if (key.time > declared->duration + kTimeEpsilon)
          problem("keyframes of \"" + timeline + "\", \"" + name + "\": keyframe " + std::to_string(i) +
                  " comes after the timeline's end");
        keys.push_back(std::move(key));
      }
      if (keys.empty()) {
        problem("keyframes of \"" + timeline + "\", \"" + name + "\": expects [[time, value], ...]");
        continue;
      }
      // valueAt() needs ascending times. Equal times keep their file order, which allows a jump:
      // with keys at 0, 1, 1 and 2, values run towards the first key at 1 and go on from the
      // second.
      std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
      // Asked for only after the list proved usable, because a new channel takes part in every
      // later run.
      Channel* c = channel(node, property);
      auto same =
          std::find_if(c->keys.begin(), c->keys.end(), [&](const auto& k) { return k.first == timeline; });
      if (same != c->keys.end()) {
        // Keys given again for the same timeline replace the earlier ones; they are not merged.
        same->second = std::move(keys);
      } else {
        c->keys.emplace_back(timeline, std::move(keys));
      }
    }
  }
}

// --- values

AnimationManager::Value AnimationManager::current(const Channel& c) {
  Value v;
  const Node* node = c.node;
  switch (c.property) {
    case Property::Position:
      v.n[0] = node->getPositionX();
      v.n[1] = node->getPositionY();
      break;
    case Property::Scale:
      v.n[0] = node->getScaleX();
      v.n[1] = node->getScaleY();
      break;
    case Property::Rotation:
      v.n[0] = node->getRotation();
      break;
    case Property::Opacity:
      v.n[0] = node->getOpacity();
      break;
    case Property::Color:
      v.n[0] = node->getColor().r;
      v.n[1] = node->getColor().g;
      v.n[2] = node->getColor().b;
      break;
    case Property::Visible:
      v.flag = node->isVisible();
      break;
    case Property::Frame:
      if (auto* sprite = dynamic_cast<const Sprite*>(node)) v.text = sprite->getDisplayFrameName();
      break;
  }
  return v;
}

void AnimationManager::write(const Channel& c, const Value& v) {
  Node* node = c.node;
  switch (c.property) {
    case Property::Position:
      node->setPosition(v.n[0], v.n[1]);
      break;
    case Property::Scale:
      node->setScale(v.n[0], v.n[1]);
      break;
    case Property::Rotation:
      node->setRotation(v.n[0]);
      break;
    case Property::Opacity:
      node->setOpacity(channelByte(v.n[0]));
      break;
    case Property::Color:
      node->setColor(Color3B(channelByte(v.n[0]), channelByte(v.n[1]), channelByte(v.n[2])));
      break;
    case Property::Visible:
      // Channels are written frame after frame, so the setter is called only on a change; the
      // frame name below is treated likewise.
      if (node->isVisible() != v.flag) node->setVisible(v.flag);
      break;
    case Property::Frame:
      if (auto* sprite = dynamic_cast<Sprite*>(node);
          sprite != nullptr && sprite->getDisplayFrameName() != v.text)
        sprite->setDisplayFrameName(v.text);
      break;
  }
}

namespace {

// Numbers move linearly from a to b; a flag or a frame name keeps a's value until b's time.
template <typename V>
V mix(const V& a, const V& b, double f, bool stepped) {
  // With f below 1 the earlier value holds, so a flag or frame name switches only when b is
  // reached.
  if (stepped) return f >= 1 ? b : a;
  V out = a;
  // Mixes all three numbers whatever the property; write() reads just those it needs. From 10 to
  // 20 at f 0.25 gives 12.5.
  for (int i = 0; i < 3; ++i) out.n[i] = static_cast<float>(a.n[i] + (b.n[i] - a.n[i]) * f);
  return out;
}

}  // namespace

AnimationManager::Value AnimationManager::valueAt(const Channel& c, double time) const {
  const std::vector<Key>* keys = running_ != nullptr ? c.keysOf(running_->name) : nullptr;
  // No run, or no keys for this property in the running timeline: the base value stands in.
  if (keys == nullptr) return c.base;
  // Before the first key and after the last, the nearest key's value holds; nothing is
  // extrapolated.
  if (time <= keys->front().time) return keys->front().value;
  if (time + kTimeEpsilon >= keys->back().time) return keys->back().value;
  const bool stepped = c.property == Property::Visible || c.property == Property::Frame;
  for (size_t i = 1; i < keys->size(); ++i) {
    const Key& b = (*keys)[i];
    if (time + kTimeEpsilon < b.time) {  // a time within the epsilon of a keyframe is the keyframe's
      const Key& a = (*keys)[i - 1];
      const double span = b.time - a.time;
      // The epsilon can choose this pair slightly before a's time, making the quotient negative,
      // hence the clamp. With keys at 1 and 3, time 1.5 gives 0.25.
      const double f = span > 0 ? std::max(0.0, std::min(1.0, (time - a.time) / span)) : 1.0;
      return mix(a.value, b.value, f, stepped);
    }
  }
  return keys->back().value;
}

void AnimationManager::apply(double elapsed) {
  // While tweening, channels blend from their values at the start of the run to the timeline's
  // values at time 0: with a tween of 0.5, elapsed 0.2 is 0.4 of the way. Needs running_ to be
  // set.
  const bool tweening = tween_ > 0 && elapsed + kTimeEpsilon < tween_;
  for (size_t i = 0; i < channels_.size(); ++i) {
    const Channel& c = channels_[i];
    const bool animated = c.keysOf(running_->name) != nullptr;
    if (tweening) {
      const bool stepped = c.property == Property::Visible || c.property == Property::Frame;
      // tweenFrom_ matches channels_ by index. A channel added since the snapshot has no entry
      // there and starts from its base.
      const Value& from = i < tweenFrom_.size() ? tweenFrom_[i] : c.base;
      // Flags and frame names cannot be blended, so they take the start value at once.
      write(c, stepped ? valueAt(c, 0) : mix(from, valueAt(c, 0), elapsed / tween_, false));
    } else if (animated) {
      // Timeline time starts after the tween; the epsilon can end the tween slightly early, so a
      // negative difference is raised to 0.
      write(c, valueAt(c, std::max(0.0, elapsed - tween_)));
    } else if (!restWritten_) {
      write(c, c.base);  // the properties this timeline leaves alone go back to the file's values, once
    }
  }
  // From here on the channels without keys are left alone, so other code can change those
  // properties during the rest of the run.
  if (!tweening) restWritten_ = true;
}

// --- running

bool AnimationManager::runTimeline(const std::string& name, float tweenSeconds) {
  const Timeline* timeline = find(name);
  if (timeline == nullptr) {
    logTagged("stage", "AnimationManager: no timeline \"%s\"", name.c_str());
    return false;
  }
  if (root_ == nullptr) {
    logTagged("stage", "AnimationManager: timeline \"%s\" has no root node to run on", name.c_str());
    return false;
  }
  // The old action may hold the last reference to this manager, and stopAction() can release it.
  RefPtr<AnimationManager> self(this);
  stopAction();
  tween_ = std::max(0.0f, tweenSeconds);
  tweenFrom_.clear();
  if (tween_ > 0)
    for (const Channel& c : channels_) tweenFrom_.push_back(current(c));
  running_ = timeline;
  // Tells an advance() further up the call stack, whose callback led here, that its run is over.
  ++runCount_;
  elapsed_ = 0;
  nextCallback_ = 0;
  restWritten_ = false;
  // Puts the first values on the nodes now instead of waiting for the first step.
  apply(0);

  auto* action = new TimelineAction(this, timeline->name, tween_ + timeline->duration);
  action->autorelease();
  // Set before runAction(), because the action compares itself with action_ to decide whether it
  // may step and whether it is done.
  action_ = action;
  root_->runAction(action);
  return true;
}

void AnimationManager::advance(double dt) {
  if (running_ == nullptr) return;
  // A callback may drop the last outside reference to the manager while this method still uses it.
  RefPtr<AnimationManager> self(this);
  const Timeline* timeline = running_;
  const uint64_t run = runCount_;
  elapsed_ += dt;
  const double total = tween_ + timeline->duration;
  const bool done = elapsed_ + kTimeEpsilon >= total;
  // The last step is cut to the exact end: with total 2 and elapsed 2.03, values are taken at 2.
  const double t = done ? total : elapsed_;
  apply(t);

  // Callback times count from the end of the tween, so none is due before it.
  if (t + kTimeEpsilon >= tween_) {
    const double local = t - tween_;
    // A long delta calls several in order: after a step of 0.5, those at 0.2 and 0.4 both run. The
    // run check ends the loop when a callback has started another timeline, whose index
    // nextCallback_ now is.
    while (runCount_ == run && nextCallback_ < timeline->callbacks.size() &&
           timeline->callbacks[nextCallback_].first <= local + kTimeEpsilon) {
      // The index moves on before the call, and also when no function is set, so a passed callback
      // is not made up for later.
      std::string callback = timeline->callbacks[nextCallback_++].second;
      if (keyframeFunction_) {
        // Called through a copy, so the callback can replace keyframeFunction_ without destroying
        // the function it runs in.
        KeyframeFunction function = keyframeFunction_;
        function(callback);
      }
    }
  }
  if (!done || runCount_ != run) return;  // not yet, or a callback ran or stopped a timeline

  // Cleared before the completion call, which may start the next timeline; that run then finds
  // nothing to stop and its own state is not wiped afterwards.
  running_ = nullptr;
  action_ = nullptr;  // the action is done; the action manager removes it
  const std::string name = timeline->name;
  if (completedFunction_) {
    CompletedFunction function = completedFunction_;
    function(name);
  } else if (completedTarget_ && completedSelector_ != nullptr) {
    RefPtr<Ref> target = completedTarget_;
    (target.get()->*completedSelector_)();
  }
}

void AnimationManager::stopAction() {
  if (action_ == nullptr) return;
  TimelineAction* action = action_;
  // Cleared before the root stops the action: its stop() calls actionStopped(), which then sees
  // another action_ and returns.
  action_ = nullptr;
  running_ = nullptr;
  if (root_ != nullptr) root_->stopAction(action);
}

void AnimationManager::actionStopped(TimelineAction* action) {
  // A replaced action may be stopped late; it must not end the run that followed it.
  if (action_ != action) return;
  action_ = nullptr;
  running_ = nullptr;
}

void AnimationManager::stop() {
  // The action being stopped may hold the last reference, and running_ is still written after it
  // is gone.
  RefPtr<AnimationManager> self(this);
  stopAction();
  running_ = nullptr;
}

const std::string& AnimationManager::getRunningTimelineName() const {
  // The result is a reference, so the empty name has to outlive the call.
  static const std::string kNone;
  return running_ != nullptr ? running_->name : kNone;
}

// --- completion

void AnimationManager::setCompletedCallback(Ref* target, SelCall selector) {
  // Setting one kind of completion callback clears the other, so at most one is called when a run
  // ends.
  completedFunction_ = nullptr;
  completedTarget_ = target;
  completedSelector_ = selector;
}

void AnimationManager::setCompletedCallback(CompletedFunction function) {
  completedTarget_.reset();
  completedSelector_ = nullptr;
  completedFunction_ = std::move(function);
}

void AnimationManager::clearCompletedCallback() {
  completedTarget_.reset();
  completedSelector_ = nullptr;
  completedFunction_ = nullptr;
}

}  // namespace stage
