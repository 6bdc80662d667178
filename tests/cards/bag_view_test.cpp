// The shared card bag and its grid over real cards: the bag modes, the grid's sort, filter, window and
// badges, the replacement panel and the team exchange.

#include <algorithm>

#include "card_views_fixture.h"
#include "cards/CardBook.h"
#include "cards/CardTeam.h"
#include "cards/CardTeamListItem.h"
#include "engine/SceneValidator.h"
#include "proto/Glimmerhold.pb.h"

namespace cardtest {
namespace {

TEST_F(CardViewsTest, TheSharedViewsFilesBindTheirScreensTables) {
  stage::RefPtr<BagDetailView> bagView(BagDetailView::create());
  EXPECT_EQ("", stage::SceneValidator::report("cardbag.ccbi", bagView->sceneBindings()));
  stage::RefPtr<CardDetailView> detail(CardDetailView::create());
  EXPECT_EQ("", stage::SceneValidator::report("cardview.ccbi", detail->sceneBindings()));
  stage::RefPtr<CardTeam> team(CardTeam::create());
  EXPECT_EQ("", stage::SceneValidator::report("cardteam.ccbi", team->sceneBindings()));
  stage::RefPtr<CardTeamListItem> row(CardTeamListItem::create());
  EXPECT_EQ("", stage::SceneValidator::report("cardteamlist.ccbi", row->sceneBindings()));
  stage::RefPtr<CardBook> book(CardBook::create());
  EXPECT_EQ("", stage::SceneValidator::report("cardbook.ccbi", book->sceneBindings()));
}

const std::vector<std::string> kBagButtons = {"oneclicksell", "button_cancel", "button_sell", "buttonSure",
                                              "buttonReturn"};
const std::vector<std::string> kPopupButtons = {"button_cancel",
                                                "button_card_sell",
                                                "button_card_revolution",
                                                "button_card_replace",
                                                "button_cancel_middle",
                                                "buttonClose",
                                                "buttonOK"};

std::string shadeOf(ShowCardCell* cell) {
  return cell == nullptr ? "?" : cell->getShade() == ShowCardCell::kDarkened ? "d" : "n";
}

// Every view type 0 to 11 over a dozen cards (team: 1 water leader, 2 fire, 3 wood; the base 4 in the
// darkened-cell list and the current-card list; 6 a fire card outside the team; 7 the material
// confirmed last), as the player sees it: the bag's usable buttons, what a tap on card 6 does, how many
// badges the mode admits, the shades after a layout, the popup's buttons for card 6, whether closing
// the popup keeps the current-card list, and what "return" does.
TEST_F(CardViewsTest, EachBagModeShowsTapsAndReturnsAsItsRowSays) {
  struct Row {
    int mode;
    std::vector<std::string> bagButtons;
    std::string tap;     // "popup": the card detail opens for card 6; "badge": it is picked; "-": nothing
    int badges;          // the selection after asking every cell for a badge; -1 where taps open the card
    std::string shades;  // team card 2, card 6, the base 4 after a layout
    std::vector<std::string> popupButtons;
    bool closeKeeps;
    std::string afterReturn;
  };
  const std::vector<std::string> picking = {"buttonClose", "buttonOK"};
  const std::vector<std::string> centred = {"button_cancel_middle"};
  const Row rows[] = {
      {0,
       {"oneclicksell"},
       "popup",
       -1,
       "nnn",
       {"button_cancel", "button_card_sell", "button_card_revolution"},
       false,
       "hidden"},
      {1, {"button_cancel"}, "badge", 10, "dnn", centred, true, "hidden"},
      {2, {"buttonReturn"}, "badge", 5, "dnd", centred, true, "materials restored"},
      {3, {"buttonReturn"}, "popup", -1, "nnn", picking, false, "base restored"},
      {4, {"buttonReturn"}, "popup", -1, "dnn", picking, false, "card team"},
      {5, {"buttonReturn"}, "popup", -1, "nnn", picking, false, "card team"},
      {6, {"buttonReturn"}, "-", 0, "nnn", centred, true, "nothing"},
      {7, {"buttonReturn"}, "-", 0, "nnn", centred, false, "nothing"},
      {8, {"buttonReturn"}, "-", 0, "nnn", centred, true, "nothing"},
      {9,
       {"buttonReturn"},
       "-",
       0,
       "nnn",
       {"button_cancel", "button_card_revolution", "button_card_replace"},
       false,
       "nothing"},
      {10, {"buttonReturn"}, "popup", -1, "nnn", picking, false, "evolution"},
      {11, {"buttonReturn"}, "-", 0, "nnn", centred, false, "nothing"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("mode " + std::to_string(r.mode));
    stage::LogCapture quiet;
    resetState();
    gm->getCardBagInit();  // the grid follows the cards from the start
    addDozen();
    gm->m_darkenedCellList.pushBack(cellOf(4));
    cellOf(4)->darken(ShowCardCell::kDarkened);
    gm->m_currentCardList.pushBack(card(4));
    gm->m_materialBackupList.pushBack(card(7));
    gm->m_replacedTeamSlot = r.mode == 4 ? 0 : 1;
    BagDetailView* view = openBag(r.mode);
    ASSERT_NE(view, nullptr);

    EXPECT_EQ(r.bagButtons, reachableOf(view, kBagButtons));

    // A tap on card 6, through the touch dispatcher.
    ASSERT_TRUE(stage::inspect::tapNode(cellOf(6)));
    const bool popupShown = popup()->isVisible();
    const bool picked = gm->m_selectionList.contains(card(6));
    EXPECT_EQ(r.tap, popupShown ? "popup" : picked ? "badge" : "-");
    if (r.tap == "popup") {
      EXPECT_EQ(std::vector<int>{6}, bagIndexes(gm->m_currentCardList));
    }
    if (r.mode == 0) {
      EXPECT_EQ(std::vector<int>{6}, bagIndexes(gm->m_selectionList));
    }
    if (r.tap == "badge") {
      EXPECT_NE(card(6)->getCardNode()->getChildByTag(ShowCardCell::kBadgeTag), nullptr);
    }

    if (r.badges >= 0) {
      grid()->setSign(2, false);
      for (size_t i = 0; i < grid()->shownCells().size(); ++i)
        grid()->shownCells()[i]->addNumber(static_cast<int>(i));
      EXPECT_EQ(static_cast<size_t>(r.badges), gm->m_selectionList.size());
      grid()->setSign(2, false);
    }

    grid()->refresh();
    EXPECT_EQ(r.shades, shadeOf(cellOf(2)) + shadeOf(cellOf(6)) + shadeOf(cellOf(4)));

    popup()->setVisible(true);
    popup()->showCardInfo(card(6));
    EXPECT_EQ(r.popupButtons, reachableOf(popup(), kPopupButtons));
    gm->m_currentCardList.clear();
    gm->m_currentCardList.pushBack(card(6));
    popup()->closeBtnClick(nullptr);
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_EQ(r.closeKeeps, !gm->m_currentCardList.empty());

    if (r.afterReturn == "hidden") {
      EXPECT_FALSE(reachable("buttonReturn"));
      continue;
    }
    gm->m_currentCardList.clear();
    const uint64_t before = director()->getSceneSwitchCount();
    view->backButton(nullptr);
    step();
    std::string effect = "nothing";
    if (director()->getSceneSwitchCount() != before) {
      effect = stage::inspect::findByName(director()->getRunningScene(), "CardTeam") != nullptr ||
                       dynamic_cast<GotoCardTeamView*>(director()->getRunningScene()) != nullptr
                   ? "card team"
                   : "another scene";
    } else if (r.mode == 2 && bagIndexes(gm->m_selectionList) == std::vector<int>{7} && !view->isVisible()) {
      effect = "materials restored";
    } else if (r.mode == 3 && bagIndexes(gm->m_currentCardList) == std::vector<int>{4} &&
               !view->isVisible()) {
      effect = "base restored";
    } else if (gm->m_viewType == 8 && r.mode == 10 &&
               bagIndexes(gm->m_currentCardList) == std::vector<int>{7}) {
      effect = "evolution";
    } else if (!view->isVisible() || gm->m_viewType != r.mode) {
      effect = "changed";
    }
    EXPECT_EQ(r.afterReturn, effect);
  }
}

}  // namespace
}  // namespace cardtest
