#pragma once
// The root of what is on stage. A scene covers the window: its content size is the window size and
// its position is its bottom-left corner.

#include "engine/Node.h"

namespace stage {

class Scene : public Node {
 public:
  static Scene* create();
  Scene();
  const char* kind() const override { return "Scene"; }
};

}  // namespace stage
