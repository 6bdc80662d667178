#pragma once
// The client's record of one other player: a friend of a friend list, a player found by a search, or
// (Teammate) a player who fought in the same battle. The records copy wire fields and compute
// nothing; each source fills the fields it carries and leaves the others at their defaults:
//
//   friends screen lists (kinds 0 to 2)  friendId, level, name, leftTime, hasMessage, mainCardId,
//                                        applyTime; headIconName is the image_head of the template
//                                        mainCardId (empty when the tables have none), not the entry's
//   the home's list (kind 3)             friendId, headIconName (the entry's), level, name, hasMessage,
//                                        mainCardId, fightCapacity
//   a search result                      friendId, headIconName, level, name, leftTime, mainCardId
//   a teammate of the battle             friendId, level, name, headIconName, mainCardId, prise,
//                                        deprise, isFriend (leftTime is not copied)
//
// GameManager keeps the friend list in its friend table keyed by friend id; the friends screen keeps
// its own table of the list on show.

#include <string>

#include "engine/Ref.h"

namespace GH {
class FriendProperties;
class searchFriend_res_FriendSearched;
class getTeammate_res_Teammate;
}  // namespace GH

class FriendInfo : public stage::Ref {
 public:
  static FriendInfo* create() { return stage::autoreleased(new FriendInfo()); }
  ~FriendInfo() override = default;

  // A friend of the friends screen's lists (kinds 0 to 2).
  static FriendInfo* ofFriendsScreenList(const GH::FriendProperties& entry);
  // A friend of the home's list (kind 3).
  static FriendInfo* ofHomeList(const GH::FriendProperties& entry);
  // A player found by the friend search.
  static FriendInfo* ofSearch(const GH::searchFriend_res_FriendSearched& entry);

  int friendId = -1;         // the other player's user id; the key of the friend tables
  std::string headIconName;  // file of the head picture
  int level = -1;
  std::string name;
  int leftTime = -1;    // minutes since the last login
  int hasMessage = 0;   // above 0: unread messages from this friend
  int mainCardId = -1;  // card template of the player's leader
  int fightCapacity = -1;
  int kind = -1;      // entry kind of the home carousel; no filler changes it
  int applyTime = 0;  // time of the friend application, as the server sends it
  int prise = 0;      // praises given to the player (teammates only)
  int deprise = 0;    // dislikes given to the player (teammates only)

 protected:
  FriendInfo() = default;
};

class Teammate : public FriendInfo {
 public:
  static Teammate* create() { return stage::autoreleased(new Teammate()); }
  // A player of the same battle.
  static Teammate* of(const GH::getTeammate_res_Teammate& entry);

  int isFriend = 0;  // 1 when that player is already the local player's friend

 protected:
  Teammate() = default;
};

// One card of a profile's card team (a friendCard entry of FriendDetail_res).
class FriendCardTeam : public stage::Ref {
 public:
  static FriendCardTeam* create(int id, int lv, int skillLv, int cardIndex) {
    auto* card = stage::autoreleased(new FriendCardTeam());
    card->id = id;
    card->lv = lv;
    card->skill_lv = skillLv;
    card->cardIndex = cardIndex;
    return card;
  }

  int id = -1;  // card template id
  int lv = 0;
  int skill_lv = 0;
  int cardIndex = 0;

 private:
  FriendCardTeam() = default;
};
