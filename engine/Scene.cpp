/*
 * Makes an autoreleased root node that takes the Director's window size once, at construction.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace stage {

Scene* Scene::create() {
  return autoreleased(new Scene());
}

Scene::Scene() {
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(Point(0.5f, 0.5f));
  setContentSize(Director::getInstance()->getWinSize());
}

}  // namespace stage
