#include "battle/BattleScreens.h"

#include "battle/BattleQuest.h"
#include "battle/FightResultHandOff.h"
#include "battle/FightResultScene.h"
#include "battle/FriendBattleList.h"
#include "battle/TeammatesHandOff.h"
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
}
