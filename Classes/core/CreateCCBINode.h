#pragma once
// One-off animations read from a scene file (the death popup's countdown, the battle's small pieces).

#include <string>

#include "engine/Node.h"

class CreateCCBINode {
 public:
  // Reads the file with the engine's default loaders; the root (autoreleased) keeps the file's
  // animation manager as its user data (and alive, AnimationManager::forRoot). Null, with the
  // reader's log line, when the file gives no node.
  static stage::Node* createCCBINode(const std::string& file);
};
