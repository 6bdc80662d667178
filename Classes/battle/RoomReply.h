#pragma once
// From a room reply to the battle: the participants the battle scene is entered with (the enemies,
// the players, the pending player changes, the boss count and the computer player the local player
// takes over), and the entry itself. Quest selection and the friend-room list call these.

#include <functional>

#include "battle/FightElementModel.h"
#include "engine/RefContainers.h"

namespace GH {
class createRoomOrJoinRoom_res;
}

class GotoGameSceneView;

struct BattleParticipants {
  stage::RefVector<FightElementModel> bosses;  // in reply order, all nine fields
  int bossCount = 0;                           // enemies whose isBoss is not 0
  stage::RefVector<FightingComrade> comrades;  // in reply order, with the five effect fields
  stage::RefVector<FightingComrade> changes;   // pending changes: the player with cupId and bout
  int myCupId = 0;                             // cupId of the last change of the local player; 0 for none
};

// The records of a room reply (the local player's uid tells which change is the local player's).
BattleParticipants convertRoomReply(const GH::createRoomOrJoinRoom_res& reply, int localUid);

// Builds the battle scene for a successful room reply: the factory gets the start values and the
// participants, in the order the scene takes them. The running scene is replaced at the end of the frame.
void enterBattleRoom(const GH::createRoomOrJoinRoom_res& reply, int localUid);

// The battle's scene factory that enterBattleRoom fills: a new GotoGameSceneView, or what the maker
// set here makes (tests put a factory that records what it is given in its place). An empty maker
// brings the real factory back.
using BattleFactoryMaker = std::function<GotoGameSceneView*()>;
void setBattleFactoryMaker(BattleFactoryMaker maker);
