#pragma once
// Where the core reaches classes that the screen subsystems build. The core knows these screens only
// through the small interfaces below, which the screens implement, and through makers that the screen
// subsystems register when they start. Nothing in the core waits for a screen: without a registered
// maker the core goes on without the screen (each user below says how).

#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/NodeLoader.h"

// The card bag's grid of owned cards. GameManager keeps it in step with the bag.
class CardGridLink {
 public:
  virtual ~CardGridLink() = default;
  // A cell for the last card of GameManager's bag card list (laid out with the next layout).
  virtual void createCell() = 0;
  // The cell (found through the card's grid cell) leaves the grid.
  virtual void removeCell(stage::Node* cell) = 0;
};

// The shared card bag view, which owns the grid.
class CardBagLink {
 public:
  virtual ~CardBagLink() = default;
  virtual CardGridLink* getCardGrid() = 0;
};

// The first-time course's guide layer, as GameManager::addGuideLayer drives it.
class GuideLayerLink {
 public:
  virtual ~GuideLayerLink() = default;
  virtual void initData(int step) = 0;
  virtual void setContentPosition(const stage::Point& point) = 0;
};

// One registry for the whole client. Each screen subsystem fills it in one function of its own
// (registerBattleScreens, registerCardScreens, registerHomeScreens), which the application calls at
// launch (app/ScreenRegistry.h) and the test rig calls the same way. A screen opens a screen of
// another subsystem only by name through openScene, with the names declared here; within its own
// subsystem it calls the neighbour's factory.
class ScreenLinks {
 public:
  // Scene-file loaders of the shared views, by the class name their files give the root
  // ("PlayerInformation", "CardBag", "cardview"). A maker returns a new (autoreleased) loader.
  using LoaderMaker = std::function<stage::NodeLoader*()>;
  static void setLoaderMaker(const std::string& className, LoaderMaker maker);
  // A new loader from the registered maker; null when none is registered.
  static stage::NodeLoader* makeLoader(const std::string& className);

  // The guide layer (a layer that implements GuideLayerLink), made anew for each guide step.
  using GuideLayerMaker = std::function<stage::Layer*()>;
  static void setGuideLayerMaker(GuideLayerMaker maker);
  static stage::Layer* makeGuideLayer();

  // The first-time course's first screen: a node that the start scene places itself.
  using CourseMaker = std::function<stage::Node*()>;
  static void setCourseMaker(CourseMaker maker);
  // A new course screen from the registered maker; null when none is registered.
  static stage::Node* makeCourse();

  // The scenes opened by name across subsystems.
  static constexpr const char* kHomeScene = "home";              // the home screen
  static constexpr const char* kCourseHomeScene = "courseHome";  // the course's home step

  // Scene factories by name (each subsystem registers the scenes it builds).
  using SceneOpener = std::function<void()>;
  static void setSceneOpener(const std::string& name, SceneOpener opener);
  // Opens the scene; false, with a log line, when no factory is registered under the name.
  static bool openScene(const std::string& name);

  // Whether the screen subsystems have registered since the last clear (app/ScreenRegistry.h).
  static bool screensRegistered();
  static void setScreensRegistered();

  // Forgets every registration (tests).
  static void clear();
};
