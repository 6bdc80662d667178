// What the battle subsystem's screens (quests, the battle, results, friend rooms, the course) are answered.

#include "support/ReplyTable.h"

namespace ghtest {

void addBattleReplies(ReplyTable&, const PlayerFixture&) {}

}  // namespace ghtest
