#pragma once
// A small player as the game server describes it during the login chain, and the replies it gets:
// CreatePlayer_res, Connection_res, GetCardsBagInfo_res, GetTeamCard_res and getSpSkill_res; the
// player frame's stamina status and the card book come from the same player.
//
// The default player exists (CreatePlayer_res ret 1), has finished the first-time course
// (createPlayer 1) and owns six cards of the shipped card table (among them an evolution material and
// another material), three of them in the team, and three SP slots (one of them empty).
//
// serveLoginChain makes a game-server stand-in answer the five requests of the chain with these
// replies, on every connection (a reconnection after a restart is answered the same way); serveGame
// (ReplyTable.h) answers every request the table knows, the chain among them.

#include <string>
#include <vector>

#include "proto/Glimmerhold.pb.h"
#include "support/FakeGameServer.h"

namespace ghtest {

struct PlayerFixture {
  struct Card {
    int templateId;
    int bagIndex;
    int level = 1;
    int skillLevel = 1;
    int exp = 0;
  };

  int createPlayerRet = 1;  // 1: the account has a player
  int uid = 1001;           // the player's user id on the game server
  int courseFlag = 1;       // createPlayer of Connection_res; 0: the course is unfinished
  int connectionRet = 0;
  int bagRet = 0;
  int teamRet = 0;
  int spRet = 0;

  std::string name = "Ann";
  std::string signature = "hello";
  int level = 12;
  int gold = 5400;
  int stones = 120;
  int stamina = 25;
  int maxStamina = 40;
  int sp = 30;
  int maxSp = 100;
  int mainCardId = 26;
  int staminaRecoverSeconds = 300;  // until the next stamina point (the player frame's status)

  std::vector<Card> bag = {
      {26, 1, 5, 1, 30}, {101, 2, 3, 1, 10}, {203, 3, 1, 2, 0}, {305, 4, 7, 1, 0}, {10000, 5}, {9001, 6},
  };
  std::vector<int> team = {1, 3, 2};      // bag indexes, leader first
  std::vector<int> spSlots = {1, -1, 3};  // SP ids; -1 an empty slot

  GH::CreatePlayer_res createPlayerReply() const;
  GH::Connection_res connectionReply() const;
  GH::GetCardsBagInfo_res bagReply() const;
  GH::GetTeamCard_res teamReply() const;
  GH::getSpSkill_res spReply() const;
  // The screens' replies made from the same player (replies/CardReplies.cpp, HomeReplies.cpp).
  GH::updatePlayerStatus_res statusReply() const;
  GH::getCardBook_res cardBookReply() const;
};

// Installs handlers for the five chain requests on the server (copies of the fixture's replies).
void serveLoginChain(FakeGameServer& server, const PlayerFixture& player);

}  // namespace ghtest
