#pragma once
// Where the core and the battle screens reach the friend screens of the home folder: the friends
// screen and the chat as GameManager hands them the friend traffic, the profile popup and the
// teammate row (made by the popup makers ScreenLinks::kFriendDetailPopup and kTeammateRow), and the
// screen that showed a profile, which the popup's close tells.

#include <string>

#include "engine/Layer.h"
#include "engine/RefContainers.h"

class FriendCardTeam;
namespace GH {
class GetFriendBag_res;
class FriendDetail_res;
}  // namespace GH

// The friends screen.
class FriendsScreenLink {
 public:
  virtual ~FriendsScreenLink() = default;
  // A list of kind 0, 1 or 2 that GameManager took (waiting overlay hidden, ret not negative, the
  // friend count and, for kind 0, the friend table set): the list of that kind is built anew.
  virtual void friendListArrived(const GH::GetFriendBag_res& reply) = 0;
  // A new message from that friend while the friend list is shown: the friend's row blinks.
  virtual void friendMessageArrived(int friendId) = 0;
};

// The chat with one friend.
class ChatLink {
 public:
  virtual ~ChatLink() = default;
  // A new message from that friend: fetched at once when the chat is with that friend.
  virtual void hasMessageComeIn(int friendId) = 0;
};

// A screen that shows a profile popup; the popup's close tells it, so that it undoes what it did when
// it showed the popup (a dimmer, its own touches, a blocked button).
class FriendDetailOpener {
 public:
  virtual ~FriendDetailOpener() = default;
  virtual void friendDetailClosed() = 0;
};

// The profile popup.
class FriendDetailLink {
 public:
  virtual ~FriendDetailLink() = default;
  // Texts and numbers: name, signature, fighting capacity, player id, level, the last login (minutes)
  // and the title earned by the popularity.
  virtual void initData(const std::string& friendName, const std::string& friendSignature,
                        int friendFightCapacity, const std::string& friendId, int friendLevel, int leftTimes,
                        int popularityNum) = 0;
  // Lays out the player's cards (leader first); the array is emptied.
  virtual void initCard(stage::RefVector<FriendCardTeam>& cards) = 0;
  // The screen whose friendDetailClosed the close calls (a layer that implements FriendDetailOpener);
  // kept until the popup leaves the stage.
  virtual void setOpener(stage::Layer* opener) = 0;
};

// A teammate's row after a battle.
class TeammateRowLink {
 public:
  virtual ~TeammateRowLink() = default;
  virtual void initData(const std::string& name, const std::string& headIconName, int level, int friendId,
                        int mainCardId, int prise, int deprise, int isFriend) = 0;
  // Empties the row before its screen drops it.
  virtual void deleteMyself() = 0;
};
