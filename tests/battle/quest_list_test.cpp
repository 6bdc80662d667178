// The dungeon and mission list of quest selection: what the dungeon replies list, what taps ask for,
// the list states and the hero switch.

#include <string>
#include <vector>

#include "engine/SceneValidator.h"
#include "engine/ScrollView.h"
#include "quest_fixture.h"

namespace questtest {
namespace {

// Keeps the listing order, so a comparison with its result checks the sequence of the dungeons as
// well as which ones are there.
std::vector<int> recordIds(const BattleQuest* q) {
  std::vector<int> ids;
  for (DungeonModel* d : q->getDungeonRecords()) ids.push_back(d->id);
  return ids;
}

// The node names are also what tap() and named() look rows up by, so a match here shows that
// "dungeon2" or "mission1002" will reach the intended row.
std::vector<std::string> rowNames(const stage::RefVector<BattleQuestNode>& rows) {
  std::vector<std::string> names;
  for (BattleQuestNode* r : rows) names.push_back(r->getName());
  return names;
}

using QuestListTest = QuestTest;

// Sends several replies to the same open screen. A successful reply replaces the whole list
// instead of adding to it, so the expected values at each step depend on the latest reply and on
// m_roomType at that moment.
TEST_F(QuestListTest, DungeonRepliesListTheirDungeonsInEveryRoomType) {
  BattleQuest* q = openQuest(3);
  ASSERT_NE(nullptr, q);
  EXPECT_EQ("GH.getDungeonInfo_req", sentNames().at(0));
  EXPECT_EQ(3, lastSent<GH::getDungeonInfo_req>().roomtype());
  EXPECT_TRUE(overlayShown());
  // Until a reply arrives the count holds its starting constant; the replies below bring it to 3
  // and then to 2.
  EXPECT_EQ(QuestChooseLayer::kEventDungeonCountAtStart, list()->getEventDungeonCount());

  // The id is an upper bound counted downwards: 105 gives 103, 102, 101, as no row appears for 105
  // or 104. The star ids follow in reverse of their order in the reply, so {201, 202} ends the
  // list as 202, 201.
  deliver(dungeonReply(105, {201, 202}));
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ((std::vector<int>{103, 102, 101, 202, 201}), recordIds(q));
  EXPECT_EQ((std::vector<std::string>{"dungeon103", "dungeon102", "dungeon101", "dungeon202", "dungeon201"}),
            rowNames(q->getDungeonRows()));
  EXPECT_EQ(3, list()->getEventDungeonCount());  // the ordinary event rows listed, not id - 100
  // A second reply lists the dungeons once, in every room type.
  deliver(dungeonReply(102, {200}));
  EXPECT_EQ((std::vector<int>{102, 101, 200}), recordIds(q));
  EXPECT_EQ(2, list()->getEventDungeonCount());

  // The room type is read when the reply is handled, not when the screen was opened: under type 4
  // a reply much like the earlier ones lists nothing and clears the rows of the one before.
  gm->m_roomType = 4;
  deliver(dungeonReply(103, {200}));
  EXPECT_TRUE(q->getDungeonRecords().empty());
  gm->m_roomType = 1;
  deliver(dungeonReply(0));
  EXPECT_TRUE(q->getDungeonRecords().empty());
  // An id far above the table's is harmless to the listing: it yields as many records as the table
  // holds, highest id first, hence 202 in front. In room type 1 the event dungeons count towards
  // it too.
  deliver(dungeonReply(INT32_MAX));
  const size_t shipped = gm->m_dungeonTable.size();  // every dungeon the table has
  EXPECT_EQ(shipped, q->getDungeonRecords().size());
  EXPECT_EQ(202, q->getDungeonRecords().front()->id);
  // A failed reply changes nothing.
  deliver(dungeonReply(3, {}, 0, 0, -1));
  EXPECT_EQ(shipped, q->getDungeonRecords().size());
}

// The row index is zero-based from the top: with 3, 2, 1 listed, dungeon2 is index 1. The state
// moves to the missions on the tap itself, before the reply, and the overlay stays up meanwhile.
TEST_F(QuestListTest, ATappedRowAsksForItsOwnDungeon) {
  BattleQuest* q = openWithDungeons(3);
  ASSERT_EQ((std::vector<std::string>{"dungeon3", "dungeon2", "dungeon1"}), rowNames(q->getDungeonRows()));
  // Rows stack 100 points apart, the first on top.
  EXPECT_FLOAT_EQ(200, named("dungeon3")->getPositionY());
  EXPECT_FLOAT_EQ(100, named("dungeon2")->getPositionY());
  EXPECT_FLOAT_EQ(320, named("dungeon2")->getPositionX());
  // Drops the requests sent while opening, because the check after the tap compares the complete
  // list of sent names.
  transport.clear();
  ASSERT_TRUE(tap("dungeon2"));
  ASSERT_EQ(std::vector<std::string>{"GH.getMissionInfo_req"}, sentNames());
  const auto request = lastSent<GH::getMissionInfo_req>();
  EXPECT_EQ(kUid, request.uid());
  EXPECT_EQ(2, request.dungeonid());
  EXPECT_EQ(1, request.roomtype());
  EXPECT_EQ(QuestChooseLayer::kMissions, list()->getListState());
  EXPECT_EQ(1, list()->getSelectedDungeonIndex());
  EXPECT_TRUE(overlayShown());
}

// The reply lists 103, 102, 101, 202, 201, 200, so the ordinary count is 3. Rows at index 0 to 2
// ask with room type 3 and later ones with 4: dungeon101 at index 2 gives 3, dungeon202 at index 3
// gives 4.
TEST_F(QuestListTest, EventRowsTakeTheirRoomTypeFromTheOrdinaryRowsListed) {
  BattleQuest* q = openQuest(3);
  deliver(dungeonReply(103, {200, 201, 202}));
  ASSERT_TRUE(tap("singlePlayer"));
  advance(0.6);
  ASSERT_EQ(6u, q->getDungeonRows().size());
  struct Case {
    const char* row;
    int dungeonId;
    int roomType;
  };
  // The cases alternate between the two kinds on purpose of coverage: a tap leaves its type in
  // m_roomType, so the following one has to work it out afresh from its row instead of keeping the
  // 4 or 3 left there.
  for (const Case& c : {Case{"dungeon202", 202, 4}, Case{"dungeon101", 101, 3}, Case{"dungeon200", 200, 4},
                        Case{"dungeon103", 103, 3}}) {
    transport.clear();
    ASSERT_TRUE(tap(c.row)) << c.row;
    const auto request = lastSent<GH::getMissionInfo_req>();
    EXPECT_EQ(c.dungeonId, request.dungeonid()) << c.row;
    EXPECT_EQ(c.roomType, request.roomtype()) << c.row;
    EXPECT_EQ(c.roomType, gm->m_roomType) << c.row;
    // The mission list fails: back to the dungeons, which take touches again.
    deliver(missionReply({}, {}, -1));
    EXPECT_EQ(QuestChooseLayer::kDungeons, list()->getListState()) << c.row;
    // The next case taps a row straight away, without letting time pass, so touches must be back
    // as soon as the failure is handled.
    EXPECT_TRUE(list()->getDungeonView()->isTouchEnabled()) << c.row;
    EXPECT_FALSE(overlayShown()) << c.row;
  }
}

// The finger goes down in the middle of a row and climbs 6 points a frame, 60 in all, before it
// lifts. Such a release must count as scrolling, not as a tap on dungeon2.
TEST_F(QuestListTest, ADragOverTheRowsAsksForNothing) {
  openWithDungeons(3);
  transport.clear();
  stage::TouchDispatcher* touch = director()->getTouchDispatcher();
  const stage::Point from = centreOf(named("dungeon2"));
  touch->press(from);
  for (int i = 1; i <= 10; ++i) {
    touch->touchMoved(stage::Point(from.x, from.y + 6.0f * static_cast<float>(i)));
    step();
  }
  touch->release();
  step();
  EXPECT_TRUE(sentNames().empty());
  EXPECT_EQ(QuestChooseLayer::kDungeons, list()->getListState());
}

// Follows one full round trip through the list states. The advance() calls let the moves between
// lists finish; positions and the next taps are checked after them.
TEST_F(QuestListTest, TheListGoesToTheMissionsAndBackWithoutTouchesOnTheWay) {
  BattleQuest* q = openQuest(1);
  EXPECT_EQ(QuestChooseLayer::kNotShown, list()->getListState());
  deliver(dungeonReply(3));
  ASSERT_TRUE(tap("singlePlayer"));
  EXPECT_EQ(QuestChooseLayer::kDungeons, list()->getListState());
  EXPECT_EQ(1, gm->m_battleMode);
  advance(0.6);
  ASSERT_TRUE(tap("dungeon1"));
  EXPECT_EQ(QuestChooseLayer::kMissions, list()->getListState());
  deliver(missionReply({1001, 1002, 1003}, {0, 1, 2}));
  advance(0.6);
  // Missions are listed from the reply's last id to its first, 138 points apart.
  ASSERT_EQ(3u, q->getMissionRows().size());
  // Marks pair with ids by their place in the reply, before the order is reversed. 1003 comes last
  // there and has mark 2, which shows the treasure as taken; 1002 has mark 1 and shows the other
  // node. With three rows the top one sits at 2 * 138 = 276.
  EXPECT_EQ(1003, q->getMissionRows().at(0)->getMissionId());
  EXPECT_FLOAT_EQ(276, named("mission1003")->getPositionY());
  EXPECT_FLOAT_EQ(330, named("mission1003")->getPositionX());
  EXPECT_TRUE(q->getMissionRows().at(0)->getTreasureGet()->isVisible());
  EXPECT_TRUE(q->getMissionRows().at(1)->getTreasureNo()->isVisible());
  // The tapped dungeon sits where the top row showed (the tap let the short list settle against its
  // top by a point or two); the others have left.
  EXPECT_FLOAT_EQ(320, named("dungeon1")->getPositionX());
  EXPECT_NEAR(200, named("dungeon1")->getPositionY(), 2.5);
  // The row has left the stage but is still held by the dungeon rows, which is how the way back
  // can show it again at its old place.
  EXPECT_EQ(nullptr, q->getDungeonRows().at(0)->getParent());

  transport.clear();
  ASSERT_TRUE(tap("mission1002"));
  EXPECT_EQ(1002, lastSent<GH::getMessionPreview_req>().messionid());
  EXPECT_EQ(1, lastSent<GH::getMessionPreview_req>().roomtype());
  deliver(previewReply(1002, {}, {}, -1));  // no preview: the missions stay

  ASSERT_TRUE(tap("returnToMode"));
  // The way back has a state of its own with touches off, so a tap in that half second cannot
  // start a request from a list that is about to go.
  EXPECT_EQ(QuestChooseLayer::kLeavingMissions, list()->getListState());
  EXPECT_FALSE(list()->isTouchEnabled());
  transport.clear();
  tapAt(stage::Point(480, 400));  // a tap during the way back takes nothing
  EXPECT_TRUE(sentNames().empty());
  advance(0.5);
  EXPECT_EQ(QuestChooseLayer::kDungeons, list()->getListState());
  EXPECT_TRUE(list()->isTouchEnabled());
  EXPECT_TRUE(q->getMissionRows().empty());
  // All rows return to their stacked places, including dungeon1, which had been moved to the top
  // and belongs at 0.
  EXPECT_EQ(stage::Point(320, 200), named("dungeon3")->getPosition());
  EXPECT_EQ(stage::Point(320, 0), named("dungeon1")->getPosition());
  ASSERT_TRUE(tap("dungeon2"));
  EXPECT_EQ(2, lastSent<GH::getMissionInfo_req>().dungeonid());
}

// Level 10 is the lowest that opens the hero quests. At 9 the toggle springs back to index 0, the
// room type stays 1 and nothing is sent, so the refusal happens on the client.
TEST_F(QuestListTest, HeroQuestsOpenAtLevelTenAndGoThroughTheirOwnStates) {
  BattleQuest* q = openWithDungeons(3);
  stage::MenuItemToggle* heroSwitch = list()->getHeroSwitch();
  ASSERT_NE(nullptr, heroSwitch);

  gm->m_playerInfo.level = 9;
  transport.clear();
  ASSERT_TRUE(stage::inspect::tapNode(heroSwitch));
  EXPECT_TRUE(sentNames().empty());
  EXPECT_EQ(0u, heroSwitch->getSelectedIndex());
  EXPECT_EQ(1u, hintsOn(q));  // one per element of "string.json"
  EXPECT_EQ(1, gm->m_roomType);

  gm->m_playerInfo.level = 10;
  ASSERT_TRUE(stage::inspect::tapNode(heroSwitch));
  EXPECT_EQ(1u, heroSwitch->getSelectedIndex());
  EXPECT_EQ(2, gm->m_roomType);
  EXPECT_EQ(2, lastSent<GH::getDungeonInfo_req>().roomtype());
  // The hero dungeon state is checked after this reply, and the hero list then runs through states
  // separate from the normal ones, with room type 2 in its requests.
  deliver(dungeonReply(2));
  EXPECT_EQ(QuestChooseLayer::kHeroDungeons, list()->getListState());
  advance(0.6);
  ASSERT_TRUE(tap("dungeon2"));
  EXPECT_EQ(QuestChooseLayer::kHeroMissions, list()->getListState());
  EXPECT_EQ(2, lastSent<GH::getMissionInfo_req>().dungeonid());
  EXPECT_EQ(2, lastSent<GH::getMissionInfo_req>().roomtype());
  deliver(missionReply({2101, 2102}));
  advance(0.6);
  EXPECT_EQ(2u, q->getMissionRows().size());
  ASSERT_TRUE(tap("returnToMode"));
  EXPECT_EQ(QuestChooseLayer::kLeavingHeroMissions, list()->getListState());
  advance(0.5);
  EXPECT_EQ(QuestChooseLayer::kHeroDungeons, list()->getListState());
  // A failed hero mission list goes back to the hero dungeons.
  ASSERT_TRUE(tap("dungeon1"));
  deliver(missionReply({}, {}, -1));
  EXPECT_EQ(QuestChooseLayer::kHeroDungeons, list()->getListState());

  // Back to the normal quests.
  ASSERT_TRUE(stage::inspect::tapNode(heroSwitch));
  EXPECT_EQ(1, gm->m_roomType);
  // The normal state is back at once, before any reply, while the normal dungeons are requested
  // again with room type 1.
  EXPECT_EQ(QuestChooseLayer::kDungeons, list()->getListState());
  EXPECT_EQ(1, lastSent<GH::getDungeonInfo_req>().roomtype());
}

// The unknown id 999999 is skipped without ending the listing. The single mark belongs to place 0,
// so 1001 gets 2, while 1003 at place 2 lies past the end of the marks and gets 0.
TEST_F(QuestListTest, MissionsWithoutARecordAreLeftOut) {
  BattleQuest* q = openWithDungeons(3);
  ASSERT_TRUE(tap("dungeon1"));
  deliver(missionReply({1001, 999999, 1003}, {2}));
  ASSERT_EQ(2u, q->getMissionRecords().size());
  EXPECT_EQ(1003, q->getMissionRecords().at(0)->id);
  EXPECT_EQ(0, q->getMissionRecords().at(0)->treasureMark);  // no mark given for its place
  EXPECT_EQ(2, q->getMissionRecords().at(1)->treasureMark);
}

// An empty report means the file and the screen's bindings agree; any text in it is printed with
// the file name.
TEST_F(QuestListTest, EverySceneFileOfTheQuestScreensBindsTheirTables) {
  struct File {
    const char* file;
    stage::RefPtr<GameScreen> screen;
  };
  // The reference pointers keep the created screens alive until the loop has gone through them.
  const File files[] = {
      {"battleQuest.ccbi", BattleQuest::create()},
      {"dungeonNode.ccbi", BattleQuestNode::create()},
      {"dungeonName.ccbi", BattleSubQuestNode::create()},
      {"friendBattleList.ccbi", FriendBattleList::create()},
      {"questFriend.ccbi", QuestFriend::create()},
      {"battleResult.ccbi", FightResultScene::create()},
      {"fightResultDetail.ccbi", FightResultDetail::create()},
      {"scoreAchieveCoinNode.ccbi", SuccessCell::create()},
  };
  for (const File& f : files)
    EXPECT_EQ("", stage::SceneValidator::report(f.file, f.screen->sceneBindings())) << f.file;
  // The six timelines quest selection runs.
  BattleQuest* q = openQuest();
  // Stops the test here if there is no manager, since the loop below calls through it.
  ASSERT_NE(nullptr, q->getAnimationManager());
  for (const char* timeline :
       {"buttonSingle", "buttonFriend", "buttonFound", "singleReturn", "foundReturn", "friendReturn"})
    EXPECT_TRUE(q->getAnimationManager()->runTimeline(timeline)) << timeline;
}

}  // namespace
}  // namespace questtest
