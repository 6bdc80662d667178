#include "battle/BattleScreens.h"

#include "battle/BattleQuest.h"
#include "battle/Course.h"
#include "battle/CourseHome.h"
#include "battle/FightResultHandOff.h"
#include "battle/FightResultScene.h"
#include "battle/FriendBattleList.h"
#include "battle/GuideLayer.h"
#include "battle/TeammatesHandOff.h"
#include "battle/TutorialBattle.h"
#include "core/ScreenLinks.h"

// The battle is entered from a room reply (RoomReply.h), not by name; the results from the battle's
// exit (FightResultHandOff.h).
void registerBattleScreens() {
  ScreenLinks::setSceneOpener(ScreenLinks::kQuestScene,
                              [] { SceneFactory::make<GotoBattleQuestView>()->gotoBattleQuestScene(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kFriendRoomScene,
                              [] { SceneFactory::make<CreateBattleListScene>()->runGotoBattleListView(); });
  GoToFightResultScene::setOpener([](const FightResultArguments& arguments) {
    SceneFactory::make<GotoFightResultView>()->createFightResultScene(arguments);
  });
  TeammatesHandOff::setOpener(nullptr);  // the teammates screen registers here once it is built

  // The first-time course: its first screen, its home step, the guide and the battle's script.
  ScreenLinks::setCourseMaker(
      []() -> stage::Node* { return SceneFactory::make<CreateCourseSence>()->GotoCourseSence(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kCourseHomeScene,
                              [] { SceneFactory::make<CreateCourseHomeSence>()->GotoCourseHomeSence(); });
  ScreenLinks::setGuideLayerMaker([]() -> stage::Layer* { return GuideLayer::create(); });
  BattleCourse::setMaker([] { return std::make_unique<TutorialBattle>(); });
}
