/*
 * Copies friend entries of server replies into the client's own records, one factory per kind of
 * list. The factories fill different sets of fields; those an entry kind does not supply keep what
 * create() gave them. Only the friends screen's list takes the head picture from the card table,
 * the others use the name in the entry.
 */
#include "core/FriendInfo.h"

#include "core/GameManager.h"
#include "engine/Log.h"
#include "proto/Glimmerhold.pb.h"

FriendInfo* FriendInfo::ofFriendsScreenList(const GH::FriendProperties& entry) {
  FriendInfo* info = create();
  info->friendId = entry.friendid();
  info->level = entry.level();
  info->name = entry.name();
  info->leftTime = entry.lefttime();
  info->hasMessage = entry.hasmessage();
  info->mainCardId = entry.maincardid();
  info->applyTime = entry.applytime();
  // The picture follows from the main card's template. Without one the record is still returned,
  // with headIconName untouched, so the friend stays in the list.
  if (const CardsProperties* card = GameManager::getInstance()->getCardProperty(entry.maincardid())) {
    info->headIconName = card->image_head;
  } else {
    stage::log("friend %d: main card %d has no template; no head picture", entry.friendid(),
               entry.maincardid());
  }
  return info;
}

// Leaves leftTime and applyTime unset, and is the one factory here that fills fightCapacity.
FriendInfo* FriendInfo::ofHomeList(const GH::FriendProperties& entry) {
  FriendInfo* info = create();
  info->friendId = entry.friendid();
  info->headIconName = entry.headiconname();
  info->level = entry.level();
  info->name = entry.name();
  info->hasMessage = entry.hasmessage();
  info->mainCardId = entry.maincardid();
  info->fightCapacity = entry.fightcapacity();
  return info;
}

// Sets neither hasMessage nor applyTime.
FriendInfo* FriendInfo::ofSearch(const GH::searchFriend_res_FriendSearched& entry) {
  FriendInfo* info = create();
  info->friendId = entry.friendid();
  info->headIconName = entry.headiconname();
  info->level = entry.level();
  info->name = entry.name();
  info->leftTime = entry.lefttime();
  info->mainCardId = entry.maincardid();
  return info;
}

Teammate* Teammate::of(const GH::getTeammate_res_Teammate& entry) {
  Teammate* mate = create();
  mate->friendId = entry.friendid();
  mate->level = entry.level();
  mate->name = entry.name();
  mate->headIconName = entry.headiconname();
  mate->mainCardId = entry.maincardid();
  mate->prise = entry.prise();
  mate->deprise = entry.deprise();
  mate->isFriend = entry.isfriend();
  return mate;
}
