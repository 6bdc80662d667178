#pragma once
// What the network needs of the layers above it, as interfaces they implement and install on
// MessageCenter (MessageCenter::setGameState, MessageCenter::setFriendRoute). The network itself
// knows no screen and no game-state class.

namespace GH {
class GetFriendBag_res;
}

// The game state's values that some requests carry.
class GameStateLink {
 public:
  virtual ~GameStateLink() = default;
  // The player record's user id (sent with the heartbeat).
  virtual int playerUserId() const = 0;
  // The room type of the quest choice: 1 normal, 2 hero, 3 event, 4 event dungeons.
  virtual int roomType() const = 0;
  // The view type the screens set (12 chat, 13 friend list, ...).
  virtual int viewType() const = 0;
};

// Where the friend traffic that MessageCenter observes for the whole process goes.
class FriendTrafficRoute {
 public:
  virtual ~FriendTrafficRoute() = default;
  // A friend list of kind 0, 1 or 2: the friends screen's lists.
  virtual void friendListForFriendsScreen(const GH::GetFriendBag_res& reply) = 0;
  // A friend list of kind 3: the home screen's list.
  virtual void friendListForHome(const GH::GetFriendBag_res& reply) = 0;
  // A new-message notice while the view type is 13 (the friend list is shown).
  virtual void friendMessageForFriendList(int friendId) = 0;
  // A new-message notice while the view type is 12 (the chat is shown).
  virtual void friendMessageForChat(int friendId) = 0;
};
