#pragma once
// The loaders a scene-file reader works with: the default loader of every node kind, under its kind
// name ("Node", "Layer", "LayerColor", "Sprite", "Scale9Sprite", "LabelTTF", "LabelAtlas", "Menu",
// "MenuItemImage", "ProgressTimer", "ClippingNode", "ParticleSystem", "ScrollView", "EditBox",
// "Slider", "ControlButton"), and the custom loaders the client registers under the class names its
// scene files give their nodes ("homePage"). The library retains its loaders.

#include <string>
#include <vector>

#include "engine/NodeLoader.h"
#include "engine/RefContainers.h"

namespace stage {

class NodeLoaderLibrary : public Ref {
 public:
  // A library with the default loaders of every kind (autoreleased).
  static NodeLoaderLibrary* create();

  // Registers (or replaces) the loader for a class name; a null loader removes it.
  void registerLoader(const std::string& className, NodeLoader* loader);
  void unregisterLoader(const std::string& className) { classes_.erase(className); }

  // The loader registered for the class, or null.
  NodeLoader* loaderForClass(const std::string& className) const { return classes_.get(className); }
  // The default loader of the kind, or null.
  NodeLoader* loaderForKind(const std::string& kind) const { return kinds_.get(kind); }
  std::vector<std::string> kinds() const { return kinds_.keys(); }
  std::vector<std::string> classes() const { return classes_.keys(); }

 private:
  NodeLoaderLibrary();
  RefStringMap<NodeLoader> kinds_;
  RefStringMap<NodeLoader> classes_;
};

}  // namespace stage
