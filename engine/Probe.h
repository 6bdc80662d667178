#pragma once
// Introspection for tests and the desktop host: finding nodes, reading what they show, and what the
// engine is running for them.
//
// Tree dump: one line a node, indented two spaces a level, in child order:
//   <kind> tag=<tag> name="<name>" pos=(<x>,<y>) visible=<0|1> [text="..."|image="..."|...]
// (name only when the node has one; numbers with up to two decimals, trailing zeros dropped).

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/TouchDispatcher.h"

namespace stage {
namespace inspect {

// The node reached from root by child tags, one level a tag (first match in child order); the root
// itself for an empty path.
Node* findByTagPath(Node* root, const std::vector<int>& tags);
// The first node of that name in the subtree (root included), depth first in child order.
Node* findByName(Node* root, const std::string& name);
// Every node of that name, in the same order.
std::vector<Node*> findAllByName(Node* root, const std::string& name);
// The first direct child of that kind (a screen among its scene's children), or null; null parent: null.
template <typename T>
T* childOfKind(Node* parent) {
  if (parent == nullptr) return nullptr;
  for (Node* child : parent->getChildren())
    if (auto* found = dynamic_cast<T*>(child)) return found;
  return nullptr;
}

// Whether a person could see and use the node, and if not, why. A node is reachable when it is on
// the running scene, it and its ancestors are visible, its centre lies inside the frame and inside
// every ancestor's children area (Node::childrenAreaInWorld: scroll views, table views, clipping
// nodes, lists that show a band), and, for a menu item or a control, it has a size and it and its
// menu are enabled (a menu whose touches are off counts as disabled).
enum class Reach { Reachable, Missing, OffStage, Hidden, OutsideFrame, Clipped, NoSize, Disabled };
Reach reachOf(const Node* node);
// "reachable", "not found", "not on the running scene", "hidden", "outside the frame", "clipped",
// "without a size", "disabled".
const char* describeReach(Reach reach);
bool isReachable(const Node* node);
// The node's centre (its content rectangle's middle) in world space.
Point centreInWorld(const Node* node);

// Whether the node has that name or is of that kind (Node::kind).
bool hasNameOrKind(const Node* node, const std::string& nameOrKind);
// The first node of that name or kind in the subtree (root included), depth first in child order.
Node* findByNameOrKind(Node* root, const std::string& nameOrKind);
// The first reachable one, in the same order; null when none is.
Node* findReachable(Node* root, const std::string& nameOrKind);
// Why the name or kind cannot be used now: the reach of the first match (Missing when nothing in the
// subtree has it); Reachable when some match is.
Reach reachOfName(Node* root, const std::string& nameOrKind);

// The nearest ancestor with a children area whose area the node's centre lies outside, or null (also
// when the node is hidden or clipped for another reason).
Node* clippingAncestor(const Node* node);

// Taps the node as a finger would: at its centre through the touch dispatcher (priorities,
// swallowing and hidden menus apply). False, with nothing done, when the node is not reachable.
bool tapNode(Node* node);

// A finger's drag through the touch dispatcher, one touch event a frame: down at `from`, `moves`
// equal moves to `to`, `holdFrames` moves that stay at `to` (a finger that stops before it lifts, so
// that a list does not glide on), then up. The caller runs a frame after each event.
class Drag {
 public:
  Drag(const Point& from, const Point& to, int moves = 10, int holdFrames = 0);
  // Sends the next touch event; false, sending nothing, once the finger is up.
  bool next();
  bool finished() const { return sent_ >= moves_ + hold_ + 2; }

 private:
  Point from_, to_;
  int moves_, hold_;
  int sent_ = 0;
};

// Whether two places are more than half a point apart in x or in y: nearer than that, a node has
// not moved.
bool movedApart(const Point& a, const Point& b);

// Waits, as a person would, for a node to stop moving before it is tapped or taken hold of (a row
// that flies in, a card dealt), one look a frame: the node has settled once its centre has stayed
// put (not moved apart) for `stillLooks` looks in a row, and one that never stops (a bobbing button)
// after `maxLooks` looks all the same. Once settled, the next look begins a new wait.
class Stillness {
 public:
  Stillness(int stillLooks, int maxLooks) : stillLooks_(stillLooks), maxLooks_(maxLooks) {}
  // Looks at the node once; true once it has settled.
  bool settled(const Node* node);
  // Forgets the node: the next look begins a new wait.
  void reset() { looks_ = 0; }

 private:
  int stillLooks_, maxLooks_;
  Point at_;       // where the node was seen last
  int still_ = 0;  // for how many looks it has stayed there
  int looks_ = 0;  // for how many looks it has been watched
};

// Scrolls as a person would until the node of a name or kind is reachable: it drags, inside the
// nearest children area that clips the node, from the area's middle so as to bring the node there
// (at most 0.8 of the area's height or width a drag); when nothing of that name is in the tree (a
// list that attaches only the rows near its window), it drags the scene's first list forward (up, or
// left for one that only scrolls sideways), then back once the list ends. After each drag it waits
// for the list to settle. It gives up when the node is neither missing nor clipped (hidden, disabled:
// scrolling cannot help), when no list is there, or when the list no longer moves either way.
class ScrollTo {
 public:
  enum class State { Scrolling, Reached, GaveUp };
  explicit ScrollTo(std::string nameOrKind);
  // One frame's worth: the next touch event of a drag, a frame of waiting, or the next decision.
  // The caller runs a frame after each call while the state is Scrolling.
  State next(Node* root);
  State state() const { return state_; }
  // Why it gave up (empty otherwise).
  const std::string& reason() const { return reason_; }
  int drags() const { return drags_; }

  static constexpr int kMoves = 12;
  static constexpr int kHoldFrames = 3;
  static constexpr int kSettleFrames = 40;
  static constexpr int kMaxDrags = 200;

 private:
  bool startDrag(Node* root);
  State giveUp(const std::string& why);

  std::string name_;
  State state_ = State::Scrolling;
  std::string reason_;
  std::unique_ptr<Drag> drag_;
  int settle_ = 0;
  int drags_ = 0;
  int direction_ = 1;  // target missing: 1 forward, -1 back
  int stillDrags_ = 0;
  bool missing_ = false;       // the last drag looked for a node not in the tree
  RefPtr<Node> holder_;        // the list dragged last
  std::vector<Point> before_;  // where its nodes were before the drag
};

// A label's text (LabelTTF, LabelAtlas); empty for other nodes.
std::string textOf(const Node* node);
// A sprite's frame name or image file (Sprite, Scale9Sprite, a menu item's shown image); empty else.
std::string imageOf(const Node* node);
// A progress timer's percentage; -1 for other nodes.
float percentageOf(const Node* node);

// The node's running actions, described (see Action::describe), in the order they were run.
std::vector<std::string> runningActions(const Node* node);
// The timers of a target on the Director's scheduler.
std::vector<TimerInfo> timersOf(const Ref* target);
// The touch handlers in asking order.
std::vector<TouchHandlerInfo> touchHandlers();

// One line for a node (without indentation) and the whole subtree.
std::string describeNode(const Node* node);
std::string dumpTree(const Node* root);

}  // namespace inspect
}  // namespace stage
