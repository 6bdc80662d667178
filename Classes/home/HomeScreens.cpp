#include "home/HomeScreens.h"

#include "core/SceneSwitch.h"
#include "core/ScreenLinks.h"
#include "home/AchievementView.h"
#include "home/HomeLayer.h"
#include "home/PlayerInforScreen.h"
#include "home/SpecialEvent.h"

void registerHomeScreens() {
  ScreenLinks::setLoaderMaker("PlayerInformation", [] { return PlayerInforScreenLoader::loader(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kHomeScene,
                              [] { SceneFactory::make<GotoHomeView>()->createHomeScene(); });

  // The achievements and the special events, which the home opens.
  ScreenLinks::setSceneOpener(ScreenLinks::kAchievementScene, [] { switchScene(AchievementView::scene()); });
  ScreenLinks::setSceneOpener(ScreenLinks::kSpecialEventScene,
                              [] { SceneFactory::make<gotoSpecialEvent>()->createSpecialEventView(); });
}
