/*
 * Creates nodes that carry a stencil and works out the stencil's world box by chaining its own
 * transform with that of the node holding it.
 */
#include "engine/ClippingNode.h"

namespace stage {

ClippingNode* ClippingNode::create() {
  return autoreleased(new ClippingNode());
}

ClippingNode* ClippingNode::create(Node* stencil) {
  ClippingNode* node = create();
  node->setStencil(stencil);
  return node;
}

ClippingNode* ClippingNode::create(const Rect& clipRect) {
  Node* stencil = Node::create();
  stencil->setPosition(clipRect.origin);
  stencil->setContentSize(clipRect.size);
  return create(stencil);
}

Rect ClippingNode::clipRectInWorld() const {
  if (!stencil_) return Rect();
  const Size& s = stencil_->getContentSize();
  // The stencil is not a child: it lives in this node's space.
  return stencil_->nodeToParentTransform()
      .followedBy(nodeToWorldTransform())
      .applyToRect(Rect(0, 0, s.width, s.height));
}

bool ClippingNode::childrenAreaInWorld(Rect* area) const {
  // An inverted stencil shows what lies outside it, so its box does not bound the children; on
  // false *area is left untouched.
  if (!stencil_ || inverted_) return false;
  *area = clipRectInWorld();
  return true;
}

}  // namespace stage
