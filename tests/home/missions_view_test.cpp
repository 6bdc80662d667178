// The missions screen over the shipped resources, with a recording transport: its scene, the order
// of a tab's missions and what a row shows, the claim with its hints and the rebuild on the tab last
// shown, a long list through the table's reused cells, and what leaving leaves in the caches.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/SceneValidator.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TableView.h"
#include "home/ClaimRules.h"
#include "home/Mession.h"
#include "home/MessionCell.h"
#include "home/MessionList.h"
#include "meta_fixture.h"
#include "proto/Glimmerhold.pb.h"
#include "support/LoginFixture.h"

namespace {

// One mission of a reply in short form. The defaults give the progress "3/10", so {2, 2} is enough
// for mission 2 with status 2, while {4, 2, 0, 0} sets the total to 0 to test a hidden progress.
struct Mission {
  int id;
  int status;
  int total = 10;
  int number = 3;
};

// Appends in the order given, which the tests on row order depend on. The daily and the main list
// have the same entry type, so one helper fills both.
void addMissions(google::protobuf::RepeatedPtrField<GH::GetMission_res_mission>* list,
                 const std::vector<Mission>& missions) {
  for (const Mission& m : missions) {
    GH::GetMission_res_mission* entry = list->Add();
    entry->set_id(m.id);
    entry->set_status(m.status);
    entry->set_total(m.total);
    entry->set_number(m.number);
  }
}

// Builds a successful reply, as ret is 0; a test that needs a failure overwrites it afterwards. An
// empty list of missions is allowed.
GH::GetMission_res missionReply(const std::vector<Mission>& daily, const std::vector<Mission>& main) {
  GH::GetMission_res reply;
  reply.set_ret(0);
  reply.set_energy(0);
  addMissions(reply.mutable_dailyinfo(), daily);
  addMissions(reply.mutable_maininfo(), main);
  return reply;
}

// Names of all the list's rows from top to bottom, including those in no table cell at the moment.
// A missing list gives no names, so a comparison fails instead of crashing.
std::vector<std::string> rowNames(const MessionList* list) {
  std::vector<std::string> names;
  if (list != nullptr)
    for (stage::Node* row : list->getRows()) names.push_back(row->getName());
  return names;
}

// The row's claim button can be pressed: its menu and the button are enabled.
bool claimable(stage::Node* row) {
  // A cast of null stays null, so a row without the menu or the button counts as not claimable.
  // Both enabled flags are needed, since a disabled menu blocks an enabled button.
  auto* menu = dynamic_cast<stage::Menu*>(row->getChildByTag(MessionCell::kMenuTag));
  auto* button = menu != nullptr
                     ? dynamic_cast<stage::MenuItem*>(menu->getChildByTag(MessionCell::kButtonTag))
                     : nullptr;
  return menu != nullptr && button != nullptr && menu->isEnabled() && button->isEnabled();
}

std::string taggedText(stage::Node* row, int tag) {
  return stage::inspect::textOf(row->getChildByTag(tag));
}

// Opens the missions screen and finds its rows by name. Each test first opens the screen and then
// delivers the reply itself, so the state between request and reply can be checked as well.
class MissionsTest : public ghtest::MetaScreenTest {
 protected:
  Mession* openMissions() { return openScene<Mession>(&GoToMessionScene::gotoMessionScene); }
  // The row of that name in either list, shown in a cell or not.
  MessionCell* row(const std::string& name) const {
    // The missions screen must be the current view, as the cast is not checked; a list that does
    // not exist is skipped. The row found is good only until a granted claim drops the lists.
    auto* screen = dynamic_cast<Mession*>(gm->getCurrentView());
    for (const MessionList* list : {screen->getDailyList(), screen->getMainList()})
      if (MessionCell* found = list != nullptr ? rowNamed<MessionCell>(list->getRows(), name) : nullptr)
        return found;
    return nullptr;
  }
  // The press goes through the touch dispatcher, so the row's tab has to be in front and the row
  // scrolled into view.
  bool claim(const std::string& rowName) { return pressIn(row(rowName), "buttonGet"); }
};

// The validator's report is compared with an empty text, so a failure prints what it found wrong
// between the scene file and the bindings.
TEST_F(MissionsTest, ItsSceneFilesBindEveryNameOfTheirTables) {
  stage::RefPtr<Mession> screen(Mession::create());
  EXPECT_EQ("", stage::SceneValidator::report("questLayer.ccbi", screen->sceneBindings()));
  stage::RefPtr<MessionCell> cell(MessionCell::create());
  EXPECT_EQ("", stage::SceneValidator::report("questNode.ccbi", cell->sceneBindings()));
}

TEST_F(MissionsTest, ComingOnStageAsksForTheMissionsBehindTheOverlay) {
  // Set before the scene is built, because the two icons are checked before any reply: 2 for the
  // daily side shows its icon, 0 for the main side keeps the other hidden.
  gm->m_everydayMissionRet = 2;
  gm->m_missionRet = 0;
  Mession* screen = openMissions();
  ASSERT_NE(nullptr, screen);
  stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
  // Just two children are expected, the screen and above it the player frame, whose order of 10
  // keeps its items over the rows.
  ASSERT_EQ(2u, scene->getChildrenCount());
  EXPECT_EQ(screen, scene->getChildren().at(0));
  EXPECT_EQ(gm->getPlayerInfoView(), scene->getChildren().at(1));
  EXPECT_EQ(10, gm->getPlayerInfoView()->getZOrder());
  EXPECT_EQ(screen, gm->getCurrentView());

  EXPECT_EQ(1u, sentCount("GH.GetMission_req"));
  EXPECT_EQ(ghtest::kPlayerUid, lastSent<GH::GetMission_req>().uid());
  EXPECT_TRUE(overlayShown());
  // The overlay hangs on the screen itself, not on the scene beside it.
  EXPECT_EQ(screen, gm->getConnectWaitingView()->getParent());
  EXPECT_FALSE(reachable("mainQuest"));  // the tab shown
  EXPECT_TRUE(reachable("dailyQuest"));
  EXPECT_TRUE(named("iconDaily")->isVisible());
  EXPECT_FALSE(named("iconMain")->isVisible());
}

// Each tab: the claimable missions first in reply order, then the others in reply order; what each
// status makes of the row, and a mission the tables lack.
TEST_F(MissionsTest, ClaimableMissionsComeFirstAndEachStatusSetsItsRow) {
  Mession* screen = openMissions();
  ASSERT_NE(nullptr, screen);
  // Status 2 is claimable, -1 is claimed and stamped, and 1 or the unknown 7 is neither. The daily
  // ids 1, 2, 3, 4, 5, 99 thus become 2, 4, 99 and then 1, 3, 5: both groups keep the reply's
  // order.
  deliver(missionReply({{1, 1}, {2, 2}, {3, -1}, {4, 2, 0, 0}, {5, 7}, {99, 2}}, {{1, 1}, {2, -1, 5, 5}}));
  EXPECT_FALSE(overlayShown());

  EXPECT_EQ((std::vector<std::string>{"dailyMission2", "dailyMission4", "dailyMission99", "dailyMission1",
                                      "dailyMission3", "dailyMission5"}),
            rowNames(screen->getDailyList()));
  EXPECT_EQ((std::vector<std::string>{"mainMission1", "mainMission2"}), rowNames(screen->getMainList()));
  // The icons now follow the reply: the daily list holds claimable missions, while the main one
  // has only statuses 1 and -1.
  EXPECT_TRUE(named("iconDaily")->isVisible());
  EXPECT_FALSE(named("iconMain")->isVisible());

  struct Case {
    const char* row;
    bool claimable;
    bool stamped;
    std::string progress;  // empty: hidden
    std::string description;
    bool picture;
  };
  const MessionElement* daily2 = gm->m_dailyTable.get(2);
  // The record is read for the expected texts, so a table without mission 2 has to stop the test
  // here.
  ASSERT_NE(nullptr, daily2);
  const Case cases[] = {
      {"dailyMission2", true, false, "3/10", daily2->description, true},
      {"dailyMission4", true, false, "", gm->m_dailyTable.get(4)->description, true},  // total 0
      {"dailyMission99", true, false, "3/10", "", false},  // no record: empty texts, no picture
      {"dailyMission1", false, false, "3/10", gm->m_dailyTable.get(1)->description, true},
      {"dailyMission3", false, true, "3/10", gm->m_dailyTable.get(3)->description, true},
      {"dailyMission5", false, false, "3/10", gm->m_dailyTable.get(5)->description, true},  // unknown status
      {"mainMission2", false, true, "5/5", gm->m_taskTable.get(2)->description, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    MessionCell* cell = row(c.row);
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(c.claimable, claimable(cell));
    EXPECT_EQ(c.stamped, cell->getChildByTag(MessionCell::kStampTag)->isVisible());
    EXPECT_EQ(!c.progress.empty(), cell->getChildByTag(MessionCell::kProgressTag)->isVisible());
    // For a hidden progress only the visibility is checked; whatever text the label still holds
    // does not matter.
    if (!c.progress.empty()) {
      EXPECT_EQ(c.progress, taggedText(cell, MessionCell::kProgressTag));
    }
    EXPECT_EQ(c.description, taggedText(cell, MessionCell::kDescriptionTag));
    EXPECT_EQ(c.picture, cell->getPicture() != nullptr);
    if (c.picture) {
      // The picture has to stand where the scene file's tagged node stands.
      EXPECT_EQ(cell->getChildByTag(MessionCell::kPictureTag)->getPosition(),
                cell->getPicture()->getPosition());
    }
  }
  EXPECT_EQ(daily2->gift, taggedText(row("dailyMission2"), MessionCell::kRewardTag));
  EXPECT_EQ("", taggedText(row("dailyMission99"), MessionCell::kRewardTag));

  // The main tab is shown; the daily tab shows its list.
  EXPECT_TRUE(screen->getMainList()->isVisible());
  EXPECT_FALSE(screen->getDailyList()->isVisible());
  // The row exists, as the checks above read it, yet a hidden list must not take touches.
  EXPECT_FALSE(reachable("dailyMission2"));
  ASSERT_TRUE(tap("dailyQuest"));
  EXPECT_TRUE(screen->isDailyTabShown());
  EXPECT_TRUE(reachable("buttonGet"));
  EXPECT_TRUE(reachable("mainQuest"));
  EXPECT_FALSE(reachable("dailyQuest"));
  EXPECT_FALSE(screen->getMainList()->isVisible());
}

// Follows a claim through both answers. A refusal leaves the rows in place for another try; a
// grant shows hints, drops both lists and asks for the missions again, and the new lists open on
// the daily tab, although a fresh screen starts on the main one.
TEST_F(MissionsTest, AClaimShowsItsHintsAndTheListsComeBackOnTheTabLastShown) {
  Mession* screen = openMissions();
  ASSERT_NE(nullptr, screen);
  deliver(missionReply({{3, 1}, {4, 2}}, {{1, 2}}));
  ASSERT_TRUE(tap("dailyQuest"));
  // Counted after the tab tap, which may click as well, so the difference of one belongs to the
  // claim button.
  const size_t clicksBefore = clicks();
  ASSERT_TRUE(claim("dailyMission4"));
  EXPECT_EQ(clicksBefore + 1, clicks());
  ASSERT_EQ(1u, sentCount("GH.GetGift_req"));
  const auto request = lastSent<GH::GetGift_req>();
  EXPECT_EQ(ghtest::kPlayerUid, request.uid());
  EXPECT_EQ(4, request.missionid());
  EXPECT_EQ(MessionCell::kDaily, request.type());
  EXPECT_TRUE(overlayShown());

  // A refused claim changes nothing but the overlay.
  GH::GetGift_res refused;
  refused.set_ret(-1);
  // The refusal carries a text so that the check for no hints shows that the result decides, not
  // the presence of content.
  refused.add_content_1("no");
  deliver(refused);
  EXPECT_FALSE(overlayShown());
  EXPECT_TRUE(hintsOn(screen).empty());
  EXPECT_EQ(2u, screen->getDailyList()->getCellCount());

  // Two texts of the first list, one highlight, no last parts: two hints, the missing parts empty.
  ASSERT_TRUE(claim("dailyMission4"));
  GH::GetGift_res granted;
  granted.set_ret(0);
  granted.add_content_1("You got ");
  granted.add_content_1("And ");
  granted.add_highlightcontent("500 gold");
  deliver(granted);
  EXPECT_EQ((std::vector<std::string>{"You got 500 gold", "And "}), hintsOn(screen));
  // The lists are gone as soon as the grant is handled, before the new reply is in, so an old row
  // cannot be claimed twice in between.
  EXPECT_EQ(nullptr, screen->getDailyList());
  EXPECT_EQ(nullptr, screen->getMainList());
  EXPECT_EQ(nullptr, named("dailyMission4"));
  EXPECT_EQ(nullptr, named("buttonGet"));
  EXPECT_EQ(2u, sentCount("GH.GetMission_req"));
  EXPECT_TRUE(overlayShown());

  // Mission 4 comes back as claimed, which leaves nothing claimable on the daily side; main
  // mission 1 still is. The icons below swap accordingly.
  deliver(missionReply({{3, 1}, {4, -1}}, {{1, 2}}));
  EXPECT_FALSE(overlayShown());
  EXPECT_TRUE(screen->isDailyTabShown());
  EXPECT_TRUE(screen->getDailyList()->isVisible());
  EXPECT_FALSE(screen->getMainList()->isVisible());
  EXPECT_TRUE(row("dailyMission4")->getChildByTag(MessionCell::kStampTag)->isVisible());
  EXPECT_FALSE(named("iconDaily")->isVisible());
  EXPECT_TRUE(named("iconMain")->isVisible());
}

TEST_F(MissionsTest, AFailedListLeavesTheScreenEmpty) {
  Mession* screen = openMissions();
  ASSERT_NE(nullptr, screen);
  // The reply does hold a claimable mission, so the missing lists show that its ret of -1 is
  // obeyed and not that there was nothing to list.
  GH::GetMission_res failed = missionReply({{1, 2}}, {});
  failed.set_ret(-1);
  deliver(failed);
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(nullptr, screen->getDailyList());
  EXPECT_EQ(nullptr, screen->getMainList());
}

// Twelve missions on a table that shows five or six at a time: scrolled from top to bottom, every
// mission is shown once, in order, in the cells the table reuses.
TEST_F(MissionsTest, ALongListShowsEveryMissionOnceInOrderThroughReusedCells) {
  Mession* screen = openMissions();
  ASSERT_NE(nullptr, screen);
  std::vector<Mission> daily;
  // All have status 1, so no mission moves ahead of another and index i must show mission i + 1.
  for (int id = 1; id <= 12; ++id) daily.push_back({id, 1});
  deliver(missionReply(daily, {}));
  ASSERT_TRUE(tap("dailyQuest"));
  stage::TableView* table = screen->getDailyList()->getTable();
  ASSERT_NE(nullptr, table);

  // The map keeps the first name seen at each index, the set the distinct cells that carried them.
  std::map<unsigned, std::string> shown;
  std::set<stage::TableViewCell*> cells;
  // The smallest offset shows the top of the list and the largest its bottom, so scrolling down
  // means raising y.
  const float top = table->minContainerOffset().y;
  const float bottom = table->maxContainerOffset().y;
  ASSERT_LT(top, bottom);
  // Steps of 50 are clamped to the bottom: over a range of 120 the offsets are 0, 50, 100 and 120
  // from the top. The loop ends from within, after the last position has been looked at. A step
  // longer than the visible part could skip rows.
  for (float y = top;; y = std::min(bottom, y + 50)) {
    table->setContentOffset(stage::Point(0, y));
    for (stage::TableViewCell* cell : table->shownCells()) {
      cells.insert(cell);
      // A reused cell must have let go of its former row; otherwise two rows would lie on top of
      // each other.
      ASSERT_EQ(1u, cell->getChildrenCount());
      const std::string name = cell->getChildren().at(0)->getName();
      // An index seen before is not overwritten, so the comparison catches an index that shows
      // another mission after its cell was reused.
      auto [place, fresh] = shown.emplace(cell->getIdx(), name);
      EXPECT_EQ(place->second, name) << "index " << cell->getIdx();
    }
    if (y >= bottom) break;
  }
  // The size is checked first because shown[i] adds an empty entry for a missing index.
  ASSERT_EQ(12u, shown.size());
  for (unsigned i = 0; i < 12; ++i) EXPECT_EQ("dailyMission" + std::to_string(i + 1), shown[i]);
  EXPECT_LT(cells.size(), 12u);  // the cells were reused
}

}  // namespace
