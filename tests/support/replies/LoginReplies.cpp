// The login chain: the five replies of the start scene, from the player fixture.

#include "support/ReplyTable.h"

namespace ghtest {

void addLoginReplies(ReplyTable& table, const PlayerFixture& player) {
  table.answer<GH::CreatePlayer_req>(
      [player](const GH::CreatePlayer_req&) { return player.createPlayerReply(); });
  table.answer<GH::Connection_req>([player](const GH::Connection_req&) { return player.connectionReply(); });
  table.answer<GH::GetCardsBagInfo_req>(
      [player](const GH::GetCardsBagInfo_req&) { return player.bagReply(); });
  table.answer<GH::GetTeamCard_req>([player](const GH::GetTeamCard_req&) { return player.teamReply(); });
  table.answer<GH::getSpSkill_req>([player](const GH::getSpSkill_req&) { return player.spReply(); });
}

}  // namespace ghtest
