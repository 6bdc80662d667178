#pragma once
// A friend's row of the friends list: head picture, name, level and last login, blinking while the
// friend has unread messages (a friend of id 0 always blinks). "sendMessage" opens the chat with the
// friend, "deleteFriend" asks the row's friends screen to confirm the delete, "playerInfoView" asks
// for the friend's profile. Scene file "friendList1.ccbi" (root class "friendList1"); named
// "friend<id>".

#include <string>

#include "home/FriendBaseNode.h"

class FriendCell : public FriendBaseNode {
 public:
  static constexpr float kHeadX = 72;

  static FriendCell* create() { return createScreen(new FriendCell()); }
  const char* kind() const override { return "FriendCell"; }

  void initData(const std::string& name, const std::string& headIconName, int level, int friendId,
                int leftTime, int hasMessage, int mainCardId);
  // stop false: the head fades out and in for ever and the row is marked blinking; true: the head
  // fades in and the mark is cleared.
  void glint(bool stop);
  bool isBlinking() const { return m_blinking; }

  void chatCallback(stage::Ref* sender);
  void deleteCallback(stage::Ref* sender);
  void detailCallback(stage::Ref* sender);

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  FriendCell() = default;

  bool m_blinking = false;
  stage::RefPtr<stage::LabelTTF> m_playerLastTime;
};

using CardFriendViewLoader = ScreenLoader<FriendCell>;

class CreateFriendItem {
 public:
  // A new friend row (null, logged, when the file gives none).
  static FriendCell* createFriendListItem();
};
