// What the battle subsystem's screens (quests, the battle, results, friend rooms, the course) are answered.

#include <vector>

#include "support/BattleRoom.h"
#include "support/ReplyTable.h"

namespace ghtest {

namespace {

// The missions of a dungeon in the shipped tables: normal d x 1000 + 1..3, hero d x 1000 + 101..102,
// event d x 1000 + 1..2 (the star trials 200-202 have one).
std::vector<int> missionsOf(int dungeonId, int roomType) {
  if (roomType == 2) return {dungeonId * 1000 + 101, dungeonId * 1000 + 102};
  if (roomType >= 3) {
    if (dungeonId >= 200) return {dungeonId * 1000 + 1};
    return {dungeonId * 1000 + 1, dungeonId * 1000 + 2};
  }
  return {dungeonId * 1000 + 1, dungeonId * 1000 + 2, dungeonId * 1000 + 3};
}

void addRoom(GH::getQuestFriend_res* reply, int questId, int round, const char* name, int players,
             int friendId, int isAvailable, int vitality, int mainCardId, int roomEvent) {
  auto* room = reply->add_frienddata();
  room->set_questid(questId);
  room->set_round(round);
  room->set_name(name);
  room->set_friendcount(players);
  room->set_friendid(friendId);
  room->set_isavailable(isAvailable);
  room->set_vitality(vitality);
  room->set_roomtype(1);
  room->set_maincardid(mainCardId);
  room->set_roomevent(roomEvent);
}

}  // namespace

void addBattleReplies(ReplyTable& table, const PlayerFixture& player) {
  // The battle room: the request's type chooses the script (1 an alone room, 0 and 2 a hosted one).
  addBattleRoom(table, player, BattleRoomScript::standard(BattleRoomScript::othersOfHostedRoom(), player.uid),
                BattleRoomScript::standard(BattleRoomScript::othersOfAloneRoom(), player.uid));

  // Quest selection: dungeons 1-6 (normal and hero), the event dungeons 101-103 with the star trials.
  table.answer<GH::getDungeonInfo_req>([](const GH::getDungeonInfo_req& request) {
    GH::getDungeonInfo_res reply;
    reply.set_ret(0);
    reply.set_id(request.roomtype() == 3 ? 103 : request.roomtype() == 4 ? 0 : 6);
    reply.set_doubleexptimes(45);
    reply.set_halfsptimes(0);
    if (request.roomtype() == 3)
      for (int id : {200, 201, 202}) reply.add_activitystar(id);
    return reply;
  });
  table.answer<GH::getMissionInfo_req>([](const GH::getMissionInfo_req& request) {
    GH::getMissionInfo_res reply;
    reply.set_ret(0);
    int mark = 2;  // the first mission's treasure taken, the second's not yet, none for the rest
    for (int id : missionsOf(request.dungeonid(), request.roomtype())) {
      reply.add_messionid(id);
      reply.add_islock(0);
      reply.add_achievement_ret(mark > 0 ? mark-- : 0);
    }
    return reply;
  });
  table.answer<GH::getMessionPreview_req>([](const GH::getMessionPreview_req& request) {
    GH::getMessionPreview_res reply;
    reply.set_ret(0);
    reply.set_messionid(request.messionid());
    const int cards[6] = {101, 203, 305, 111, 380, 420};
    const int available[6] = {1, 1, 0, 1, 0, 1};
    for (int i = 0; i < 6; ++i) {
      reply.add_cardid(cards[i]);
      reply.add_isavailable(available[i]);
    }
    return reply;
  });
  table.answer<GH::BuyVitality_req>([](const GH::BuyVitality_req&) {
    GH::BuyVitality_res reply;
    reply.set_ret(1);
    return reply;
  });
  table.answer<GH::BuyDoubleExp_req>([](const GH::BuyDoubleExp_req&) {
    GH::BuyDoubleExp_res reply;
    reply.set_ret(1);
    setTexts(&reply, "Double experience for ", "60", " minutes");
    reply.set_doubleexptimes(60);
    return reply;
  });
  table.answer<GH::BuyHalfSp_req>([](const GH::BuyHalfSp_req&) {
    GH::BuyHalfSp_res reply;
    reply.set_ret(1);
    setTexts(&reply, "Half-cost SP for ", "60", " minutes");
    reply.set_halfsptimes(60);
    return reply;
  });

  // The friend-room list: Bo's room can be joined, Cy's is full.
  table.answer<GH::getQuestFriend_req>([](const GH::getQuestFriend_req&) {
    GH::getQuestFriend_res reply;
    reply.set_ret(0);
    addRoom(&reply, 1002, 2, "Bo", 3, 2002, 1, 5, 101, 1);
    addRoom(&reply, 2003, 1, "Cy", 5, 3003, 0, 8, 203, 0);
    return reply;
  });
}

}  // namespace ghtest
