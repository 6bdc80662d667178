#include "support/ReplyTable.h"

#include "support/ExtremeValues.h"

namespace ghtest {

void ReplyTable::installOn(FakeGameServer& server) const {
  for (const auto& [requestType, maker] : makers_) server.on(requestType, maker);
}

void ReplyTable::filterReplies(const Filter& filter) {
  for (auto& entry : makers_) {
    Maker maker = std::move(entry.second);
    // The wrapper holds its own copies of the old maker and the filter. A second call would wrap
    // again, and makers added later stay unfiltered, so filtering follows all the add calls in
    // gameReplies.
    entry.second = [maker, filter](const ReceivedFrame& frame) { return filter(maker(frame)); };
  }
}

ReplyTable gameReplies(const PlayerFixture& player) {
  ReplyTable table;
  addLoginReplies(table, player);
  addBattleReplies(table, player);
  addCardReplies(table, player);
  addHomeReplies(table, player);
  addMetaReplies(table, player);
  addCardWorkReplies(table, player);
  addFriendReplies(table, player);
  addEventReplies(table, player);
  addCourseReplies(table, player);
  // The extreme-values mode.
  if (player.extremeValues) table.filterReplies(framesAtTheLimits);
  return table;
}

void serveGame(FakeGameServer& server, const PlayerFixture& player) {
  gameReplies(player).installOn(server);
}

}  // namespace ghtest
