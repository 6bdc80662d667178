#include "battle/FightResultHandOff.h"

#include <utility>

#include "core/SceneSwitch.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

struct StandIn {
  GoToFightResultScene::Opener opener;
  FightResultArguments last;
  int openings = 0;
};

StandIn& standIn() {
  static StandIn s;
  return s;
}

}  // namespace

void GoToFightResultScene::setOpener(Opener opener) {
  standIn().opener = std::move(opener);
}

void GoToFightResultScene::gotoFightResultScene(const FightResultArguments& arguments) {
  if (standIn().opener) {
    // A copy is called, so an opener that itself calls setOpener or resetStandIn does not destroy
    // the function while it runs.
    Opener opener = standIn().opener;
    opener(arguments);
    return;
  }
  standIn().last = arguments;
  ++standIn().openings;
  stage::log("results: no results screen is registered; an empty scene stands in");
  stage::Scene* scene = stage::Scene::create();
  stage::Layer* layer = stage::Layer::create();
  layer->setName(kResultStandInName);
  scene->addChild(layer);
  switchScene(scene);
}

const FightResultArguments& GoToFightResultScene::standInArguments() {
  return standIn().last;
}

int GoToFightResultScene::standInOpenings() {
  return standIn().openings;
}

void GoToFightResultScene::resetStandIn() {
  standIn() = StandIn();
}
