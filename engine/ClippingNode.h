#pragma once
// A node whose children would be clipped to a stencil. Nothing is drawn and nothing is clipped: the
// node keeps its stencil (a node, usually a rectangle) and its settings, and touch handling is not
// affected (a handler that should ignore taps outside the clip asks clipRectInWorld()).

#include "engine/Node.h"

namespace stage {

class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);
  // A stencil node covering the rectangle (in this node's space).
  static ClippingNode* create(const Rect& clipRect);
  const char* kind() const override { return "ClippingNode"; }

  Node* getStencil() const { return stencil_.get(); }
  void setStencil(Node* stencil) { stencil_ = stencil; }
  bool isInverted() const { return inverted_; }
  void setInverted(bool inverted) { inverted_ = inverted; }
  float getAlphaThreshold() const { return alphaThreshold_; }
  void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }

  // The stencil's bounding box in world space (the empty rectangle without a stencil).
  Rect clipRectInWorld() const;
  // The stencil's bounding box, for a stencil that is not inverted.
  bool childrenAreaInWorld(Rect* area) const override;

 private:
  RefPtr<Node> stencil_;
  bool inverted_ = false;
  float alphaThreshold_ = 1;
};

}  // namespace stage
