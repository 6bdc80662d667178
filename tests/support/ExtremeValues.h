#pragma once
// The stand-in's extreme values (PlayerFixture::extremeValues): every number the battle's, the
// results' and the card screens' replies carry (damage, HP, gold, experience, bets, SP, levels,
// scores, minutes) at an int limit, so that a walk through the screens shows how they hold them.
//
// What steers the walk keeps its value: ids, indexes, return codes, types and states, rounds and
// bouts, flags (the fields named is...), poker numbers and event kinds. The others become INT_MAX,
// the elements of a list INT_MAX and INT_MIN by turns; an HP left (a field named ...Result) the
// other way round, so that the first target of every hit dies. The results come as those of an event
// battle (activityType 1), whose score popup shows the scores.

#include <string>
#include <vector>

#include <google/protobuf/message.h>

namespace ghtest {

// Whether replies of this type (a full name, "GH.FightMessage_res") are stretched.
bool stretchedReplyType(const std::string& typeName);
// Whether a field of that name keeps its value.
bool keepsItsValue(const std::string& fieldName);
// The message's numbers at the limits, its sub-messages' too.
void stretchToLimits(google::protobuf::Message* message);
// The frames with the replies of the stretched types stretched; other frames as they are.
std::vector<std::string> framesAtTheLimits(const std::vector<std::string>& frames);

}  // namespace ghtest
