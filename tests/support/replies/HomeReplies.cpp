// What the home, social and meta screens are answered.

#include "support/ReplyTable.h"

namespace ghtest {

void addHomeReplies(ReplyTable&, const PlayerFixture&) {}

}  // namespace ghtest
