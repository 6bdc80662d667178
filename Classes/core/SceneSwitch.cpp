/*
 * Chooses between starting the director and replacing its scene by asking whether one is already
 * running.
 */
#include "core/SceneSwitch.h"

#include "engine/Director.h"
#include "engine/Scene.h"

void switchScene(stage::Scene* scene) {
  if (scene == nullptr) return;
  stage::Director* director = stage::Director::getInstance();
  if (director->getRunningScene() == nullptr) {
    director->runWithScene(scene);
  } else {
    director->replaceScene(scene);
  }
}
