// The chat over the shipped resources with a recording transport, the engine's text metrics and a set
// clock: the time texts, sending, the bubbles' layout and sides, the heads by sender, scrolling and
// its touch band, and the new-message notices.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/FriendInfo.h"
#include "engine/SceneValidator.h"
#include "engine/TouchDispatcher.h"
#include "friend_fixture.h"
#include "home/ChatView.h"

namespace {

// 2024-01-01 00:00 UTC.
constexpr int64_t kMidnight = 1704067200LL * 1000000;
constexpr int64_t kMinute = 60LL * 1000000;

class ChatViewTest : public ghtest::FriendScreenTest {
 protected:
  static void SetUpTestSuite() {
    FriendScreenTest::SetUpTestSuite();
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void resetState() override {
    FriendScreenTest::resetState();
    gm->m_playerInfo.headIcon = "head_card_500.png";
    FriendInfo* bo = FriendInfo::create();
    bo->friendId = 2001;
    bo->name = "Bo";
    bo->headIconName = "head_card_101.png";
    gm->m_friendTable.set(2001, bo);
    gm->m_chatPartnerId = 2001;
  }
  ChatView* openChat() {
    {
      stage::LogCapture quiet;
      SceneFactory::make<GotoChatView>()->runGotoChatView();
      step();
    }
    return screenOfKind<ChatView>();
  }
  static ChatMessage* message(int sender, const std::string& text) {
    return ChatMessage::create(sender, "9 : 05", text);
  }
  // The head, bubble and text of the last message, as added.
  struct Bubble {
    stage::Node* bubble;
    stage::Node* head;
    stage::Node* text;
  };
  static Bubble last(ChatView* chat) {
    const auto& children = chat->getMessageLayer()->getChildren();
    const size_t n = children.size();
    return {children.at(n - 3), children.at(n - 2), children.at(n - 1)};
  }
};

TEST_F(ChatViewTest, OpeningFetchesTheWaitingMessagesAndShowsThePartner) {
  ChatView* chat = openChat();
  ASSERT_NE(nullptr, chat);
  EXPECT_EQ(12, gm->m_viewType);
  EXPECT_EQ(chat, gm->getCurrentView());
  ASSERT_EQ(1u, sentCount("GH.ReceiveMessage_req"));
  EXPECT_EQ(2001, lastSent<GH::ReceiveMessage_req>().friendid());
  EXPECT_EQ("Bo", text("playerName"));
  EXPECT_EQ(-11, named("imageBg")->getZOrder());
  EXPECT_EQ(-10, named("friendChatFrame")->getZOrder());
  EXPECT_EQ(-1, static_cast<stage::Menu*>(named("friendChatMenu"))->getTouchPriority());
  stage::EditBox* box = chat->getMessageBox();
  EXPECT_EQ("chatBox", box->getName());
  EXPECT_EQ(stage::Point(250, 170), box->getPosition());
  EXPECT_EQ(20, box->getMaxLength());
  EXPECT_EQ("......?", box->getPlaceHolder());

  GH::ReceiveMessage_res reply;
  reply.set_ret(0);
  reply.set_friendindex(2001);
  for (const char* text : {"Hi Ann!", "Boss tonight?"}) {
    auto* m = reply.add_msg();
    m->set_msg(text);
    m->set_time("9 : 05");
  }
  quietly(reply);
  EXPECT_EQ(2, chat->getBubbleCount());
  EXPECT_TRUE(gm->m_chatMessageList.empty());
  EXPECT_NE(nullptr, named("message1"));
  reply.set_ret(-1);
  quietly(reply);
  EXPECT_EQ(2, chat->getBubbleCount());

  // A partner absent from the friend table leaves the name empty.
  gm->m_chatPartnerId = 42;
  openChat();
  EXPECT_EQ("", text("playerName"));
}

TEST_F(ChatViewTest, TimesAreReadFromTheDirectorsClock) {
  EXPECT_EQ("9 : 05", ChatView::timeText(kMidnight + 545 * kMinute));
  EXPECT_EQ("14 : 30", ChatView::timeText(kMidnight + 870 * kMinute));
  EXPECT_EQ("0 : 00", ChatView::timeText(kMidnight));

  ChatView* chat = openChat();
  director()->setClockEpochMicros(kMidnight + 545 * kMinute - director()->currentTimeMicros() +
                                  director()->getClockEpochMicros());
  transport.clear();
  chat->sendMsgBtnClick(nullptr);  // an empty box sends and shows nothing
  EXPECT_TRUE(sentNames().empty());
  EXPECT_EQ(0, chat->getBubbleCount());
  chat->getMessageBox()->setText("hi");
  chat->sendMsgBtnClick(nullptr);
  ASSERT_EQ(1u, sentCount("GH.SendMessageToFriend_req"));
  EXPECT_EQ("hi", lastSent<GH::SendMessageToFriend_req>().msg());
  EXPECT_EQ(2001, lastSent<GH::SendMessageToFriend_req>().friendid());
  EXPECT_EQ(1, chat->getBubbleCount());  // shown at sending
  EXPECT_EQ("", chat->getMessageBox()->getText());
  const Bubble b = last(chat);
  EXPECT_EQ("9 : 05", stage::inspect::textOf(b.head->getChildren().at(1)));
  // A failed send reply carries no text and changes nothing.
  GH::SendMessageToFriend_res failed;
  failed.set_ret(-1);
  quietly(failed);
  EXPECT_EQ(1, chat->getBubbleCount());
}

// Each bubble lowers the next one by its lines; the player's own is mirrored on the right.
TEST_F(ChatViewTest, BubblesStackByTheirLinesOnTheSendersSide) {
  ChatView* chat = openChat();
  ASSERT_NE(nullptr, chat);
  struct Case {
    std::string text;
    int sender;
    float drop;
    int lines;
  };
  const std::string oneLine = "ready";
  const std::string threeLines =
      "one two three four five six seven eight nine ten eleven";  // 300 wide: 3 lines
  const Case cases[] = {{oneLine, 2001, 160, 1}, {threeLines, 2001, 308, 3}, {oneLine, 1001, 160, 1}};
  const float width = director()->getWinSize().width;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " from " + std::to_string(c.sender));
    const float y = chat->getNextBubbleY();
    chat->messageResponse(message(c.sender, c.text));
    EXPECT_EQ(y - c.drop, chat->getNextBubbleY());
    const Bubble b = last(chat);
    EXPECT_EQ(y - 86, b.head->getPositionY());
    EXPECT_EQ(y - 86 - 37 * c.lines, b.text->getPositionY());
    EXPECT_EQ(b.text->getPosition(), b.bubble->getPosition());
    EXPECT_FLOAT_EQ(static_cast<float>(c.lines), b.bubble->getScaleY());
    const float half = b.head->getContentSize().width / 2;
    if (c.sender == 1001) {
      EXPECT_EQ(width - 52, b.head->getPositionX());
      EXPECT_EQ(width - 52 - half - 200, b.text->getPositionX());
      EXPECT_EQ(-1, b.bubble->getScaleX());
      EXPECT_EQ(-1, b.head->getScaleX());
      EXPECT_EQ("Ann", stage::inspect::textOf(b.head->getChildren().at(0)));
      EXPECT_EQ(-1, b.head->getChildren().at(0)->getScaleX());
      EXPECT_EQ("head_card_500.png", stage::inspect::imageOf(b.head));
    } else {
      EXPECT_EQ(52, b.head->getPositionX());
      EXPECT_EQ(half + 252, b.text->getPositionX());
      EXPECT_EQ(1, b.bubble->getScaleX());
      EXPECT_EQ("Bo", stage::inspect::textOf(b.head->getChildren().at(0)));
      EXPECT_EQ("head_card_101.png", stage::inspect::imageOf(b.head));
    }
    EXPECT_EQ(311 - chat->getNextBubbleY() - 37 * c.lines, chat->getMessageLayer()->getPositionY());
    EXPECT_EQ(chat->getMessageLayer()->getPositionY(), chat->getScrollLimit());
  }

  // The layout by lines, also for a label of no height (the engine's metrics give an empty text one
  // line): 1, 3 and 0 lines lower the next bubble by 160, 308 and 146.
  struct Lines {
    int lines;
    float drop;
  };
  for (const Lines& l : {Lines{1, 160}, Lines{3, 308}, Lines{0, 146}}) {
    const ChatView::BubbleLayout layout = ChatView::layoutBubble(622, l.lines, 100, false, 640);
    EXPECT_EQ(622 - l.drop, layout.nextBubbleY) << l.lines;
    EXPECT_EQ(stage::Point(52, 536), layout.head);
    EXPECT_EQ(stage::Point(302, 536 - 37 * l.lines), layout.text);
    EXPECT_EQ(311 - layout.nextBubbleY - 37 * l.lines, layout.columnY);
  }
  const ChatView::BubbleLayout own = ChatView::layoutBubble(622, 1, 100, true, 640);
  EXPECT_EQ(stage::Point(588, 536), own.head);
  EXPECT_EQ(stage::Point(338, 499), own.text);

  // A sender missing from the friend table: no picture, an empty name, the friend's side.
  chat->messageResponse(message(777, "who?"));
  const Bubble b = last(chat);
  EXPECT_EQ("", stage::inspect::imageOf(b.head));
  EXPECT_EQ("", stage::inspect::textOf(b.head->getChildren().at(0)));
  EXPECT_EQ(52, b.head->getPositionX());
}

// Dragging inside the band moves the column; the end snaps it to 0 or the limit; a touch outside the
// band is not claimed.
TEST_F(ChatViewTest, TheColumnScrollsInsideItsBandAndSnapsBack) {
  ChatView* chat = openChat();
  for (int i = 0; i < 6; ++i) chat->messageResponse(message(2001, "line " + std::to_string(i)));
  const float limit = chat->getScrollLimit();
  ASSERT_GT(limit, 0);
  stage::Layer* column = chat->getMessageLayer();
  EXPECT_FALSE(chat->onTouchBegan(stage::autoreleased(new stage::Touch(1, stage::Point(300, 119)))));
  EXPECT_FALSE(chat->onTouchBegan(stage::autoreleased(new stage::Touch(1, stage::Point(300, 623)))));
  EXPECT_TRUE(chat->onTouchBegan(stage::autoreleased(new stage::Touch(1, stage::Point(300, 120)))));
  EXPECT_TRUE(chat->onTouchBegan(stage::autoreleased(new stage::Touch(1, stage::Point(300, 622)))));

  stage::TouchDispatcher* touches = director()->getTouchDispatcher();
  touches->touchBegan(stage::Point(300, 300), 1);
  touches->touchMoved(stage::Point(300, 340), 1);  // the first move only marks where the drag is
  touches->touchMoved(stage::Point(300, 400), 1);
  EXPECT_EQ(limit + 60, column->getPositionY());
  touches->touchEnded(stage::Point(300, 400), 1);
  EXPECT_EQ(limit, column->getPositionY());  // above the limit: back to it

  touches->touchBegan(stage::Point(300, 600), 1);
  touches->touchMoved(stage::Point(300, 500), 1);
  touches->touchMoved(stage::Point(300, 100), 1);
  touches->touchMoved(stage::Point(300, -300), 1);
  EXPECT_LT(column->getPositionY(), 0);
  touches->touchEnded(stage::Point(300, -300), 1);
  EXPECT_EQ(0, column->getPositionY());  // below 0: back to 0
}

// A notice from the partner fetches the messages again; one from another friend sends nothing.
TEST_F(ChatViewTest, OnlyThePartnersNoticeFetchesAgain) {
  openChat();
  transport.clear();
  GH::NoticeToFriend_res notice;
  notice.set_targetfriendid(3003);
  quietly(notice);
  EXPECT_TRUE(sentNames().empty());
  notice.set_targetfriendid(2001);
  quietly(notice);
  ASSERT_EQ(1u, sentCount("GH.ReceiveMessage_req"));
  EXPECT_EQ(2001, lastSent<GH::ReceiveMessage_req>().friendid());
}

}  // namespace
