#pragma once
// The chat with one friend (GameManager's chat partner): on opening it fetches the friend's waiting
// messages; the player types a text into "chatBox" and sends it with "buttonUpdate"; every message
// becomes a bubble ("message<n>") with the sender's head, name and time, the friend's on the left and
// the player's own mirrored on the right, in a column that grows downwards and scrolls by dragging
// inside the band 120..622. A new-message notice from the partner fetches again; "buttonReturn" goes
// back to the friends screen. Nothing is kept when the screen leaves. Scene file "friendChat.ccbi"
// (root class "friendChat"). Times are read from the Director's clock, in local time.

#include <string>

#include "core/FriendLinks.h"
#include "core/GameScreen.h"
#include "engine/EditBox.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "home/ChatMessage.h"

namespace GH {
class ReceiveMessage_res;
class SendMessageToFriend_res;
}  // namespace GH

class ChatView : public GameScreen, public ChatLink, public stage::EditBoxDelegate {
 public:
  static constexpr int kViewChat = 12;
  static constexpr float kFirstBubbleY = 622;
  static constexpr float kBandBottom = 120;
  static constexpr float kBandTop = 622;
  static constexpr float kFontSize = 30;
  static constexpr float kTextWidth = 300;
  static constexpr float kLineStep = 37;
  static constexpr float kHeadDrop = 86;
  static constexpr float kHeadMargin = 52;

  static ChatView* create() { return createScreen(new ChatView()); }
  const char* kind() const override { return "ChatView"; }

  // The time text of a moment on the Director's clock: "%d : %d", or "%d : 0%d" below ten minutes.
  static std::string timeText(int64_t micros);

  // Where a bubble of that many text lines goes when the next-bubble y is y: the head 86 below y and
  // 52 from the sender's edge (the player's own on the right), the text and the bubble lines x 37
  // under the head and 10 + 190 beside it; the next-bubble y (the lower of head - 60 and text - lines
  // x 37, whole) and the column's y (311 - the next-bubble y - lines x 37), which is the scroll limit.
  struct BubbleLayout {
    stage::Point head;
    stage::Point text;
    float nextBubbleY = 0;
    float columnY = 0;
  };
  static BubbleLayout layoutBubble(float y, int lines, float headWidth, bool own, float windowWidth);

  void sendMsgBtnClick(stage::Ref* sender);
  void goToFriendViewBtnClick(stage::Ref* sender);

  void getFriendMessageBack(const GH::ReceiveMessage_res& reply);
  void sendMessageBack(const GH::SendMessageToFriend_res& reply);

  // --- ChatLink
  void hasMessageComeIn(int friendId) override;

  // One bubble, under the last one; the column scrolls to show it.
  void messageResponse(ChatMessage* message);
  // A bubble for every message of the list, in order; the list is emptied.
  void analysisMessage(stage::RefVector<stage::Ref>& list);
  // The sender's head picture with the name (50, 120) and the time (50, -20): the player's own for
  // the player's messages, mirrored; a friend's from the friend table; none and an empty name for a
  // sender the table lacks.
  stage::Sprite* createChatHead(const std::string& time, int senderId);

  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchMoved(stage::Touch* touch) override;
  void onTouchEnded(stage::Touch* touch) override;
  void update(float dt) override;

  stage::Layer* getMessageLayer() const { return m_messageLayer.get(); }
  stage::EditBox* getMessageBox() const { return m_messageBox.get(); }
  float getNextBubbleY() const { return m_nextBubbleY; }
  float getScrollLimit() const { return m_scrollLimit; }
  int getBubbleCount() const { return m_bubbles; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  ChatView() = default;

  float m_nextBubbleY = kFirstBubbleY;
  float m_scrollLimit = 0;
  int m_bubbles = 0;
  stage::Point m_lastDrag;
  stage::RefPtr<stage::Layer> m_messageLayer;
  stage::RefPtr<stage::EditBox> m_messageBox;
  stage::RefPtr<stage::Sprite> m_imageBg;
  stage::RefPtr<stage::Sprite> m_friendChatFrame;
  stage::RefPtr<stage::LabelTTF> m_playerName;
  stage::RefPtr<stage::LabelTTF> m_friendChatDate;
  stage::RefPtr<stage::Menu> m_friendChatMenu;
};

using ChatViewLoader = ScreenLoader<ChatView>;

// The chat scene: the screen and the player frame (10).
class GotoChatView : public SceneFactory {
 public:
  void runGotoChatView();
};
