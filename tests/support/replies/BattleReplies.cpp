// What the battle subsystem's screens (quests, the battle, results, friend rooms, the course) are answered.

#include "support/BattleRoom.h"
#include "support/ReplyTable.h"

namespace ghtest {

void addBattleReplies(ReplyTable& table, const PlayerFixture& player) {
  addBattleRoom(table, player, BattleRoomScript::standard(BattleRoomScript::othersOfHostedRoom(), player.uid),
                BattleRoomScript::standard(BattleRoomScript::othersOfAloneRoom(), player.uid));
}

}  // namespace ghtest
