// What the friend screens are answered: the friends screen's lists (the fixture's friends, one
// application of the player's, two requests to the player), the friend management, the search, the
// profiles, praises, and the chat (the waiting messages; a sent message is followed by the partner's
// pushed new-message notice).

#include <vector>

#include "support/ReplyTable.h"

namespace ghtest {

void addFriendEntry(GH::GetFriendBag_res* reply, const PlayerFixture::Friend& f) {
  GH::FriendProperties* entry = reply->add_frienddata();
  entry->set_friendid(f.id);
  entry->set_level(f.level);
  entry->set_name(f.name);
  entry->set_headiconname("head_card_500.png");
  entry->set_lefttime(f.leftTime);
  entry->set_hasmessage(f.hasMessage);
  entry->set_maincardid(f.mainCardId);
  entry->set_fightcapacity(f.fightCapacity);
}

GH::GetFriendBag_res PlayerFixture::friendsScreenListReply(int requestType) const {
  GH::GetFriendBag_res reply;
  reply.set_requesttype(requestType);
  reply.set_ret(friendListRet);
  const std::vector<Friend>& list = requestType == 0 ? friends : requestType == 1 ? applications : requests;
  if (requestType >= 0 && requestType <= 2)
    for (const Friend& f : list) {
      addFriendEntry(&reply, f);
      reply.mutable_frienddata(reply.frienddata_size() - 1)->set_applytime(f.leftTime);
    }
  return reply;
}

// A friend's profile (or the player's own) with three cards of the shipped tables.
GH::FriendDetail_res PlayerFixture::profileReply(int friendId) const {
  GH::FriendDetail_res reply;
  reply.set_ret(0);
  reply.set_friendid(std::to_string(friendId));
  std::string friendName = "Player" + std::to_string(friendId);
  int friendLevel = 10;
  int capacity = 1000;
  for (const std::vector<Friend>* list : {&friends, &applications, &requests, &searchResults})
    for (const Friend& f : *list)
      if (f.id == friendId) {
        friendName = f.name;
        friendLevel = f.level;
        capacity = f.fightCapacity;
      }
  if (friendId == uid) {
    friendName = name;
    friendLevel = level;
    capacity = fightCapacity;
  }
  reply.set_friendname(friendName);
  reply.set_friendsignature("See you in the dungeons.");
  reply.set_friendlevel(friendLevel);
  reply.set_friendfightcapacity(capacity);
  reply.set_lefttimes(90);
  reply.set_popularitynum(popularity);
  reply.set_leadercardindex(1);
  int index = 1;
  for (int card : {26, 101, 203}) {
    GH::FriendDetail_res_cardData* entry = reply.add_friendcard();
    entry->set_id(card);
    entry->set_lv(5);
    entry->set_skill_lv(1);
    entry->set_cardindex(index++);
  }
  return reply;
}

void addFriendReplies(ReplyTable& table, const PlayerFixture& player) {
  table.answer<GH::SendManagedFriendInfo_req>([](const GH::SendManagedFriendInfo_req& request) {
    GH::SendManagedFriendInfo_res reply;
    reply.set_ret(0);
    reply.set_requesttype(request.requesttype());
    reply.set_friendid(request.friendindex());
    setTexts(&reply, "Done for ", std::to_string(request.friendindex()), ".");
    return reply;
  });
  // Suggestions and a level search find the fixture's results; a name search finds its first result
  // under the name asked for.
  table.answer<GH::searchFriend_req>([player](const GH::searchFriend_req& request) {
    GH::searchFriend_res reply;
    reply.set_ret(0);
    for (const PlayerFixture::Friend& f : player.searchResults) {
      auto* entry = reply.add_friendback();
      entry->set_friendid(f.id);
      entry->set_level(request.searchtype() == 1 ? request.level() : f.level);
      entry->set_name(request.searchtype() == 2 ? request.name() : f.name);
      entry->set_headiconname("head_card_500.png");
      entry->set_lefttime(f.leftTime);
      entry->set_maincardid(f.mainCardId);
      if (request.searchtype() == 2) break;
    }
    if (reply.friendback_size() == 0) {
      setTexts(&reply, "No player ", "found", ".");
    }
    return reply;
  });
  table.answer<GH::FriendDetail_req>(
      [player](const GH::FriendDetail_req& request) { return player.profileReply(request.friendid()); });
  table.answer<GH::SendGood_req>([](const GH::SendGood_req& request) {
    GH::SendGood_res reply;
    reply.set_ret(1);
    reply.set_targetplayer(request.targetplayer());
    return reply;
  });
  table.answer<GH::ReceiveMessage_req>([player](const GH::ReceiveMessage_req& request) {
    GH::ReceiveMessage_res reply;
    reply.set_ret(0);
    reply.set_friendindex(request.friendid());
    int minute = 5;
    for (const std::string& text : player.waitingMessages) {
      auto* message = reply.add_msg();
      message->set_msg(text);
      message->set_time("9 : 0" + std::to_string(minute++));
    }
    return reply;
  });
  // The send is acknowledged; the partner answers at once, which the server tells with a notice.
  table.answer<GH::SendMessageToFriend_req>([](const GH::SendMessageToFriend_req& request) {
    GH::SendMessageToFriend_res reply;
    reply.set_ret(0);
    GH::NoticeToFriend_res notice;
    notice.set_targetfriendid(request.friendid());
    notice.set_messagecount(1);
    return std::vector<std::string>{encodeFrame(reply), encodeFrame(notice)};
  });
}

}  // namespace ghtest
