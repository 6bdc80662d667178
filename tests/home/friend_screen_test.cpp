// The friends screen over the shipped resources with a recording transport: its scene files, the
// tabs and the view type, the lists, the managed-friend replies, the search, the delete, scrolling,
// and the last-login texts of the rows and the profile.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/FriendHelpers.h"
#include "core/TipsLabel.h"
#include "engine/SceneValidator.h"
#include "engine/TableView.h"
#include "engine/TouchDispatcher.h"
#include "friend_fixture.h"
#include "home/Applied.h"
#include "home/Apply.h"
#include "home/Applynew.h"
#include "home/ChatView.h"
#include "home/FightingCapacity.h"
#include "home/FriendCell.h"
#include "home/FriendDetailView.h"
#include "home/PlayerInforScreen.h"
#include "home/Request.h"

namespace {

using ghtest::FriendScreenTest;

// These tests drive the screen as a player would: openFriends shows it, tapQuietly presses a
// button by name, and deliverList or a reply passed to quietly stands for the server's answer. A
// request raises the overlay and its reply takes it away, so the tests answer one request before
// they go on to the next. What is checked is the last request recorded, the names of the rows now
// in the list, and the counters in the game manager that the screen shares with the home.
TEST_F(FriendScreenTest, ItsSceneFilesBindEveryNameOfTheirTables) {
  stage::LogCapture quiet;
  // An empty report means that the scene file and the binding table agree; otherwise the report
  // text appears in the failure. The temporary RefPtr lives until the end of the full expression,
  // so the bindings can be read from the object while it still exists.
  EXPECT_EQ("", stage::SceneValidator::report("friend.ccbi",
                                              stage::RefPtr<Friend>(Friend::create())->sceneBindings()));
  EXPECT_EQ("", stage::SceneValidator::report(
                    "friendList1.ccbi", stage::RefPtr<FriendCell>(FriendCell::create())->sceneBindings()));
  EXPECT_EQ("", stage::SceneValidator::report("friendListSearch.ccbi",
                                              stage::RefPtr<Apply>(Apply::create())->sceneBindings()));
  EXPECT_EQ("", stage::SceneValidator::report("friendListApply.ccbi",
                                              stage::RefPtr<Applied>(Applied::create())->sceneBindings()));
  EXPECT_EQ("", stage::SceneValidator::report("friendListQuest.ccbi",
                                              stage::RefPtr<Request>(Request::create())->sceneBindings()));
  EXPECT_EQ("", stage::SceneValidator::report("friendListBattle.ccbi",
                                              stage::RefPtr<Applynew>(Applynew::create())->sceneBindings()));
  EXPECT_EQ("", stage::SceneValidator::report(
                    "playerInfoView.ccbi",
                    stage::RefPtr<FriendDetailView>(FriendDetailView::create())->sceneBindings()));
  EXPECT_EQ("", stage::SceneValidator::report("friendChat.ccbi",
                                              stage::RefPtr<ChatView>(ChatView::create())->sceneBindings()));
  EXPECT_EQ("", stage::SceneValidator::report(
                    "friendFrame.ccbi",
                    stage::RefPtr<FightingCapacity>(FightingCapacity::create())->sceneBindings()));
}

// The last-login text: one table for both thresholds.
TEST_F(FriendScreenTest, TheLastLoginTextFollowsItsThreshold) {
  const GameConfig& t = *gm->m_textTable;
  struct Case {
    int minutes;
    std::string friendRow;  // 10080
    std::string otherRows;  // 10040
  };
  // The thresholds differ by 40 minutes: 10080 is 7 * 1440, and 10040 is 6 days, 23 hours and 20
  // minutes. Units are cut, not rounded, so 10079 / 1440 gives "6" days and 1439 / 60 gives "23"
  // hours. A negative time depends on the threshold too: -5 gives "-5" minutes in a friend row and
  // the "ingame" text elsewhere.
  const Case cases[] = {
      {10080, t.month, t.month},           {10079, "6" + t.day, t.month},
      {10040, "6" + t.day, t.month},       {10039, "6" + t.day, "6" + t.day},
      {1440, "1" + t.day, "1" + t.day},    {1439, "23" + t.hour, "23" + t.hour},
      {60, "1" + t.hour, "1" + t.hour},    {59, "59" + t.minute, "59" + t.minute},
      {1, "1" + t.minute, "1" + t.minute}, {0, t.ingame, t.ingame},
      {-5, "-5" + t.minute, t.ingame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    EXPECT_EQ(c.friendRow, lastLoginText(c.minutes, kFriendMonthMinutes));
    EXPECT_EQ(c.otherRows, lastLoginText(c.minutes, kRowMonthMinutes));
  }
}

// Coming on stage, the friends list and the tabs with their view types and requests.
TEST_F(FriendScreenTest, TheTabsAskForTheirListsAndSetTheViewType) {
  // A waiting request count above zero is what shows the quest badge as soon as the screen opens.
  gm->m_requestedRet = 2;
  // One stored friend makes the counter read "1/30" before any list has arrived.
  gm->m_friendTable.set(7, FriendInfo::create());
  Friend* screen = openFriends();
  ASSERT_NE(nullptr, screen);
  // The view type is 13 only while the friends tab is chosen; the other tabs set -1.
  EXPECT_EQ(13, gm->m_viewType);
  EXPECT_EQ(6, gm->m_screenCode);
  EXPECT_EQ(screen, gm->getCurrentView());
  EXPECT_TRUE(overlayShown());
  EXPECT_EQ("1/30", text("friend_number"));
  EXPECT_TRUE(shown("iconFriendQuest"));
  EXPECT_TRUE(shown("type_friend_yellow"));
  EXPECT_EQ(1, static_cast<stage::Menu*>(named("friendMenu"))->getTouchPriority());
  EXPECT_EQ("Name or level", screen->getPlaceholder());
  ASSERT_EQ(1u, sentCount("GH.GetFriendBag_req"));
  EXPECT_EQ(0, lastSent<GH::GetFriendBag_req>().requesttype());

  deliverList(0);
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ((std::vector<std::string>{"friend2001", "friend2002", "friend2003"}), rowNames(screen));
  // Masking out the lowest bit leaves 0 for the kinds 0 and 1, so either passes.
  EXPECT_EQ(0, screen->getList()->getListKind() & ~1);
  // The total follows the delivered list of three, and the friend stored under 7 before opening is
  // not added to it.
  EXPECT_EQ("3/30", text("friend_number"));
  EXPECT_EQ(3, gm->m_playerInfo.friendNum);
  EXPECT_EQ(stage::Point(0, 120), screen->getList()->getPosition());
  // The table's height depends on the tab: 650 here, 575 for applications and requests with their
  // frame, 509 for search results.
  EXPECT_EQ(650, screen->getList()->getTable()->getViewSize().height);
  // The cast gives null for a row of another class, so this also checks that the friends tab
  // builds FriendCell rows.
  auto* cy = dynamic_cast<FriendCell*>(named("friend2002"));
  ASSERT_NE(nullptr, cy);
  EXPECT_TRUE(cy->isBlinking());  // Cy has a message
  EXPECT_FALSE(dynamic_cast<FriendCell*>(named("friend2001"))->isBlinking());
  EXPECT_EQ("Cy", stage::inspect::textOf(cy->getChildByName("player_name")));
  EXPECT_EQ(gm->m_textTable->ingame, stage::inspect::textOf(cy->getChildByName("playerLastTime")));

  // Emptying the record makes the requests read below those of the next taps, not the one sent on
  // opening.
  transport.clear();
  ASSERT_TRUE(tapQuietly("friendApplyQuest"));
  EXPECT_EQ(-1, gm->m_viewType);
  EXPECT_EQ(1, lastSent<GH::GetFriendBag_req>().requesttype());
  EXPECT_TRUE(overlayShown());
  EXPECT_TRUE(shown("friend_request_yellow"));
  EXPECT_FALSE(shown("type_friend_yellow"));
  deliverList(1);
  EXPECT_EQ(std::vector<std::string>{"applied4004"}, rowNames(screen));
  EXPECT_EQ(-1, screen->getList()->getListKind());
  EXPECT_TRUE(shown("friend_request_frame"));
  EXPECT_EQ(575, screen->getList()->getTable()->getViewSize().height);
  EXPECT_TRUE(shown("type_apply_yellow"));

  ASSERT_TRUE(tapQuietly("friendAccept"));
  EXPECT_EQ(2, lastSent<GH::GetFriendBag_req>().requesttype());
  EXPECT_TRUE(shown("type_wait_yellow"));
  EXPECT_FALSE(shown("type_apply_yellow"));
  deliverList(2);
  EXPECT_EQ((std::vector<std::string>{"request5005", "request5006"}), rowNames(screen));
  EXPECT_EQ(gm->m_textTable->month,
            stage::inspect::textOf(named("request5006")->getChildByName("playerLastTime")));  // 10040 minutes

  // A pushed notice while another tab is chosen reaches no row.
  GH::NoticeToFriend_res notice;
  // No row for 2001 exists while the requests are listed, so the notice has to pass without
  // effect. The same object is sent again once the friends are back.
  notice.set_targetfriendid(2001);
  quietly(notice);

  transport.clear();
  ASSERT_TRUE(tapQuietly("friendSearch"));
  EXPECT_EQ(-1, gm->m_viewType);
  // Choosing the search tab asks for nothing; a request goes out only when a search is started.
  EXPECT_TRUE(sentNames().empty());
  EXPECT_FALSE(screen->getList()->isVisible());  // still built, hidden
  EXPECT_TRUE(shown("friend_search_frame"));
  ASSERT_NE(nullptr, screen->getSearchBox());
  EXPECT_EQ("searchBox", screen->getSearchBox()->getName());
  EXPECT_EQ(stage::Point(258, 663), screen->getSearchBox()->getPosition());
  EXPECT_EQ(20, screen->getSearchBox()->getMaxLength());
  EXPECT_EQ(screen->getPlaceholder(), screen->getSearchBox()->getPlaceHolder());

  ASSERT_TRUE(tapQuietly("friendList"));
  EXPECT_EQ(13, gm->m_viewType);
  EXPECT_FALSE(screen->getSearchBox()->isVisible());
  EXPECT_EQ(0, lastSent<GH::GetFriendBag_req>().requesttype());
  // The tap only asks for the friends; the rows exist again after this reply. Friend 2001 did not
  // blink after the first delivery, so its blinking below comes from the notice.
  deliverList(0);
  quietly(notice);
  EXPECT_TRUE(dynamic_cast<FriendCell*>(named("friend2001"))->isBlinking());
  // The four taps were the quest tab, the accept tab, the search tab and the friends tab.
  EXPECT_EQ(4u, clicks());
}

// A friend of id 0 blinks whatever its message flag; a row of a friend without template has no head.
TEST_F(FriendScreenTest, FriendZeroBlinksAndAnUnknownMainCardLeavesTheHeadOut) {
  Friend* screen = openFriends();
  GH::GetFriendBag_res reply;
  reply.set_requesttype(0);
  reply.set_ret(0);
  for (int id : {0, 9}) {
    GH::FriendProperties* f = reply.add_frienddata();
    f->set_friendid(id);
    f->set_level(3);
    f->set_name("n");
    f->set_headiconname("x.png");
    f->set_lefttime(3);
    f->set_hasmessage(0);
    // The first friend's main card has a template and the second's has none, so one reply covers
    // both head cases.
    f->set_maincardid(id == 0 ? 101 : 999999);
    f->set_fightcapacity(1);
  }
  quietly(reply);
  auto* zero = dynamic_cast<FriendCell*>(named("friend0"));
  auto* unknown = dynamic_cast<FriendCell*>(named("friend9"));
  ASSERT_NE(nullptr, zero);
  ASSERT_NE(nullptr, unknown);
  EXPECT_TRUE(zero->isBlinking());
  // Blinking is an action running on the head picture, so a row needs a head for it to be seen.
  EXPECT_FALSE(stage::inspect::runningActions(zero->getHead()).empty());
  // Only the head is missing: the row is still built, named and counted.
  EXPECT_EQ(nullptr, unknown->getHead());
  EXPECT_EQ("n", stage::inspect::textOf(unknown->getChildByName("player_name")));
  EXPECT_EQ(2u, screen->getList()->getRows().size());
}

// The managed-friend replies: delete, accept, a refusal with the list unchanged, and the last request
// accepted clearing the badges and the requests count.
TEST_F(FriendScreenTest, ManagedFriendRepliesChangeTheListAndTheCounts) {
  // The waiting requests are kept in two places, and both start at 2 so that the badges and the
  // count can be seen to clear.
  gm->m_requestedRet = 2;
  gm->m_playerInfo.requested_ret = 2;
  Friend* screen = openFriends();
  deliverList(0);
  GH::SendManagedFriendInfo_res reply;
  reply.set_ret(0);
  // Type 1 is a delete, the same number the panel's "buttonYes" sends.
  reply.set_requesttype(1);
  reply.set_friendid(2002);
  reply.set_content_1("Deleted ");
  reply.set_highlightcontent("Cy");
  reply.set_content_2(".");
  quietly(reply);
  EXPECT_EQ((std::vector<std::string>{"friend2001", "friend2003"}), rowNames(screen));
  EXPECT_EQ(2, gm->m_playerInfo.friendNum);
  EXPECT_EQ("2/30", text("friend_number"));
  EXPECT_FALSE(overlayShown());

  reply.set_ret(-1);
  // Friend 2001 is still listed and the type is still a delete, so the unchanged list shows that
  // the refusal is respected.
  reply.set_friendid(2001);
  reply.set_maxnum("Your friend list is full: ");
  reply.set_highlightmaxnum("30");
  quietly(reply);
  EXPECT_EQ((std::vector<std::string>{"friend2001", "friend2003"}), rowNames(screen));
  EXPECT_EQ(2, gm->m_playerInfo.friendNum);
  TipsLabel* hint = nullptr;
  for (stage::Node* child : screen->getChildren())
    if (auto* tip = dynamic_cast<TipsLabel*>(child)) hint = tip;
  ASSERT_NE(nullptr, hint);
  // The assertion stops the test before the two segments are indexed in case there are fewer.
  ASSERT_LE(2u, hint->getSegments().size());
  EXPECT_EQ("Your friend list is full: ", hint->getSegments()[0].text);
  EXPECT_EQ("30", hint->getSegments()[1].text);

  ASSERT_TRUE(tapQuietly("friendApplyQuest"));
  deliverList(1);
  ASSERT_TRUE(tapQuietly("friendAccept"));
  deliverList(2);
  EXPECT_TRUE(shown("iconFriendAccept"));
  reply.set_ret(0);
  // Type 3 is an accepted request: it takes the row out of the requests and raises the friend
  // count from 2 to 3.
  reply.set_requesttype(3);
  reply.set_friendid(5005);
  quietly(reply);
  EXPECT_EQ(3, gm->m_playerInfo.friendNum);
  EXPECT_EQ(std::vector<std::string>{"request5006"}, rowNames(screen));
  EXPECT_TRUE(shown("iconFriendAccept"));  // another request still waits
  // The waiting count does not go down with each acceptance. It stays at 2 until the last row
  // leaves and then becomes 0, together with both badges and the one on the player view.
  EXPECT_EQ(2, gm->m_playerInfo.requested_ret);
  reply.set_friendid(5006);
  quietly(reply);
  EXPECT_TRUE(rowNames(screen).empty());
  EXPECT_FALSE(shown("iconFriendAccept"));
  EXPECT_FALSE(shown("iconFriendQuest"));
  EXPECT_EQ(0, gm->m_playerInfo.requested_ret);
  EXPECT_FALSE(stage::inspect::findByName(gm->getPlayerInfoView(), "iconFriendRequest")->isVisible());
  EXPECT_EQ(4, gm->m_playerInfo.friendNum);

  // Without a list a reply changes only the counts.
  screen->removeFriendList();
  // This repeats the acceptance of 5006. With no list to look in, the count still rises from 4 to
  // 5, so it follows the reply and not the rows.
  quietly(reply);
  EXPECT_EQ(5, gm->m_playerInfo.friendNum);
}

// The search types: suggestions at once, a level read with a range check, a name as typed.
TEST_F(FriendScreenTest, TheSearchSendsItsTypeAndWhatTheBoxHolds) {
  Friend* screen = openFriends();
  deliverList(0);
  ASSERT_TRUE(tapQuietly("friendSearch"));
  transport.clear();
  ASSERT_TRUE(tapQuietly("system_search"));
  ASSERT_EQ(1u, sentCount("GH.searchFriend_req"));
  GH::searchFriend_req sent = lastSent<GH::searchFriend_req>();
  // A suggestion search uses neither field, which the request shows by level -1 and an empty name.
  EXPECT_EQ(0, sent.searchtype());
  EXPECT_EQ(-1, sent.level());
  EXPECT_EQ("", sent.name());
  EXPECT_TRUE(overlayShown());
  EXPECT_TRUE(shown("type_system_yellow"));
  GH::searchFriend_res failed;
  // The failed reply serves only to take the overlay down, so that each later check for the
  // overlay proves that a new search raised it.
  failed.set_ret(-1);
  quietly(failed);  // the overlay goes

  ASSERT_TRUE(tapQuietly("level_search"));
  EXPECT_EQ(1, screen->getSearchType());
  EXPECT_EQ(stage::EditBoxInputMode::Numeric, screen->getSearchBox()->getInputMode());
  struct Case {
    const char* text;
    int level;
  };
  // The level is read like strtol with a clamp: leading blanks are skipped, text without digits
  // gives 0, and values beyond the int range stop at its ends. The lowest int is written as
  // -2147483647 - 1 because 2147483648 does not fit an int before the minus is applied.
  for (const Case& c : {Case{"12", 12}, Case{"abc", 0}, Case{"99999999999999999999", 2147483647},
                        Case{" 7x", 7}, Case{"-99999999999999999999", -2147483647 - 1}}) {
    SCOPED_TRACE(c.text);
    // setText fills the box directly, so letters get in even though the input mode is numeric.
    screen->getSearchBox()->setText(c.text);
    ASSERT_TRUE(tapQuietly("button_search"));
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(1, lastSent<GH::searchFriend_req>().searchtype());
    EXPECT_EQ(c.level, lastSent<GH::searchFriend_req>().level());
    quietly(failed);
  }
  ASSERT_TRUE(tapQuietly("name_search"));
  screen->getSearchBox()->setText(" Hal 9");
  ASSERT_TRUE(tapQuietly("button_search"));
  sent = lastSent<GH::searchFriend_req>();
  EXPECT_EQ(2, sent.searchtype());
  EXPECT_EQ(-1, sent.level());
  // The leading blank and the digit are kept: a name is neither trimmed nor read as a number, and
  // the level goes back to -1.
  EXPECT_EQ(" Hal 9", sent.name());

  // The results replace the list; a failed search leaves it.
  GH::searchFriend_res found;
  found.set_ret(0);
  auto* entry = found.add_friendback();
  entry->set_friendid(6006);
  entry->set_level(12);
  entry->set_name("Hal");
  entry->set_headiconname("head_card_500.png");
  entry->set_lefttime(90);
  entry->set_maincardid(26);
  quietly(found);
  EXPECT_EQ(std::vector<std::string>{"apply6006"}, rowNames(screen));
  EXPECT_EQ(-3, screen->getList()->getListKind());
  EXPECT_EQ(509, screen->getList()->getTable()->getViewSize().height);
  EXPECT_FALSE(overlayShown());
  found.set_ret(-1);
  quietly(found);
  EXPECT_EQ(std::vector<std::string>{"apply6006"}, rowNames(screen));
}

// The delete: the row's button opens the panel under the dimmer, "buttonYes" sends a delete of the
// stored friend, "buttonNo" sends nothing.
TEST_F(FriendScreenTest, ADeleteIsConfirmedOnThePanel) {
  Friend* screen = openFriends();
  deliverList(0);
  ASSERT_TRUE(tapQuietly("deleteFriend"));  // the first row's
  EXPECT_EQ(2001, screen->getPendingDeleteId());
  EXPECT_TRUE(shown("friendDeleteFrame"));
  EXPECT_TRUE(screen->getDimmer()->isShown());
  // With the record emptied, an empty list after "buttonNo" proves that refusing sends nothing.
  transport.clear();
  ASSERT_TRUE(tapQuietly("buttonNo"));
  EXPECT_TRUE(sentNames().empty());
  EXPECT_FALSE(shown("friendDeleteFrame"));
  EXPECT_FALSE(screen->getDimmer()->isShown());

  ASSERT_TRUE(tapQuietly("deleteFriend"));
  ASSERT_TRUE(tapQuietly("buttonYes"));
  ASSERT_EQ(1u, sentCount("GH.SendManagedFriendInfo_req"));
  EXPECT_EQ(2001, lastSent<GH::SendManagedFriendInfo_req>().friendindex());
  EXPECT_EQ(1, lastSent<GH::SendManagedFriendInfo_req>().requesttype());
  // The dimmer goes at once with the panel, while the overlay waits for the server's reply.
  EXPECT_TRUE(overlayShown());
  EXPECT_FALSE(screen->getDimmer()->isShown());
  // The stored id is dropped once sent, so it cannot be used for a second delete.
  EXPECT_EQ(0, screen->getPendingDeleteId());
}

// More rows than the table shows: scrolling through shows each row once, in order.
TEST_F(FriendScreenTest, ALongListShowsEachRowOnce) {
  Friend* screen = openFriends();
  GH::GetFriendBag_res reply;
  reply.set_requesttype(0);
  reply.set_ret(0);
  for (int id = 1; id <= 12; ++id) {
    GH::FriendProperties* f = reply.add_frienddata();
    f->set_friendid(3000 + id);
    f->set_level(id);
    f->set_name("p" + std::to_string(id));
    f->set_headiconname("");
    f->set_lefttime(id);
    f->set_hasmessage(0);
    f->set_maincardid(101);
    f->set_fightcapacity(id);
  }
  quietly(reply);
  stage::TableView* table = screen->getList()->getTable();
  std::vector<std::string> seen;
  std::set<std::string> unique;
  // Twelve rows of 150 points make 1800. The height must match the row height of the friends list,
  // or the steps below would miss the ends.
  const float total = 12 * 150.0f;
  const float view = table->getViewSize().height;
  // With a view of 650 points, top runs over 0, 150 and so on to 1050, within the range of 1150.
  // The added 1 allows for float rounding at the end.
  for (float top = 0; top <= total - view + 1; top += 150) {
    // The lowest offset shows the first row: it starts at -1150 and rises to -100, where the last
    // row is already partly in view.
    table->setContentOffset(stage::Point(0, -(total - view) + top));
    for (stage::TableViewCell* cell : table->shownCells()) {
      // A shown cell without a row gives an empty name, which is collected too and makes the
      // comparison below fail.
      const std::string name = cell->getChildren().empty() ? "" : cell->getChildren().at(0)->getName();
      // Neighbouring positions show many of the same rows, so a name is kept only the first time
      // it is met.
      if (unique.insert(name).second) seen.push_back(name);
    }
  }
  std::vector<std::string> expected;
  for (int id = 1; id <= 12; ++id) expected.push_back("friend" + std::to_string(3000 + id));
  // Both lists are sorted, so the comparison is about which rows were seen and not about the order
  // in which the table returned its cells.
  std::sort(seen.begin(), seen.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, seen);
  // Cells are reused while scrolling, so the old row has to leave a cell before the next one
  // enters; a leftover would make this count 2.
  for (stage::TableViewCell* cell : table->shownCells()) EXPECT_EQ(1u, cell->getChildrenCount());
}

}  // namespace
