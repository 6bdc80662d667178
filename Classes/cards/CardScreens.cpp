/*
 * Hands ScreenLinks a set of small functions, so that code elsewhere can open the card screens by
 * name without including their classes. Nothing is built at registration: a loader, scene or layer
 * is made only when its function is called. A name has to be registered before it is first used.
 */
#include "cards/CardScreens.h"

#include "cards/BagDetailView.h"
#include "cards/CardBook.h"
#include "cards/CardDetailView.h"
#include "cards/CardLottery.h"
#include "cards/CardLotteryResult.h"
#include "cards/CardSell.h"
#include "cards/CardTeam.h"
#include "cards/CardUpgrade.h"
#include "cards/SpEquip.h"
#include "core/ScreenLinks.h"

void registerCardScreens() {
  // The string is the lookup key and differs from the C++ class it leads to, so renaming the class
  // must leave the string alone.
  ScreenLinks::setLoaderMaker("CardBag", [] { return BagDetailViewLoader::loader(); });
  ScreenLinks::setLoaderMaker("cardview", [] { return CardDetailViewLoader::loader(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kCardBagScene,
                              [] { SceneFactory::make<GotoBagDetailView>()->runGotoBagDetailView(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kCardTeamScene,
                              [] { SceneFactory::make<GotoCardTeamView>()->createCardTeamScene(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kCardBookScene,
                              [] { SceneFactory::make<GotoCardBookView>()->runGotoCardBookView(); });

  // The card draw and its reveal (which the first-time course adds to its own scene).
  ScreenLinks::setSceneOpener(ScreenLinks::kCardDrawScene,
                              [] { SceneFactory::make<CreateCardLotteryView>()->goToCardLotteryScene(); });
  // Unlike the scene openers this returns the layer for the caller to add. It comes as a plain
  // node, so the caller needs no card header, and it can be null when the screen could not be
  // read.
  ScreenLinks::setLotteryResultMaker([](bool multiple, const std::vector<GameCard*>& cards) -> stage::Node* {
    return SceneFactory::make<CreateLotteryResultView>()->getLotteryResultnode(multiple, cards);
  });
  ScreenLinks::setSceneOpener(ScreenLinks::kCardSellScene,
                              [] { SceneFactory::make<CreateCardSellFrame>()->createCardSellFrameScene(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kCardUpgradeScene,
                              [] { SceneFactory::make<GotoCardUpgradeView>()->gotoCardUpgradeView(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kSpEquipScene,
                              [] { SceneFactory::make<GoToSpEquipScene>()->gotoSpEquipScene(); });
}
