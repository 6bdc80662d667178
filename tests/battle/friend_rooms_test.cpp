// The friend-room list: its polls, its rows, joining a room, the stamina purchase, and room-list
// replies that come while a join is outstanding.

#include <string>
#include <utility>
#include <vector>

#include "quest_fixture.h"

namespace questtest {
namespace {

// Feeds the friend-room list with replies built from short Room entries, presses its buttons and
// checks the rows, the requests and the overlay that follow. A test opens the list with openRooms,
// delivers a roomList, and then uses join to press a row's button. With enough stamina the press
// sends a join request, and lists that arrive before its answer are ignored; with too little it
// opens the purchase frame instead. Stamina, room type and chosen mission are shared through gm,
// so tests set them before the press that reads them.
struct Room {
  int questId;
  int friendId;
  int isAvailable = 1;
  int roomType = 1;
  int mainCardId = 101;
  int roomEvent = 0;
  int vitality = 5;
};

// In this message ret 0 is success and -1 a failure, unlike the stamina reply, where 0 fails.
// Round 2, friend count 3 and the name built from the id (11 gives F11) are fixed here, and the
// row test reads them back.
GH::getQuestFriend_res roomList(const std::vector<Room>& rooms, int ret = 0) {
  GH::getQuestFriend_res reply;
  reply.set_ret(ret);
  for (const Room& r : rooms) {
    auto* room = reply.add_frienddata();
    room->set_questid(r.questId);
    room->set_round(2);
    room->set_name("F" + std::to_string(r.friendId));
    room->set_friendcount(3);
    room->set_friendid(r.friendId);
    room->set_isavailable(r.isAvailable);
    room->set_vitality(r.vitality);
    room->set_roomtype(r.roomType);
    room->set_maincardid(r.mainCardId);
    room->set_roomevent(r.roomEvent);
  }
  return reply;
}

class FriendRoomsTest : public QuestTest {
 protected:
  FriendBattleList* openRooms() {
    stage::LogCapture quiet;
    EXPECT_TRUE(ScreenLinks::openScene(ScreenLinks::kFriendRoomScene));
    step();
    return rooms();
  }
  FriendBattleList* rooms() const { return screenOfKind<FriendBattleList>(); }
  // Looks the row up afresh each time, because a new list replaces the row nodes. An index beyond
  // the rows throws instead of reading past the end.
  QuestFriend* row(size_t i) const {
    return dynamic_cast<QuestFriend*>(rooms()->getTable()->getRows().at(i));
  }
  std::vector<int> rowFriends() const {
    std::vector<int> ids;
    for (stage::Node* r : rooms()->getTable()->getRows())
      ids.push_back(dynamic_cast<QuestFriend*>(r)->getFriendId());
    return ids;
  }
  // Presses a row's join button as a finger does.
  bool join(size_t i) {
    // Returns false when the button cannot be pressed, so a test can assert on the press itself
    // before it looks at the effects.
    if (!stage::inspect::tapNode(row(i)->getJoinButton())) return false;
    step();
    return true;
  }
};

TEST_F(FriendRoomsTest, TheListPollsElevenTimesInItsFirst51Seconds) {
  ASSERT_NE(nullptr, openRooms());
  EXPECT_TRUE(overlayShown());
  std::vector<size_t> counts;
  // The polls come at 1 s and then every 5 s: 1, 6, 11 and so on up to 51, which is 1 + 10 x 5 and
  // makes eleven. The times sit just before and after a poll, and 80 shows that none follows the
  // last.
  for (double t : {0.9, 1.1, 5.9, 6.1, 51.1, 80.0}) {
    // The times count from the director's start, so each advance covers only what is still
    // missing, and the frame run by openRooms is included.
    advance(t - director()->getTotalTime());
    counts.push_back(sentCount("GH.getQuestFriend_req"));
  }
  EXPECT_EQ((std::vector<size_t>{0, 1, 1, 2, 11, 11}), counts);
  EXPECT_EQ(kUid, lastSent<GH::getQuestFriend_req>().uid());
}

TEST_F(FriendRoomsTest, LeavingTheListEndsItsPolls) {
  ASSERT_NE(nullptr, openRooms());
  // Covers the polls at 1 s and 6 s. The 60 s after leaving would take in the other nine if they
  // were still scheduled.
  advance(7);
  ASSERT_EQ(2u, sentCount("GH.getQuestFriend_req"));
  {
    stage::LogCapture quiet;
    ScreenLinks::openScene(ScreenLinks::kQuestScene);
    step();
  }
  advance(60);
  EXPECT_EQ(2u, sentCount("GH.getQuestFriend_req"));
}

TEST_F(FriendRoomsTest, RowsShowTheirRoomsAndRoomsTheTablesLackAreLeftOut) {
  addDungeon(13, "Hall of Thirteen");
  hideDungeon(7);
  FriendBattleList* list = openRooms();
  // Capturing starts after the list has opened, so the count of rooms left out belongs to this
  // reply alone.
  stage::LogCapture log;
  deliver(roomList({{1001, 11, 1, 1, 101, 1},
                    {6003, 12, 0, 1, 99999, 3},  // star 13, full, a main card without a template
                    {1001, 13, 1, 5},            // no such room type
                    {999999, 14},                // no such mission
                    {4001, 15},                  // its star (7) names no dungeon
                    {101001, 16, 1, 3, 203, 2},  // an event mission
                    {1002, 17, 1, 1, 101, 0}}));
  EXPECT_FALSE(overlayShown());
  // Seven rooms come in and three are dropped, one each for its room type, its mission and its
  // dungeon. The full room 12 stays as a row, with its join button disabled.
  ASSERT_EQ((std::vector<int>{11, 12, 16, 17}), rowFriends());
  EXPECT_EQ(3u, log.count("left out"));

  QuestFriend* first = row(0);
  EXPECT_EQ("room11", first->getName());
  EXPECT_EQ("Mistwood Glade", stage::inspect::textOf(stage::inspect::findByName(first, "questName")));
  EXPECT_EQ("Glade Entrance", stage::inspect::textOf(stage::inspect::findByName(first, "dungeonName")));
  EXPECT_EQ("F11", stage::inspect::textOf(stage::inspect::findByName(first, "friendName")));
  EXPECT_EQ("3", stage::inspect::textOf(stage::inspect::findByName(first, "playerNumber")));
  EXPECT_EQ("5", stage::inspect::textOf(stage::inspect::findByName(first, "questCost")));
  EXPECT_EQ("2", stage::inspect::textOf(stage::inspect::findByName(first, "waveNumber")));
  EXPECT_TRUE(first->getJoinButton()->isEnabled());
  EXPECT_EQ("doubleget.png", stage::inspect::imageOf(first->getEventIcon()));
  EXPECT_EQ(stage::Point(420, 30), first->getEventIcon()->getPosition());
  ASSERT_NE(nullptr, first->getPicture());
  EXPECT_EQ(stage::Point(70, 62), first->getPicture()->getPosition());

  QuestFriend* full = row(1);
  EXPECT_FALSE(full->getJoinButton()->isEnabled());
  EXPECT_EQ("Hall of Thirteen", stage::inspect::textOf(stage::inspect::findByName(full, "questName")));
  EXPECT_EQ("doublefri.png", stage::inspect::imageOf(full->getEventIcon()));
  EXPECT_EQ(nullptr, full->getPicture());
  std::vector<std::string> stars;
  for (stage::Node* child : full->getChildren()) {
    auto* sprite = dynamic_cast<stage::Sprite*>(child);
    const std::string image = sprite != nullptr ? stage::inspect::imageOf(sprite) : "";
    // The prefix is 15 characters long, so the two after it tell which star picture is used. Each
    // entry joins them with the x position, as in 02@220.
    if (image.rfind("icon_scene_star", 0) == 0)
      stars.push_back(image.substr(15, 2) + "@" + std::to_string(static_cast<int>(child->getPositionX())));
  }
  EXPECT_EQ((std::vector<std::string>{"02@220", "01@240", "01@260"}), stars);
  EXPECT_EQ("doublemon.png", stage::inspect::imageOf(row(2)->getEventIcon()));
  EXPECT_EQ("", stage::inspect::imageOf(row(3)->getEventIcon()));  // room event 0: an empty sprite

  // A failed reply keeps the rows; an empty list empties the table.
  deliver(roomList({{1001, 21}}, -1));
  EXPECT_EQ(4u, list->getTable()->getRows().size());
  deliver(roomList({}));
  EXPECT_TRUE(list->getTable()->getRows().empty());
}

TEST_F(FriendRoomsTest, JoiningAsksForTheFriendsRoomWhenTheStaminaIsEnough) {
  FriendBattleList* list = openRooms();
  deliver(roomList({{1002, 21}, {2002, 22}}));  // costs 5 and 7
  gm->m_battleMode = 0;
  // Exactly the first room's cost, so equality must be enough, and 2 short for the second. Both
  // entries carry the default vitality of 5, so the 7 that stops the second comes from its
  // mission, not from the reply.
  gm->m_playerInfo.currentStrength = 5;
  // Drops the requests recorded so far, so that the checks below see only what the joins send.
  transport.clear();
  ASSERT_TRUE(join(1));
  EXPECT_TRUE(sentNames().empty());
  EXPECT_TRUE(list->getQuestFrame()->isVisible());
  EXPECT_EQ(100, list->getQuestFrame()->getZOrder());
  ASSERT_TRUE(tap("buttonNo"));
  EXPECT_FALSE(list->getQuestFrame()->isVisible());

  ASSERT_TRUE(join(0));
  ASSERT_EQ(std::vector<std::string>{"GH.createRoomOrJoinRoom_req"}, sentNames());
  const auto request = lastSent<GH::createRoomOrJoinRoom_req>();
  EXPECT_EQ(kUid, request.uid());
  EXPECT_EQ(1002, request.messionid());
  EXPECT_EQ(2, request.type());
  EXPECT_EQ(21, request.friendid());
  EXPECT_EQ(1, request.roomtype());
  EXPECT_EQ(1002, gm->m_selectedMissionId);
  EXPECT_EQ(0, gm->m_battleMode);
  EXPECT_TRUE(overlayShown());
  EXPECT_TRUE(list->isJoinPending());

  // A refused room: the hint only when the server gave one; the list stays.
  GH::createRoomOrJoinRoom_res refused;
  refused.set_ret(-1);
  deliver(refused);
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(0u, hintsOn(list));
  EXPECT_TRUE(RecordingBattleFactory::entries().empty());
  // Pressing the same row again works because the refusal has ended the first join.
  ASSERT_TRUE(join(0));
  GH::createRoomOrJoinRoom_res room;
  // An accepted join carries the player's uid in ret, where the refusal had -1. The hint comes
  // from content_1, which the refusal left unset.
  room.set_ret(kUid);
  room.set_type(0);
  room.set_content_1("Welcome");
  deliver(room);
  EXPECT_EQ(1u, hintsOn(list));
  ASSERT_EQ(1u, RecordingBattleFactory::entries().size());
  EXPECT_TRUE(RecordingBattleFactory::entries()[0].bosses.empty());
}

TEST_F(FriendRoomsTest, YesSendsOnePurchaseUntilItsReply) {
  FriendBattleList* list = openRooms();
  deliver(roomList({{2002, 22}}));
  gm->m_playerInfo.currentStrength = 1;
  ASSERT_TRUE(join(0));
  transport.clear();
  ASSERT_TRUE(tap("buttonYes"));
  ASSERT_TRUE(tap("buttonYes"));
  EXPECT_EQ(std::vector<std::string>{"GH.BuyVitality_req"}, sentNames());
  EXPECT_TRUE(list->getQuestFrame()->isVisible());
  EXPECT_FALSE(overlayShown());
  // The failed purchase leaves the frame open and lets buttonYes send again. Only the good reply
  // closes the frame and brings the stamina to 40.
  deliver(staminaReply(0));
  EXPECT_TRUE(list->getQuestFrame()->isVisible());
  ASSERT_TRUE(tap("buttonYes"));
  EXPECT_EQ(2u, sentCount("GH.BuyVitality_req"));
  deliver(staminaReply(1));
  EXPECT_EQ(40, gm->m_playerInfo.currentStrength);
  EXPECT_FALSE(list->getQuestFrame()->isVisible());
}

TEST_F(FriendRoomsTest, ARoomListDuringAJoinLeavesTheOverlayAndTheRows) {
  FriendBattleList* list = openRooms();
  deliver(roomList({{1002, 21}, {1003, 22}}));
  // Keeps the pressed row alive, so that finding the same address later proves the row was kept,
  // not that a new one took its place in memory.
  stage::RefPtr<stage::Node> pressed(row(0));
  ASSERT_TRUE(join(0));
  deliver(roomList({{1001, 31}}));
  EXPECT_TRUE(overlayShown());
  EXPECT_EQ((std::vector<int>{21, 22}), rowFriends());
  EXPECT_EQ(pressed.get(), list->getTable()->getRows().at(0));
  GH::createRoomOrJoinRoom_res refused;
  refused.set_ret(-1);
  deliver(refused);
  deliver(roomList({{1001, 31}}));  // the join is over: the next list replaces the rows
  EXPECT_EQ(std::vector<int>{31}, rowFriends());
}

// A transport on which the room list arrives in the middle of the join's request.
class ListDuringJoinTransport : public ghtest::RecordingTransport {
 public:
  // The base class records the frame first, as sent().back() must be this request. The list is
  // then delivered before Send returns, while the button's press is still being handled, so the
  // rows survive only if the join already counts as pending when its request goes out.
  bool Send(FramePtr frame) override {
    const bool queued = RecordingTransport::Send(std::move(frame));
    if (sent().back().typeName == "GH.createRoomOrJoinRoom_req") deliverList();
    return queued;
  }
  static void deliverList() { ghtest::deliverReply(roomList({{1001, 41}})); }
};

TEST_F(FriendRoomsTest, ARoomListInsideTheJoinPressTouchesNoRow) {
  ListDuringJoinTransport during;
  gm->m_messageCenter = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&during));
  FriendBattleList* list = openRooms();
  deliver(roomList({{1002, 21}, {1003, 22}}));
  ASSERT_TRUE(join(0));
  EXPECT_EQ((std::vector<int>{21, 22}), rowFriends());
  EXPECT_TRUE(list->isJoinPending());
  // The message center holds a pointer to the local transport, so it has to go before that
  // transport leaves scope.
  gm->m_messageCenter.reset();
}

TEST_F(FriendRoomsTest, TheCellForAnIndexHoldsThatRowAfterScrolling) {
  FriendBattleList* list = openRooms();
  std::vector<Room> many;
  for (int i = 0; i < 9; ++i) many.push_back({1001, 50 + i});
  deliver(roomList(many));
  stage::TableView* table = list->getTable()->getTable();
  // The table reuses its cells while scrolling. A reused cell must therefore hold one row only,
  // the one for its present index, with none left over from the index it served before.
  auto checkShown = [&](const char* when) {
    ASSERT_FALSE(table->shownCells().empty()) << when;
    for (stage::TableViewCell* cell : table->shownCells()) {
      ASSERT_EQ(1u, cell->getChildrenCount()) << when;
      EXPECT_EQ(list->getTable()->getRows().at(cell->getIdx()), cell->getChildren().at(0)) << when;
      EXPECT_EQ(static_cast<int>(cell->getIdx()), cell->getChildren().at(0)->getTag()) << when;
    }
  };
  checkShown("at the top");
  const std::string before = stage::inspect::textOf(stage::inspect::findByName(row(0), "friendName"));
  table->setContentOffset(stage::Point(0, 0));  // the bottom of the list
  checkShown("at the bottom");
  // The smallest offset is the top of the list and 0 the bottom, so this scrolls all the way back.
  table->setContentOffset(table->minContainerOffset());
  checkShown("back at the top");
  EXPECT_EQ(before, stage::inspect::textOf(stage::inspect::findByName(row(0), "friendName")));
  EXPECT_GT(table->pooledCellCount() + table->shownCells().size(), 0u);
}

TEST_F(FriendRoomsTest, ReturnOpensQuestSelectionWithTheRoomTypeAsItWas) {
  openRooms();
  // The overlay put up on opening stays until a list arrives. Even an empty one takes it down and
  // leaves buttonReturn free to press.
  deliver(roomList({}));
  gm->m_roomType = 3;
  ASSERT_TRUE(tap("buttonReturn"));
  step();
  EXPECT_NE(nullptr, quest());
  // The 3 set above reaches quest selection's own request. Returning from here does not set the
  // room type to 1, as the course's quest button does.
  EXPECT_EQ(3, lastSent<GH::getDungeonInfo_req>().roomtype());
}

}  // namespace
}  // namespace questtest
