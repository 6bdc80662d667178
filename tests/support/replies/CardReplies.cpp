// What the card screens (bag, detail, team, strengthen, evolution, sale, book, draws, SP) are answered.

#include "support/ReplyTable.h"

namespace ghtest {

void addCardReplies(ReplyTable&, const PlayerFixture&) {}

}  // namespace ghtest
