#include "home/HomeScreens.h"

#include "core/ScreenLinks.h"
#include "home/HomeLayer.h"
#include "home/PlayerInforScreen.h"

void registerHomeScreens() {
  ScreenLinks::setLoaderMaker("PlayerInformation", [] { return PlayerInforScreenLoader::loader(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kHomeScene,
                              [] { SceneFactory::make<GotoHomeView>()->createHomeScene(); });
}
