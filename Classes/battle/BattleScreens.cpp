#include "battle/BattleScreens.h"

#include "battle/BattleQuest.h"
#include "battle/Course.h"
#include "battle/CourseHome.h"
#include "battle/FightFriendLayer.h"
#include "battle/FightResultHandOff.h"
#include "battle/FightResultScene.h"
#include "battle/FriendBattleList.h"
#include "battle/GuideLayer.h"
#include "battle/TeammatesHandOff.h"
#include "battle/TutorialBattle.h"
#include "core/ScreenLinks.h"
#include "core/ServerList.h"
#include "proto/Glimmerhold.pb.h"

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
  // The teammates screen takes the results' teammates reply and makes a record of each player (a
  // room holds five: the list is read up to kMaxTeammates).
  constexpr int kMaxTeammates = 20;
  TeammatesHandOff::setOpener([](const GH::getTeammate_res& reply) {
    stage::RefVector<Teammate> teammates;
    for (const auto& entry : readUpTo(reply.teammates(), kMaxTeammates, "teammates"))
      teammates.pushBack(Teammate::of(entry));
    SceneFactory::make<CreateFightFriendNode>()->createFightFriendNode(teammates);
  });

  // The first-time course: its first screen, its home step, the guide and the battle's script.
  ScreenLinks::setCourseMaker(
      []() -> stage::Node* { return SceneFactory::make<CreateCourseSence>()->GotoCourseSence(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kCourseHomeScene,
                              [] { SceneFactory::make<CreateCourseHomeSence>()->GotoCourseHomeSence(); });
  ScreenLinks::setGuideLayerMaker([]() -> stage::Layer* { return GuideLayer::create(); });
  BattleCourse::setMaker([] { return std::make_unique<TutorialBattle>(); });
}
