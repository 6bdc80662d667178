/*
 * Turns the messages of one chat into bubbles on a scrolling layer. Received texts go from
 * getFriendMessageBack into GameManager's list, which analysisMessage empties through
 * messageResponse; a sent text goes to messageResponse directly. messageResponse builds the nodes,
 * asks layoutBubble for their places and keeps the results in m_nextBubbleY and m_scrollLimit, so
 * bubbles must be added in the order they are to appear. The touch methods move the same layer and
 * bring it back within its ends on release.
 */
#include "home/ChatView.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/FriendInfo.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "core/ServerList.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "home/Friend.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

constexpr float kNameFontSize = 20;
// The messages waiting for the player come a few at a time: a reply is read up to this many.
constexpr int kMaxMessagesARead = 200;
const stage::Color3B kBlack(0, 0, 0);

}  // namespace

void GotoChatView::runGotoChatView() {
  stage::Node* screen = readScreen("friendChat.ccbi", "friendChat", ChatViewLoader::loader());
  if (screen == nullptr) return;  // logged; the running scene stays
  addScreen(screen, 0);
  addPlayerFrame(10);
  show();
}

// Fractions of a second are dropped and the hour is not padded: five past nine in the morning
// reads "9 : 05". localtime_r fills a local struct instead of the shared one localtime returns.
std::string ChatView::timeText(int64_t micros) {
  const std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
  std::tm local{};
  localtime_r(&seconds, &local);
  const std::string minute = (local.tm_min < 10 ? "0" : "") + std::to_string(local.tm_min);
  return std::to_string(local.tm_hour) + " : " + minute;
}

// ---- creation and the stage

bool ChatView::init() {
  GH_BIND_MEMBER("imageBg", m_imageBg);
  GH_BIND_MEMBER("friendChatFrame", m_friendChatFrame);
  GH_BIND_MEMBER("playerName", m_playerName);
  GH_BIND_MEMBER("friendChatDate", m_friendChatDate);
  GH_BIND_MEMBER("friendChatMenu", m_friendChatMenu);
  bindMenuHandler("buttonUpdate", STAGE_SEL_NOTIFY(ChatView::sendMsgBtnClick));
  bindMenuHandler("buttonReturn", STAGE_SEL_NOTIFY(ChatView::goToFriendViewBtnClick));

  m_messageLayer = stage::Layer::create();
  m_messageLayer->setAnchorPoint(stage::Point(0, 0));
  m_messageLayer->setPosition(0, 0);
  addChild(m_messageLayer.get(), -9);
  m_gameManager->setCurrentView(this);
  m_gameManager->m_viewType = kViewChat;
  m_scrollLimit = 0;
  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(1);
  setTouchEnabled(true);
  m_nextBubbleY = kFirstBubbleY;
  m_lastDrag = stage::Point(0, 0);
  // The request goes out before the observers below are registered; that works because update
  // pumps the replies, after init has returned.
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getFriendOfflineMessage(m_gameManager->m_playerInfo.uid, m_gameManager->m_chatPartnerId);

  m_messageBox =
      stage::EditBox::create(stage::Size(400, 60), stage::Scale9Sprite::create("frame_friend_search.png"));
  m_messageBox->setName("chatBox");
  m_messageBox->setMaxLength(20);
  m_messageBox->setPlaceHolder("......?");
  m_messageBox->setFontColor(kBlack);
  m_messageBox->setPlaceholderFontColor(stage::Color3B(255, 255, 255));
  m_messageBox->setReturnType(stage::KeyboardReturnType::Done);
  m_messageBox->setFontName("Arial-BoldMT");
  m_messageBox->setPosition(250, 170);
  m_messageBox->setDelegate(this);
  m_messageBox->setFontSize(20);
  addChild(m_messageBox.get(), 11);

  observe(&ChatView::getFriendMessageBack);
  observe(&ChatView::sendMessageBack);
  scheduleUpdate();
  setStageSettings(GAME_SCENE_CHAT, kNoScreenCode, kKeepViewType);
  return true;
}

void ChatView::onStageEntered() {
  if (m_imageBg) m_imageBg->setZOrder(-11);
  if (m_friendChatFrame) m_friendChatFrame->setZOrder(-10);
  if (m_friendChatMenu) m_friendChatMenu->setTouchPriority(-1);
  const FriendInfo* partner = m_gameManager->m_friendTable.get(m_gameManager->m_chatPartnerId);
  if (m_playerName) m_playerName->setString(partner != nullptr ? partner->name : std::string());
}

void ChatView::update(float) {
  pumpReplies();
}

// ---- sending and receiving

void ChatView::sendMsgBtnClick(stage::Ref*) {
  playButtonSound();
  const std::string text = m_messageBox ? m_messageBox->getText() : std::string();
  if (text.empty()) return;
  const int uid = m_gameManager->m_playerInfo.uid;
  stage::RefPtr<ChatMessage> message(
      ChatMessage::create(uid, timeText(stage::Director::getInstance()->currentTimeMicros()), text));
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->sendMessageToFriend(uid, m_gameManager->m_chatPartnerId, text);
  // The bubble is drawn at once from the local text; the server's answer, handled in
  // sendMessageBack, is only logged.
  messageResponse(message.get());
  m_messageBox->setText("");
}

void ChatView::sendMessageBack(const GH::SendMessageToFriend_res& reply) {
  if (reply.ret() >= 0) stage::log("send successFully");
}

void ChatView::getFriendMessageBack(const GH::ReceiveMessage_res& reply) {
  stage::log("receive *********** ret = %d", reply.ret());
  if (reply.ret() < 0) return;
  // The list belongs to GameManager, so entries already waiting there get their bubbles before
  // this reply's. The sender of each new message is the reply's friendindex.
  stage::RefVector<stage::Ref>& list = m_gameManager->m_chatMessageList;
  for (const auto& entry : readUpTo(reply.msg(), kMaxMessagesARead, "messages"))
    list.pushBack(ChatMessage::create(reply.friendindex(), entry.time(), entry.msg()));
  analysisMessage(list);
}

void ChatView::hasMessageComeIn(int friendId) {
  if (friendId != m_gameManager->m_chatPartnerId) return;
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getFriendOfflineMessage(m_gameManager->m_playerInfo.uid, friendId);
  stage::log("message Come in");
}

void ChatView::analysisMessage(stage::RefVector<stage::Ref>& list) {
  for (stage::Ref* entry : list)
    if (auto* message = dynamic_cast<ChatMessage*>(entry)) messageResponse(message);
  // Without this the next reply would draw the same messages again. Entries that are not a
  // ChatMessage are dropped here too.
  list.clear();
}

// ---- the bubbles

stage::Sprite* ChatView::createChatHead(const std::string& time, int senderId) {
  const playInfo& player = m_gameManager->m_playerInfo;
  const bool own = senderId == player.uid;
  const FriendInfo* sender = own ? nullptr : m_gameManager->m_friendTable.get(senderId);
  std::string picture;
  std::string name;
  if (own) {
    picture = player.headIcon;
    name = player.name;
  } else if (sender != nullptr) {
    picture = sender->headIconName;
    name = sender->name;
  }
  stage::Sprite* head = picture.empty() ? nullptr : stage::Sprite::create(picture);
  // A missing picture or sender still yields a sprite, because the labels hang on it and
  // messageResponse reads its width.
  if (head == nullptr) head = stage::Sprite::create();
  stage::LabelTTF* nameLabel = stage::LabelTTF::create(name, "Arial", kNameFontSize);
  nameLabel->setColor(kBlack);
  nameLabel->setPosition(50, 120);
  head->addChild(nameLabel);
  stage::LabelTTF* timeLabel = stage::LabelTTF::create(time, "Arial", kNameFontSize);
  timeLabel->setColor(kBlack);
  timeLabel->setPosition(50, -20);
  head->addChild(timeLabel);
  // The labels are children and inherit the mirroring, so each is flipped back: -1 x -1 leaves the
  // text readable.
  if (own) {
    head->setScaleX(-1);
    nameLabel->setScaleX(-1);
    timeLabel->setScaleX(-1);
  }
  return head;
}

ChatView::BubbleLayout ChatView::layoutBubble(float y, int lines, float headWidth, bool own,
                                              float windowWidth) {
  BubbleLayout layout;
  const float lineDrop = static_cast<float>(lines) * kLineStep;
  const float headY = y - kHeadDrop;
  const float textY = headY - lineDrop;
  const float half = headWidth / 2;
  layout.head = stage::Point(own ? windowWidth - kHeadMargin : kHeadMargin, headY);
  layout.text =
      stage::Point(own ? windowWidth - kHeadMargin - half - 10 - 190 : half + kHeadMargin + 10 + 190, textY);
  // With one line or more the text term is the lower one: 2 x 37 = 74 below the head against 60.
  // The head term wins only for zero lines.
  layout.nextBubbleY = std::trunc(std::min(headY - 60, textY - lineDrop));
  // With the text term this comes to 311 - text y, so the newest text stands at height 311 once
  // the column has moved. For y 100 and one line the head is at 14, the text at -23, the next
  // bubble at -60 and the column at 334, and 334 - 23 = 311.
  layout.columnY = 311 - layout.nextBubbleY - lineDrop;
  return layout;
}

void ChatView::messageResponse(ChatMessage* message) {
  if (message == nullptr) return;
  // The width is fixed and the height 0, so the label wraps and grows with its text. Its height
  // then gives the line count, where 72 / 30 is cut to 2.
  stage::LabelTTF* text =
      stage::LabelTTF::create(message->messageText, "Arial", kFontSize, stage::Size(kTextWidth, 0),
                              stage::TextHAlignment::Left, stage::TextVAlignment::Top);
  text->setColor(kBlack);
  const int lines = static_cast<int>(text->getContentSize().height / kFontSize);
  stage::Sprite* head = createChatHead(message->timeText, message->senderId);
  const bool own = message->senderId == m_gameManager->m_playerInfo.uid;
  const BubbleLayout layout = layoutBubble(m_nextBubbleY, lines, head->getContentSize().width, own,
                                           stage::Director::getInstance()->getWinSize().width);
  stage::Sprite* bubble = stage::Sprite::createWithSpriteFrameName("frame_friend_dialog.png");
  // One frame height per text line. The text is the bubble's sibling, not its child, so neither
  // this stretching nor the mirroring distorts it; it is added last to be drawn on top.
  bubble->setScaleY(static_cast<float>(lines));
  if (own) bubble->setScaleX(-1);
  bubble->setName("message" + std::to_string(++m_bubbles));
  bubble->setPosition(layout.text);
  text->setPosition(layout.text);
  head->setPosition(layout.head);
  m_messageLayer->addChild(bubble);
  m_messageLayer->addChild(head);
  m_messageLayer->addChild(text);
  m_nextBubbleY = layout.nextBubbleY;
  m_messageLayer->setPositionY(layout.columnY);
  m_scrollLimit = std::trunc(layout.columnY);
}

// ---- scrolling

bool ChatView::onTouchBegan(stage::Touch* touch) {
  const float y = touch->getLocation().y;
  // Both ends belong to the band. A touch outside it is not claimed and so starts no drag.
  return y >= kBandBottom && y <= kBandTop;
}

void ChatView::onTouchMoved(stage::Touch* touch) {
  const stage::Point current = touch->getLocation();
  // (0, 0) means that no drag is under way. The first move then only sets the start: at y 400 the
  // layer stays, and a next move to 410 lifts it by 10.
  if (m_lastDrag.x == 0 && m_lastDrag.y == 0) m_lastDrag = current;
  m_messageLayer->setPositionY(m_messageLayer->getPositionY() + current.y - m_lastDrag.y);
  m_lastDrag = current;
}

void ChatView::onTouchEnded(stage::Touch*) {
  m_lastDrag = stage::Point(0, 0);
  // The ends are enforced only on release, so a drag may overshoot: with a limit of 334, letting
  // go at 400 settles at 334, and at -20 settles at 0.
  const float y = m_messageLayer->getPositionY();
  if (y < 0) {
    m_messageLayer->setPositionY(0);
  } else if (y > m_scrollLimit) {
    m_messageLayer->setPositionY(m_scrollLimit);
  }
}

// ---- back

void ChatView::goToFriendViewBtnClick(stage::Ref*) {
  playButtonSound();
  SceneFactory::make<GotoFriendView>()->createFriendScene();
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getFriendList(m_gameManager->m_playerInfo.uid, 0);
}
