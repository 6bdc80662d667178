// The card team (totals, rows, taps, row buttons) and the card book (the match, the failed reply, the
// grid's taps, the detail panel and its paging) over the shipped resources.

#include <string>
#include <vector>

#include "card_views_fixture.h"
#include "cards/CardBook.h"
#include "cards/CardTeam.h"
#include "cards/CardTeamListItem.h"
#include "core/NewWorkConnection.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "engine/TouchDispatcher.h"
#include "proto/Glimmerhold.pb.h"
#include "support/Delivery.h"

namespace cardtest {
namespace {

stage::TouchDispatcher* touches() {
  return stage::Director::getInstance()->getTouchDispatcher();
}

class CardTeamTest : public CardViewsTest {
 protected:
  // The scene is created first and comes in with the step, so team() finds the screen only after
  // it. The inner block ends the log capture there, leaving a test free to open its own.
  CardTeam* openTeam() {
    {
      stage::LogCapture quiet;
      SceneFactory::make<GotoCardTeamView>()->createCardTeamScene();
      step();
    }
    return team();
  }
  // Looks the screen up anew at each call, so it gives null once another scene has replaced the
  // team's. Don't keep its result across a scene change.
  CardTeam* team() const { return screenOfKind<CardTeam>(); }
  // Slots count from 0, the leader's row. Neither the team pointer nor the index is checked, so
  // the screen must be open and the slot filled; the row still belongs to the team.
  CardTeamListItem* row(int slot) const { return team()->rows()[static_cast<size_t>(slot)].get(); }
};

TEST_F(CardTeamTest, TheTotalsPerElementAndTheCostOverTheLimitInRed) {
  // The templates' first number is the cost and the second the element: elements 0, 1, 2 and 0
  // cost 20, 22, 10 and 10. The fourth card shares element 0 with the first, so the blue total has
  // two attacks to add up.
  putInTeam(addCard(addTemplate(20, 0), 1));
  putInTeam(addCard(addTemplate(22, 1), 2));
  putInTeam(addCard(addTemplate(10, 2), 3));
  putInTeam(addCard(addTemplate(10, 0), 4, 5));
  openTeam();
  ASSERT_NE(team(), nullptr);
  EXPECT_EQ(9, gm->m_viewType);
  EXPECT_EQ(2, gm->m_screenCode);
  EXPECT_EQ(std::to_string(card(1)->getAttack() + card(4)->getAttack()), text("cardTeamBlue"));
  EXPECT_EQ(std::to_string(card(2)->getAttack()), text("cardTeamRed"));
  EXPECT_EQ(std::to_string(card(3)->getAttack()), text("cardTeamGreen"));
  int hp = 0, armor = 0;
  for (int i = 1; i <= 4; ++i) {
    hp += card(i)->getHp();
    armor += card(i)->getArmor();
  }
  EXPECT_EQ(std::to_string(hp), text("cardTeamHP"));
  EXPECT_EQ(std::to_string(armor), text("cardTeamDefense"));
  // 20 + 22 + 10 + 10 = 62, two over the limit of 60, hence the red below.
  EXPECT_EQ("62", text("cardTeamCost"));
  EXPECT_EQ("60", text("playerCost"));
  EXPECT_EQ(stage::Color3B(255, 0, 0), named("cardTeamCost")->getColor());
  // A limit equal to the cost is still enough: 62 of 62 turns the label white again. The label
  // follows only once initTeamData has run.
  gm->m_playerInfo.playerCost = 62;
  team()->initTeamData();
  EXPECT_EQ(stage::Color3B(255, 255, 255), named("cardTeamCost")->getColor());
}

TEST_F(CardTeamTest, RowsStand190PointsApartBelowTheLeaderAndShowTheirCard) {
  const int unknownSkill = addTemplate(2, 0, 0, 0, 777);  // a skill the tables lack
  const int templates[] = {26, unknownSkill, 305, 201, 102, 202, 301, 103, 203, 302, 104, 204, 111};
  // Bag indexes start at 1 and slots at 0, so the row in slot i shows card(i + 1).
  for (int i = 0; i < 13; ++i) putInTeam(addCard(templates[i], i + 1));
  openTeam();
  ASSERT_EQ(13u, team()->rows().size());
  // The leader's row takes 215 points (2320 to 2105) and the others 190 each: eleven more rows
  // down from 2105 is 2105 - 2090 = 15 for slot 12.
  EXPECT_EQ(2320, row(0)->getPositionY());
  EXPECT_EQ(2105, row(1)->getPositionY());
  EXPECT_EQ(15, row(12)->getPositionY());
  EXPECT_TRUE(row(0)->isLeader());
  EXPECT_TRUE(stage::inspect::findByName(row(0), "icon_captain")->isVisible());
  EXPECT_FALSE(stage::inspect::findByName(row(1), "icon_captain")->isVisible());
  auto frameOf = [](CardTeamListItem* r) {
    return stage::inspect::imageOf(stage::inspect::findByName(r, "teamCardBreed"));
  };
  EXPECT_EQ("card_team_water.png", frameOf(row(0)));
  EXPECT_EQ("card_team_wood.png", frameOf(row(2)));
  EXPECT_EQ("card_team_fire.png", frameOf(row(3)));  // the file's frame
  EXPECT_EQ("Storm CallLv1", stage::inspect::textOf(stage::inspect::findByName(row(0), "cardSkill")));
  // Slot 1 holds the template with skill 777 and slot 12 holds 111. Both must give an empty label
  // and the placeholder picture, which is searched for by its image among the row's direct
  // children.
  for (int slot : {1, 12}) {  // no skill record; no skill
    EXPECT_EQ("", stage::inspect::textOf(stage::inspect::findByName(row(slot), "cardSkill"))) << slot;
    bool skillNull = false;
    for (stage::Node* child : row(slot)->getChildren())
      skillNull = skillNull || stage::inspect::imageOf(child) == "skillNull.png";
    EXPECT_TRUE(skillNull) << slot;
  }
  // The row refers to the bag's own card but draws a separate copy, so scaling the copy's node to
  // 0.49 is done on a node that isn't the bag card's.
  EXPECT_EQ(card(2), row(1)->getGameCard());
  EXPECT_NE(card(2), row(1)->getCopy());
  EXPECT_EQ(0.49f, row(1)->getCopy()->getCardNode()->getScale());
}

TEST_F(CardTeamTest, ATapIsATouchThatEndsNearItsStartOrNeverMoved) {
  // Gives the frame picture a known size before any card is built; the point (100, 150) used for
  // the touches is the middle of 200 x 300.
  stage::TextureCache::getInstance()->addImage("cardFrame_water.png")->setSize(stage::Size(200, 300));
  putInTeam(addCard(26, 1));
  putInTeam(addCard(101, 2));
  openTeam();
  stage::Sprite* node = row(0)->getCopy()->getCardNode();
  const stage::Point centre = node->convertToWorldSpace(stage::Point(100, 150));

  touches()->touchBegan(centre);
  touches()->touchMoved(centre + stage::Point(0, 30));
  touches()->touchEnded(centre + stage::Point(0, 5));  // moved, but ends 5 from the start
  EXPECT_TRUE(popup()->isVisible());
  EXPECT_EQ(card(1), gm->m_currentCardList.front());
  popup()->closeBtnClick(nullptr);
  step(30);  // the list glides and comes back within its bounds; put it where the card shows
  team()->getScrollView()->setContentOffset(stage::Point(0, -1858));

  // The drag and the new offset have moved the list, so the card's world position must be worked
  // out again; the old point could miss it.
  const stage::Point now = node->convertToWorldSpace(stage::Point(100, 150));

  touches()->touchBegan(now);
  touches()->touchMoved(now + stage::Point(0, 40));
  touches()->touchEnded(now + stage::Point(0, 20));  // moved and ends 20 away: no tap
  EXPECT_FALSE(popup()->isVisible());
  step(30);
  team()->getScrollView()->setContentOffset(stage::Point(0, -1858));

  const stage::Point later = node->convertToWorldSpace(stage::Point(100, 150));
  touches()->touchBegan(later);
  touches()->touchEnded(later + stage::Point(0, 20));  // 20 away without a move: a tap
  EXPECT_TRUE(popup()->isVisible());
  EXPECT_TRUE(team()->isTapFlagSet());
}

TEST_F(CardTeamTest, RowButtonsOpenTheBagForTheSlotOrTheStrengthenScreen) {
  std::vector<std::string> opened;
  // Records the call instead of opening the real strengthen screen, so the scene found at the end
  // can only come from the replace buttons.
  ScreenLinks::setSceneOpener(ScreenLinks::kCardUpgradeScene, [&opened] { opened.push_back("strengthen"); });
  putInTeam(addCard(26, 1));
  putInTeam(addCard(203, 2));
  openTeam();
  // Slot 1 opens the bag with view type 5, while the leader's slot 0 below gets 4. The slot to
  // refill is kept in m_replacedTeamSlot and the row's card becomes the current one.
  row(1)->equipedCardReplaceCallback(nullptr);
  EXPECT_EQ(5, gm->m_viewType);
  EXPECT_EQ(1, gm->m_replacedTeamSlot);
  EXPECT_EQ(std::vector<int>{2}, bagIndexes(gm->m_currentCardList));
  row(0)->equipedCardReplaceCallback(nullptr);
  EXPECT_EQ(4, gm->m_viewType);
  EXPECT_EQ(0, gm->m_replacedTeamSlot);
  // The strengthen button puts the view type back to 0 and hands over its row's card, here bag
  // index 2, through the current card list.
  row(1)->equipedCardRevolutionCallback(nullptr);
  EXPECT_EQ(0, gm->m_viewType);
  EXPECT_EQ(std::vector<int>{2}, bagIndexes(gm->m_currentCardList));
  EXPECT_EQ(std::vector<std::string>{"strengthen"}, opened);
  // The scene changes only at this step, which is why the rows could still be used after the first
  // replace call.
  step();
  EXPECT_NE(nullptr, dynamic_cast<GotoBagDetailView*>(director()->getRunningScene()));
  EXPECT_EQ(nullptr, team());  // the bag's scene replaced the team's
}

// --- the card book

class CardBookTest : public CardViewsTest {
 protected:
  // Returns the book while its request is still unanswered; the grid layer exists only after a
  // successful reply has been delivered.
  CardBook* openBook() {
    {
      stage::LogCapture quiet;
      SceneFactory::make<GotoCardBookView>()->runGotoCardBookView();
      step();
    }
    return screenOfKind<CardBook>();
  }
  // The date is made from the id so that a test can tell whose it is: 111 % 9 = 3 gives
  // "2024-05-03". The remainder is a single digit, which keeps the day at two.
  static GH::getCardBook_res reply(const std::vector<int>& ids, int all = 120, int ret = 0) {
    GH::getCardBook_res r;
    r.set_ret(ret);
    r.set_allcardcount(all);
    for (int id : ids) {
      GH::getCardBook_res_cardBook* entry = r.add_card();
      entry->set_cardid(id);
      entry->set_cardtime("2024-05-0" + std::to_string(id % 9));
    }
    return r;
  }
  // Writes the leading cells as one string, the code for an owned card and "back" for the others.
  // It stops early if fewer cells are shown.
  static std::string firstCodes(const CardBookLayer* layer, size_t count) {
    std::string out;
    for (size_t i = 0; i < count && i < layer->shownCells().size(); ++i) {
      const CardBookCell* cell = layer->shownCells()[i].get();
      out += (i ? " " : "") + (cell->isOwned() ? std::to_string(cell->getCode()) : std::string("back"));
    }
    return out;
  }
};

TEST_F(CardBookTest, OwnedCardsTakeTheirTemplatesPlacesAlsoWithRepeatedAndUnknownEntries) {
  // The second list adds a repeated 101 and an id without a template to the first. The grid must
  // come out the same; only the counter and the log differ.
  for (const auto& ids : {std::vector<int>{104, 101}, std::vector<int>{104, 101, 101, 77777}}) {
    SCOPED_TRACE(ids.size());
    resetState();
    CardBook* book = openBook();
    ASSERT_NE(book, nullptr);
    ASSERT_FALSE(transport.sent().empty());
    EXPECT_EQ("GH.getCardBook_req", transport.sent().front().typeName);
    EXPECT_EQ(7, gm->m_screenCode);
    // Opened after the request and before the reply, so it holds only what handling the reply
    // logs.
    stage::LogCapture log;
    ghtest::deliverReply(reply(ids));
    ASSERT_NE(book->getGridLayer(), nullptr);
    // The reply names 104 before 101, yet 101 stands second and 104 fifth: the template's place
    // decides, not the order of the entries.
    EXPECT_EQ("back 2 back back 5 back", firstCodes(book->getGridLayer(), 6));
    EXPECT_EQ(gm->m_cardTemplateTable.size(), book->getGridLayer()->fullCells().size());
    EXPECT_EQ(2u, book->getGridLayer()->ownedCells().size());
    // The counter takes the raw number of entries, 2/120 and then 4/120, although both replies
    // fill just two owned cells.
    EXPECT_EQ(std::to_string(ids.size()) + "/120", text("cardbookNumber"));
    EXPECT_EQ(ids.size() > 2, log.contains("is owned twice"));
    EXPECT_EQ(ids.size() > 2, log.contains("card 77777 has no template"));
    EXPECT_FALSE(stage::inspect::isReachable(static_cast<stage::Node*>(gm->getConnectWaitingView())));
  }
}

TEST_F(CardBookTest, AFailedReplyLeavesTheBookEmptyAndItsTabsAndArrowsIdle) {
  CardBook* book = openBook();
  ghtest::deliverReply(reply({101}, 120, -1));
  EXPECT_EQ(nullptr, book->getGridLayer());
  EXPECT_EQ(nullptr, book->getChildByTag(CardBook::kClipTag));
  // The handlers are called directly with no grid layer present. They must do nothing then, and
  // the tab stays at -1.
  book->teamRedClicked(nullptr);
  book->rightButtonClicked(nullptr);
  book->leftButtonClicked(nullptr);
  EXPECT_EQ(-1, book->getCurrentTab());
  EXPECT_FALSE(named("cardView")->isVisible());
  EXPECT_FALSE(stage::inspect::isReachable(static_cast<stage::Node*>(gm->getConnectWaitingView())));
}

TEST_F(CardBookTest, TapsOpenOwnedCardsAndTheArrowsPageThroughTheTab) {
  CardBook* book = openBook();
  ghtest::deliverReply(reply({201, 203, 111, 101}));
  CardBookLayer* layer = book->getGridLayer();
  ASSERT_NE(layer, nullptr);
  stage::inspect::tapNode(layer->shownCells()[0].get());  // code 1: a card back
  EXPECT_FALSE(named("cardView")->isVisible());

  stage::inspect::tapNode(layer->shownCells()[8].get());  // code 9: 111, no skill
  EXPECT_TRUE(named("cardView")->isVisible());
  // The panel takes the place of both the book and the grid, so the cancel below is needed before
  // the grid can be used again.
  EXPECT_FALSE(named("cardbook")->isVisible());
  EXPECT_FALSE(layer->isVisible());
  EXPECT_EQ("Reef Crab", text("card_name"));
  EXPECT_EQ("No skill", text("cardskill"));
  EXPECT_EQ("No skill", text("skill_describtion"));
  EXPECT_EQ("2024-05-03", text("getTime"));
  book->cancelButtonClicked(nullptr);
  EXPECT_TRUE(layer->isVisible());

  book->teamRedClicked(nullptr);  // fire: 201 (code 11), 203 (code 13)
  EXPECT_EQ(1, layer->getCurrentTab());
  size_t fireTemplates = 0;
  for (int id : gm->m_cardTemplateTable.keys()) fireTemplates += gm->getCardProperty(id)->breed == 1 ? 1 : 0;
  EXPECT_EQ(fireTemplates, layer->shownCells().size());  // the fire templates, owned or not
  CardBookCell* last = nullptr;
  // Cells stand in template order, so the last owned one in the fire tab is 203, whatever the
  // order of the reply.
  for (const auto& cell : layer->shownCells())
    if (cell->isOwned()) last = cell.get();
  ASSERT_NE(last, nullptr);
  stage::inspect::tapNode(last);
  EXPECT_EQ("Flamebrand Kael", text("card_name"));
  book->rightButtonClicked(nullptr);  // past the tab's last owned card: its first
  EXPECT_EQ("Cinder Imp", text("card_name"));
  // Paging wraps both ways and passes over cards not owned: left from the first, 201, leads back
  // to the last, 203.
  book->leftButtonClicked(nullptr);
  EXPECT_EQ("Flamebrand Kael", text("card_name"));

  // The empty tab clears the shown cells but leaves the layer's own tab number at 1, and the arrow
  // that follows leaves the panel on its card.
  book->teamYellowClicked(nullptr);  // no template of element 4
  EXPECT_TRUE(layer->shownCells().empty());
  EXPECT_EQ(1, layer->getCurrentTab());
  book->rightButtonClicked(nullptr);  // tab 4 has no owned list
  EXPECT_EQ("Flamebrand Kael", text("card_name"));
}

TEST_F(CardBookTest, TheGridGlidesByNineTenthsAndTakesNoTapBeyondItsFifthColumn) {
  CardBook* book = openBook();
  ghtest::deliverReply(reply({101, 102, 103, 104, 105, 106}));
  CardBookLayer* layer = book->getGridLayer();
  touches()->tap(stage::Point(605, 550));  // x 605: right of the fifth column
  EXPECT_FALSE(named("cardView")->isVisible());
  touches()->tap(stage::Point(190, 550));  // the second cell: code 2
  EXPECT_TRUE(named("cardView")->isVisible());
  EXPECT_EQ("Mistfin Scout", text("card_name"));
  book->cancelButtonClicked(nullptr);

  // The touch moves 10 points and is released 20 further on. The first glide step equals the 10 of
  // the move, and each later one is nine tenths of the one before: 10, 9, 8.1.
  touches()->touchBegan(stage::Point(300, 200));
  touches()->touchMoved(stage::Point(300, 210));
  touches()->touchEnded(stage::Point(300, 230));
  std::vector<float> steps;
  for (int i = 0; i < 3; ++i) {
    // The offset is read on both sides of a single step, so each entry is one frame's travel
    // rather than the total.
    const float before = layer->track().offset();
    step();
    steps.push_back(layer->track().offset() - before);
  }
  EXPECT_NEAR(10, steps[0], 1e-4);
  EXPECT_NEAR(9, steps[1], 1e-4);
  EXPECT_NEAR(8.1f, steps[2], 1e-4);
}

}  // namespace
}  // namespace cardtest
