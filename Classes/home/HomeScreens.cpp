/*
 * Connects screen names to the code that builds the screens, so that callers go through
 * ScreenLinks without including these headers. Each entry is a lambda that captures nothing: a
 * screen is built when its lambda is called, and no state is shared between calls. Scene openers
 * do the switch themselves and return nothing, while makers hand the new object back to the
 * caller.
 */
#include "home/HomeScreens.h"

#include "core/SceneSwitch.h"
#include "core/ScreenLinks.h"
#include "home/AchievementView.h"
#include "home/Applynew.h"
#include "home/CallOnYourFriend.h"
#include "home/ConvertGift.h"
#include "home/Friend.h"
#include "home/FriendDetailView.h"
#include "home/Help.h"
#include "home/HomeLayer.h"
#include "home/Mession.h"
#include "home/Pay.h"
#include "home/PlayerInforScreen.h"
#include "home/Reward.h"
#include "home/RotateList.h"
#include "home/Setting.h"
#include "home/SpecialEvent.h"

void registerHomeScreens() {
  // This entry is keyed by a literal class name, not a ScreenLinks constant, so the string must
  // match the name that is looked up.
  ScreenLinks::setLoaderMaker("PlayerInformation", [] { return PlayerInforScreenLoader::loader(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kHomeScene,
                              [] { SceneFactory::make<GotoHomeView>()->createHomeScene(); });

  // The missions, the gift bag, the stone shop, recruit codes, settings, the gift code and help.
  ScreenLinks::setSceneOpener(ScreenLinks::kMissionScene,
                              [] { SceneFactory::make<GoToMessionScene>()->gotoMessionScene(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kStoneShopScene,
                              [] { SceneFactory::make<GoToPayScene>()->gotoPayScene(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kRecruitScene,
                              [] { SceneFactory::make<goToCallOnYourFriendView>()->createScene(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kSettingScene,
                              [] { SceneFactory::make<GoToSettingScene>()->gotoSettingScene(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kHelpScene,
                              [] { SceneFactory::make<GoToHelpScene>()->gotoHelpScene(); });
  // A popup maker returns its node without adding it to a parent; showing it is left to the
  // caller.
  ScreenLinks::setPopupMaker(ScreenLinks::kGiftBagPopup,
                             [] { return CreateRewardLayer::createRewardLayer(); });
  ScreenLinks::setPopupMaker(ScreenLinks::kGiftCodePopup, [] { return goConvertGift::gotoConvertGift(); });

  // The achievements and the special events, which the home opens.
  ScreenLinks::setSceneOpener(ScreenLinks::kAchievementScene, [] { switchScene(AchievementView::scene()); });
  ScreenLinks::setSceneOpener(ScreenLinks::kSpecialEventScene,
                              [] { SceneFactory::make<gotoSpecialEvent>()->createSpecialEventView(); });

  // The friend screens: the friends scene, the home's carousel, and the profile popup and teammate
  // row that the teammates screen shows too.
  ScreenLinks::setSceneOpener(ScreenLinks::kFriendScene,
                              [] { SceneFactory::make<GotoFriendView>()->createFriendScene(); });
  // The carousel has a setter of its own and so needs no name.
  ScreenLinks::setFriendRingMaker([] { return RotateList::create(); });
  ScreenLinks::setPopupMaker(ScreenLinks::kFriendDetailPopup,
                             [] { return CreateFriendInfo::createFriendInfoNode(); });
  // A list row, not a popup, but it is registered as one because the need is the same: a new node
  // returned to the caller.
  ScreenLinks::setPopupMaker(ScreenLinks::kTeammateRow,
                             [] { return CreateApplynewItem::createApplynewListItem(); });
}
