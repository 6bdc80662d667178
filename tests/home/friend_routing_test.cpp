// The friend traffic that MessageCenter observes for the whole process, through GameManager to the
// screen of the right kind: the friend lists by their kind, the current view and the screen code, the
// new-message notices by the view type and the current view. Stand-in screens record every call.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FriendLinks.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "engine/Log.h"
#include "net/GameStateLink.h"
#include "proto/Glimmerhold.pb.h"
#include "support/screen_fixture.h"

namespace {

std::vector<std::string>* g_calls = nullptr;

void note(const std::string& call) {
  if (g_calls != nullptr) g_calls->push_back(call);
}

class FriendsStandIn : public stage::Layer, public FriendsScreenLink {
 public:
  // The reply's kind goes into the record, so a list of kind 1 reads "list 1" and a list sent on
  // under the wrong kind would not match.
  void friendListArrived(const GH::GetFriendBag_res& reply) override {
    note("list " + std::to_string(reply.requesttype()));
  }
  void friendMessageArrived(int friendId) override { note("blink " + std::to_string(friendId)); }
};

// The list for the friends screen and both notices have records here that no table row expects: if
// one reached the home, the comparison would fail and name it.
class HomeStandIn : public stage::Layer, public FriendTrafficRoute {
 public:
  void friendListForFriendsScreen(const GH::GetFriendBag_res&) override { note("home: friends list"); }
  // Records the result code, not the kind, because the home is told of failed lists too: a result
  // of -1 reads "home -1".
  void friendListForHome(const GH::GetFriendBag_res& reply) override {
    note("home " + std::to_string(reply.ret()));
  }
  void friendMessageForFriendList(int) override { note("home: notice"); }
  void friendMessageForChat(int) override { note("home: chat notice"); }
};

class ChatStandIn : public stage::Layer, public ChatLink {
 public:
  void hasMessageComeIn(int friendId) override { note("chat " + std::to_string(friendId)); }
};

// Another is a plain layer with none of the links, None is no current view at all. Neither may
// receive a call.
enum class View { Friends, Home, Chat, Another, None };

class FriendRoutingTest : public ghtest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    g_calls = &calls;
    friends = stage::RefPtr<FriendsStandIn>::adopt(new FriendsStandIn());
    home = stage::RefPtr<HomeStandIn>::adopt(new HomeStandIn());
    chat = stage::RefPtr<ChatStandIn>::adopt(new ChatStandIn());
    other = stage::Layer::create();
  }
  void TearDown() override {
    // Cleared before the base class tears down, so that a call made during the teardown is not
    // recorded. The list is a member of this fixture and dies with it.
    g_calls = nullptr;
    ScreenTest::TearDown();
  }
  void show(View view) {
    switch (view) {
      case View::Friends:
        gm->setCurrentView(friends.get());
        break;
      case View::Home:
        gm->setCurrentView(home.get());
        break;
      case View::Chat:
        gm->setCurrentView(chat.get());
        break;
      case View::Another:
        gm->setCurrentView(other.get());
        break;
      case View::None:
        gm->setCurrentView(nullptr);
        break;
    }
  }
  // Two friends with ids 2001 and 2002, whatever the kind and result. The head icon's name and the
  // capacity of 100 are there to be told apart from what the stored records hold in the end.
  static GH::GetFriendBag_res list(int kind, int ret) {
    GH::GetFriendBag_res reply;
    reply.set_requesttype(kind);
    reply.set_ret(ret);
    for (int id : {2001, 2002}) {
      GH::FriendProperties* f = reply.add_frienddata();
      f->set_friendid(id);
      f->set_level(5);
      f->set_name("f");
      f->set_headiconname("head_card_500.png");
      f->set_lefttime(0);
      f->set_hasmessage(id == 2002 ? 1 : 0);
      f->set_maincardid(101);
      f->set_fightcapacity(100);
    }
    return reply;
  }

  std::vector<std::string> calls;
  stage::RefPtr<FriendsStandIn> friends;
  stage::RefPtr<HomeStandIn> home;
  stage::RefPtr<ChatStandIn> chat;
  stage::RefPtr<stage::Layer> other;
};

TEST_F(FriendRoutingTest, AFriendListReachesOnlyTheScreenOfItsKind) {
  struct Case {
    int kind, ret;
    View view;
    int screenCode;
    bool refilled;  // the friend table holds the list afterwards
    const char* call;
    // The number is 7 before each delivery, so 2 means it was taken from the reply and 7 that it
    // was left alone.
    int friendNum;
    bool summaryAsked;
    // The overlay is put up before each delivery, so true means the reply left it standing.
    bool overlay;
  };
  // The effects do not go together. A good list of kind 0 sets the friend number under any view
  // here, but refills the table only for the friends screen. For kind 3 the refill follows screen
  // code 0 and a good result, even with another layer in view, while the call also needs the home
  // in view. The summary is asked for even when kind 3 fails.
  const Case cases[] = {
      {0, 0, View::Friends, 6, true, "list 0", 2, false, false},
      {0, 0, View::Home, 0, false, "", 2, false, false},
      {0, 0, View::Chat, -1, false, "", 2, false, false},
      {0, -1, View::Friends, 6, false, "", 7, false, false},
      {1, 0, View::Friends, 6, false, "list 1", 7, false, false},
      {2, 0, View::Friends, 6, false, "list 2", 7, false, false},
      {2, 0, View::Another, 6, false, "", 7, false, false},
      {2, 0, View::None, -1, false, "", 7, false, false},
      {1, -2, View::Friends, 6, false, "", 7, false, false},
      {3, 0, View::Home, 0, true, "home 0", 2, true, true},
      {3, -1, View::Home, 0, false, "home -1", 7, true, true},
      {3, 0, View::Another, 0, true, "", 2, true, true},
      {3, 0, View::Friends, 6, false, "", 2, true, false},
      {3, 0, View::Home, -1, false, "", 2, true, false},
      {3, 0, View::None, -1, false, "", 2, true, false},
      {4, 0, View::Friends, 6, false, "", 7, false, true},
  };
  NewWorkConnection* overlay = gm->getConnectWaitingViewInit();
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + ", ret " + std::to_string(c.ret) + ", view " +
                 std::to_string(static_cast<int>(c.view)) + ", screen code " + std::to_string(c.screenCode));
    gm->m_friendTable.clear();
    // Key 99 is in neither list: if it is still there the table was not touched, and if it is gone
    // the table was replaced rather than added to.
    gm->m_friendTable.set(99, FriendInfo::create());
    gm->m_playerInfo.friendNum = 7;
    gm->m_screenCode = c.screenCode;
    overlay->setNetWorkConnection(1);
    show(c.view);
    // Cleared after the view is set, so that only what the delivery causes is counted.
    calls.clear();
    transport.clear();
    {
      stage::LogCapture quiet;
      deliver(list(c.kind, c.ret));
    }
    const std::vector<int> expectedKeys = c.refilled ? std::vector<int>{2001, 2002} : std::vector<int>{99};
    EXPECT_EQ(expectedKeys, gm->m_friendTable.keys());
    EXPECT_EQ(std::string(c.call).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call},
              calls);
    EXPECT_EQ(c.friendNum, gm->m_playerInfo.friendNum);
    EXPECT_EQ(c.summaryAsked ? 1u : 0u, sentCount("GH.UpdateIndex_req"));
    EXPECT_EQ(c.overlay, overlayShown());
  }
  // The refilled records are of the list's kind: the friends screen's take the template's head.
  show(View::Friends);
  // Relies on the loop's last row having left the screen code at 6; with the friends screen in
  // view this is the table's first case again.
  deliver(list(0, 0));
  EXPECT_EQ(gm->getCardProperty(101)->image_head, gm->m_friendTable.get(2002)->headIconName);
  // The reply's capacity of 100 is not taken over for this kind; the record keeps -1.
  EXPECT_EQ(-1, gm->m_friendTable.get(2002)->fightCapacity);
}

TEST_F(FriendRoutingTest, ANoticeReachesOnlyTheFriendListOrTheChat) {
  struct Case {
    int viewType;
    View view;
    const char* call;
  };
  // View type and view must agree: 13 with the friends screen or 12 with the chat. Either one
  // alone delivers nothing, and types -1 and 11 reach neither screen.
  const Case cases[] = {
      {13, View::Friends, "blink 2002"}, {13, View::Chat, ""},    {13, View::Home, ""},
      {13, View::Another, ""},           {13, View::None, ""},    {12, View::Chat, "chat 2002"},
      {12, View::Friends, ""},           {12, View::Another, ""}, {12, View::None, ""},
      {-1, View::Friends, ""},           {-1, View::Chat, ""},    {11, View::Chat, ""},
      {11, View::Friends, ""},
  };
  GH::NoticeToFriend_res notice;
  notice.set_targetfriendid(2002);
  notice.set_messagecount(1);
  for (const Case& c : cases) {
    SCOPED_TRACE("view type " + std::to_string(c.viewType) + ", view " +
                 std::to_string(static_cast<int>(c.view)));
    gm->m_viewType = c.viewType;
    show(c.view);
    calls.clear();
    transport.clear();
    {
      stage::LogCapture quiet;
      deliver(notice);
    }
    EXPECT_EQ(std::string(c.call).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call},
              calls);
    EXPECT_TRUE(sentNames().empty());
  }
}

}  // namespace
