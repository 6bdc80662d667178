#pragma once
// Introspection for tests and the desktop host: finding nodes, reading what they show, and what the
// engine is running for them.
//
// Tree dump: one line a node, indented two spaces a level, in child order:
//   <kind> tag=<tag> name="<name>" pos=(<x>,<y>) visible=<0|1> [text="..."|image="..."|...]
// (name only when the node has one; numbers with up to two decimals, trailing zeros dropped).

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

// Whether a player could use the node: on stage, it and its ancestors visible, and enabled when it is
// a menu item or a control.
bool isReachable(const Node* node);
// Taps the node as a finger would: at its centre through the touch dispatcher (priorities, swallowing
// and hidden menus apply). A menu item without a size (made in code from image files, which the engine
// does not decode) cannot be hit and is activated directly, once its menu takes touches. False, with
// nothing done, when the node is not reachable (or such an item's menu is disabled).
bool tapNode(Node* node);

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
