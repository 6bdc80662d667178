/*
 * Fills the kind table with one default loader per kind on construction and keeps client loaders
 * in a separate class table, so registering a class never displaces a default.
 */
#include "engine/NodeLoaderLibrary.h"

namespace stage {

NodeLoaderLibrary* NodeLoaderLibrary::create() {
  return autoreleased(new NodeLoaderLibrary());
}

NodeLoaderLibrary::NodeLoaderLibrary() {
  NodeLoader* loaders[] = {
      NodeLoader::create(),          LayerLoader::create(),        LayerColorLoader::create(),
      SpriteLoader::create(),        Scale9SpriteLoader::create(), LabelTTFLoader::create(),
      LabelAtlasLoader::create(),    MenuLoader::create(),         MenuItemImageLoader::create(),
      ProgressTimerLoader::create(), ClippingNodeLoader::create(), ParticleSystemLoader::create(),
      ScrollViewLoader::create(),    EditBoxLoader::create(),      SliderLoader::create(),
      ControlButtonLoader::create(),
  };
  // The key comes from the loader itself, so two loaders returning the same kindName() would share
  // one entry. ControlLoader is absent from the list, so looking up "Control" gives null.
  for (NodeLoader* loader : loaders) kinds_.set(loader->kindName(), loader);
}

void NodeLoaderLibrary::registerLoader(const std::string& className, NodeLoader* loader) {
  classes_.set(className, loader);
}

}  // namespace stage
