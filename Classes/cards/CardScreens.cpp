#include "cards/CardScreens.h"

#include "cards/BagDetailView.h"
#include "cards/CardBook.h"
#include "cards/CardDetailView.h"
#include "cards/CardTeam.h"
#include "core/ScreenLinks.h"

void registerCardScreens() {
  ScreenLinks::setLoaderMaker("CardBag", [] { return BagDetailViewLoader::loader(); });
  ScreenLinks::setLoaderMaker("cardview", [] { return CardDetailViewLoader::loader(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kCardBagScene,
                              [] { SceneFactory::make<GotoBagDetailView>()->runGotoBagDetailView(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kCardTeamScene,
                              [] { SceneFactory::make<GotoCardTeamView>()->createCardTeamScene(); });
  ScreenLinks::setSceneOpener(ScreenLinks::kCardBookScene,
                              [] { SceneFactory::make<GotoCardBookView>()->runGotoCardBookView(); });
}
