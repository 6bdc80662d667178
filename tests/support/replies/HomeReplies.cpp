// What the home, social and meta screens are answered.

#include "support/ReplyTable.h"

namespace ghtest {

GH::updatePlayerStatus_res PlayerFixture::statusReply() const {
  GH::updatePlayerStatus_res reply;
  reply.set_ret(0);
  reply.set_strengthnum(stamina);
  reply.set_recover(staminaRecoverSeconds);
  return reply;
}

void addHomeReplies(ReplyTable& table, const PlayerFixture& player) {
  // The player frame's stamina status, as the fixture's stamina stands.
  table.answer<GH::updatePlayerStatus_req>(
      [player](const GH::updatePlayerStatus_req&) { return player.statusReply(); });
}

}  // namespace ghtest
