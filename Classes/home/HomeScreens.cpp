#include "home/HomeScreens.h"

#include "core/SceneSwitch.h"
#include "core/ScreenLinks.h"
#include "home/AchievementView.h"
#include "home/Applynew.h"
#include "home/Friend.h"
#include "home/FriendDetailView.h"
#include "home/HomeLayer.h"
#include "home/PlayerInforScreen.h"
#include "home/RotateList.h"
#include "home/SpecialEvent.h"

void registerHomeScreens() {
  ScreenLinks::setLoaderMaker("PlayerInformation", [] { return PlayerInforScreenLoader::loader(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kHomeScene,
                              [] { SceneFactory::make<GotoHomeView>()->createHomeScene(); });

  // The achievements and the special events, which the home opens.
  ScreenLinks::setSceneOpener(ScreenLinks::kAchievementScene, [] { switchScene(AchievementView::scene()); });
  ScreenLinks::setSceneOpener(ScreenLinks::kSpecialEventScene,
                              [] { SceneFactory::make<gotoSpecialEvent>()->createSpecialEventView(); });

  // The friend screens: the friends scene, the home's carousel, and the profile popup and teammate
  // row that the teammates screen shows too.
  ScreenLinks::setSceneOpener(ScreenLinks::kFriendScene,
                              [] { SceneFactory::make<GotoFriendView>()->createFriendScene(); });
  ScreenLinks::setFriendRingMaker([] { return RotateList::create(); });
  ScreenLinks::setPopupMaker(ScreenLinks::kFriendDetailPopup,
                             [] { return CreateFriendInfo::createFriendInfoNode(); });
  ScreenLinks::setPopupMaker(ScreenLinks::kTeammateRow,
                             [] { return CreateApplynewItem::createApplynewListItem(); });
}
