/*
 * Stores functions that build screens, so that callers can ask for a screen without including its
 * class. Setters put a maker into the single registry, and the matching make or open call looks it
 * up and runs it at that moment. Single makers have a field each, while loaders, scenes and popups
 * are kept in maps by name. Registration must come before the first request, since a request
 * without a maker returns null or false and is not repeated later.
 */
#include "core/ScreenLinks.h"

#include <map>
#include <utility>

#include "engine/Log.h"

namespace {

struct Registry {
  std::map<std::string, ScreenLinks::LoaderMaker> loaders;
  ScreenLinks::GuideLayerMaker guideLayer;
  ScreenLinks::CourseMaker course;
  ScreenLinks::FriendRingMaker friendRing;
  ScreenLinks::LotteryResultMaker lotteryResult;
  bool screensRegistered = false;
  std::map<std::string, ScreenLinks::SceneOpener> scenes;
  std::map<std::string, ScreenLinks::PopupMaker> popups;
};

Registry& registry() {
  // Built on the first call, so registering works however early it happens, and every later call
  // gets the same object.
  static Registry r;
  return r;
}

}  // namespace

void ScreenLinks::setLoaderMaker(const std::string& className, LoaderMaker maker) {
  // An empty maker removes the entry instead of being stored. Whatever a lookup finds can
  // therefore be called without a further check, as calling an empty std::function throws.
  if (maker) {
    registry().loaders[className] = std::move(maker);
  } else {
    registry().loaders.erase(className);
  }
}

stage::NodeLoader* ScreenLinks::makeLoader(const std::string& className) {
  auto found = registry().loaders.find(className);
  return found != registry().loaders.end() ? found->second() : nullptr;
}

void ScreenLinks::setGuideLayerMaker(GuideLayerMaker maker) {
  registry().guideLayer = std::move(maker);
}

stage::Layer* ScreenLinks::makeGuideLayer() {
  // This field may hold an empty function, before registration or after a null maker was set, so
  // it is tested before the call.
  return registry().guideLayer ? registry().guideLayer() : nullptr;
}

void ScreenLinks::setCourseMaker(CourseMaker maker) {
  registry().course = std::move(maker);
}

stage::Node* ScreenLinks::makeCourse() {
  return registry().course ? registry().course() : nullptr;
}

void ScreenLinks::setFriendRingMaker(FriendRingMaker maker) {
  registry().friendRing = std::move(maker);
}

stage::Layer* ScreenLinks::makeFriendRing() {
  return registry().friendRing ? registry().friendRing() : nullptr;
}

void ScreenLinks::setLotteryResultMaker(LotteryResultMaker maker) {
  registry().lotteryResult = std::move(maker);
}

stage::Node* ScreenLinks::makeLotteryResult(bool multiple, const std::vector<GameCard*>& cards) {
  if (!registry().lotteryResult) {
    stage::log("no card-draw result maker is registered; the drawn cards are not shown");
    return nullptr;
  }
  return registry().lotteryResult(multiple, cards);
}

void ScreenLinks::setSceneOpener(const std::string& name, SceneOpener opener) {
  // The same rule as for loaders: setting an empty opener for "quest" makes openScene("quest") log
  // and return false.
  if (opener) {
    registry().scenes[name] = std::move(opener);
  } else {
    registry().scenes.erase(name);
  }
}

bool ScreenLinks::openScene(const std::string& name) {
  auto found = registry().scenes.find(name);
  if (found == registry().scenes.end()) {
    stage::log("no scene factory is registered for \"%s\"; the running scene stays", name.c_str());
    return false;
  }
  SceneOpener opener = found->second;  // the opener may register again while it runs
  opener();
  return true;
}

void ScreenLinks::setPopupMaker(const std::string& name, PopupMaker maker) {
  if (maker) {
    registry().popups[name] = std::move(maker);
  } else {
    registry().popups.erase(name);
  }
}

stage::Node* ScreenLinks::makePopup(const std::string& name) {
  auto found = registry().popups.find(name);
  if (found == registry().popups.end()) {
    stage::log("no popup maker is registered for \"%s\"", name.c_str());
    return nullptr;
  }
  return found->second();
}

bool ScreenLinks::screensRegistered() {
  return registry().screensRegistered;
}

void ScreenLinks::setScreensRegistered() {
  // Sets only the flag and registers nothing itself, so it belongs after the makers are in place.
  registry().screensRegistered = true;
}

void ScreenLinks::clear() {
  // Assigning a fresh registry drops the makers and also puts screensRegistered back to false, so
  // both start over together.
  registry() = Registry();
}
