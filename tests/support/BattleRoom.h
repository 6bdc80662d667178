#pragma once
// A scripted battle room on the game-server stand-in: the room reply, the deals of every round (the
// other players first, each followed by its played card, then the player's four cards), the round
// reports, the waves, the treasure, the exit result, and the answers to bets, shouts, SP skills and
// revives. The rig's tests and tools/devserver play rooms through it (addBattleReplies installs the
// standard script).
//
// The room keeps time by the client's heartbeats (the battle sends one every 3 seconds of its own
// clock): when the player has not played the fourth heartbeat after the deal, the room plays the
// hand's third card for the player (a played-card notice for the player, then the report), as a
// server does once the countdown is over; a wave scripted to come during the playback is pushed with
// the first heartbeat after the report, followed by the next round's deals.

#include <string>
#include <vector>

#include "proto/Glimmerhold.pb.h"
#include "support/LoginFixture.h"
#include "support/ReplyTable.h"

namespace ghtest {

struct BattleRoomScript {
  struct Round {
    GH::FightMessage_res report;
    bool waveDuringPlayback = false;  // the next wave comes during this round's playback
  };
  // The room's players besides the player: a hosted room's two others and two computer players, or
  // an alone room's four computer players (the room request's type chooses).
  static std::vector<int> othersOfHostedRoom() { return {2002, 3003, -1, -2}; }
  static std::vector<int> othersOfAloneRoom() { return {-1, -2, -3, -4}; }

  std::vector<Round> rounds;
  // Heartbeats after the deal until the room plays for an idle player; 0 never.
  int idleHeartbeats = 4;

  // Three rounds: one of every entry kind (a skill, a plain attack, a combination, enemy entries of
  // 5, 1 and 0 targets) ending -1, one that clears the wave (1), one that ends the battle (0).
  static BattleRoomScript standard(const std::vector<int>& others, int uid);
  // The player dies in the first round; the second round's wave comes during its playback; the third
  // ends the battle.
  static BattleRoomScript deathAndWave(const std::vector<int>& others, int uid);
};

// A player's comrade entry, and a played-card notice, as the server sends them.
void addComrade(google::protobuf::RepeatedPtrField<GH::comrade>* list, int uid, const std::string& name,
                int lv, int isKnown = 0, int hp = 100, int betGold = 0);
GH::sendCard_res playedCardNotice(int uid, int cardId, int number);

// The room reply the stand-in gives (also what a test passes to the battle's entry): a hosted room
// (type 0, ret the player's uid) or an alone room (type 1), waiting for its start, three enemies.
GH::createRoomOrJoinRoom_res battleRoomReply(const PlayerFixture& player, int type);

// Installs the room's answers: createRoomOrJoinRoom_req, sendGameStart_req, sendCard_req, showEnd_req,
// sendBet_req, sendUseSpSkill_req, sendBarrage_req, playerRecover_req, sendExitFight_req, Heartbeat_req,
// and getTeammate_req (the hosted room's two other players after its battle; none after an alone one).
// `hosted` is the script of a hosted room, `alone` that of an alone room.
void addBattleRoom(ReplyTable& table, const PlayerFixture& player, BattleRoomScript hosted,
                   BattleRoomScript alone);

}  // namespace ghtest
