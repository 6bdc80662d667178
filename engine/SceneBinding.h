#pragma once
// What the scene-file reader asks of the objects it binds to. A screen class implements the member
// assigner and the handler resolver; a node that wants to know when its file has been read implements
// the node-loaded listener. The reader finds them on a target with dynamic_cast.

#include <string>

#include "engine/Control.h"
#include "engine/Ref.h"

namespace stage {

class Node;
class NodeLoader;

// Asked for every named node of a file whose member target is this object ("memberOf": "root" for
// the file's root, "owner" for the reader's owner). The target passed is the object asked (a class
// that is asked for several targets tells them apart by it). Returns whether the name was dealt with
// (the reader logs the names that were not). The assigner keeps the node as it likes (retained, as a
// rule); a node of the wrong type is the assigner's business.
class MemberAssigner {
 public:
  virtual ~MemberAssigner() = default;
  virtual bool assignMember(Ref* target, const std::string& name, Node* node) = 0;
};

// Asked for the function behind each named button whose handler target is this object: a menu item's
// (called with the item) and a control's (a slider's value-changed, a control button's touch-up-inside
// handler). Null: the button gets no handler (it shows, and does nothing).
class HandlerResolver {
 public:
  virtual ~HandlerResolver() = default;
  virtual SelNotify resolveMenuHandler(Ref* target, const std::string& name) = 0;
  virtual SelControl resolveControlHandler(Ref* target, const std::string& name) = 0;
};

// Told, once the whole file has been read, that the node and everything below it are built and bound.
class NodeLoadedListener {
 public:
  virtual ~NodeLoadedListener() = default;
  virtual void onNodesLoaded(Node* node, NodeLoader* loader) = 0;
};

}  // namespace stage
