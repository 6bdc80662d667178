#include "support/ReplyTable.h"

namespace ghtest {

void ReplyTable::installOn(FakeGameServer& server) const {
  for (const auto& [requestType, maker] : makers_) server.on(requestType, maker);
}

ReplyTable gameReplies(const PlayerFixture& player) {
  ReplyTable table;
  addLoginReplies(table, player);
  addBattleReplies(table, player);
  addCardReplies(table, player);
  addHomeReplies(table, player);
  addMetaReplies(table, player);
  addCardWorkReplies(table, player);
  addEventReplies(table, player);
  return table;
}

void serveGame(FakeGameServer& server, const PlayerFixture& player) {
  gameReplies(player).installOn(server);
}

}  // namespace ghtest
