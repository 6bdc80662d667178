/*
 * Rewrites framed replies so that the numbers in them sit at the int limits. framesAtTheLimits
 * cuts each frame open, picks by type name the ones to change, parses them into a fresh message,
 * runs stretchToLimits over it and frames it again. stretchToLimits walks the message by
 * reflection and asks keepsItsValue, by field name alone, which numbers to leave. No state is kept
 * between calls.
 */
#include "support/ExtremeValues.h"

#include <google/protobuf/descriptor.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>
#include <set>

#include "net/SessionProtocol.h"
#include "support/FakeGameServer.h"

namespace ghtest {

namespace {

// tolower is undefined for negative values, so each char passes through unsigned char first.
std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

int limit(bool high) {
  return high ? INT_MAX : INT_MIN;
}

}  // namespace

bool stretchedReplyType(const std::string& typeName) {
  static const std::set<std::string> kTypes = {
      // the battle: quest selection, friend rooms, the room and its rounds
      "GH.getDungeonInfo_res", "GH.getQuestFriend_res", "GH.createRoomOrJoinRoom_res", "GH.selectCard_res",
      "GH.sendCard_res", "GH.FightMessage_res", "GH.getCurrnetRoundBOSSDetail_res", "GH.someOneJoinIn_res",
      "GH.sendBet_res", "GH.sendUseSpSkill_res", "GH.playerRecover_res", "GH.sendExitFight_res",
      // the results
      "GH.getTeammate_res",
      // the cards
      "GH.GetCardsBagInfo_res", "GH.GetTeamCard_res", "GH.GetTeamCardExchange_res", "GH.getCardBook_res",
      "GH.SellCard_res", "GH.CardStrength_res", "GH.CardEvolve_res"};
  return kTypes.count(typeName) > 0;
}

// Matches parts anywhere in the lowercased name, so a short part such as "id" also keeps "guid". A
// new reply field whose name happens to hold one of these parts is silently left unstretched.
bool keepsItsValue(const std::string& fieldName) {
  const std::string name = lowered(fieldName);
  for (const char* part :
       {"id", "index", "ret", "type", "status", "round", "number", "event", "count", "sendcardplayer"})
    if (contains(name, part)) return true;
  if (name == "bout") return true;  // a player's first round (bossBout is a score)
  // Looks at the last word after an underscore: "a_isBoss" gives "isboss" and is kept. Without an
  // underscore the whole name is the word.
  const size_t word = name.rfind('_');
  return name.compare(word == std::string::npos ? 0 : word + 1, 2, "is") == 0;
}

void stretchToLimits(google::protobuf::Message* message) {
  using google::protobuf::FieldDescriptor;
  const google::protobuf::Descriptor* type = message->GetDescriptor();
  const google::protobuf::Reflection* reflection = message->GetReflection();
  for (int i = 0; i < type->field_count(); ++i) {
    const FieldDescriptor* field = type->field(i);
    if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
      // Lists keep their length, and an unset sub-message stays unset, because MutableMessage
      // would create it.
      if (field->is_repeated()) {
        for (int k = 0; k < reflection->FieldSize(*message, field); ++k)
          stretchToLimits(reflection->MutableRepeatedMessage(message, field, k));
      } else if (reflection->HasField(*message, field)) {
        stretchToLimits(reflection->MutableMessage(message, field));
      }
      continue;
    }
    // Only 32-bit signed fields change; strings, enums, bools and 64-bit numbers stay as they are.
    if (field->cpp_type() != FieldDescriptor::CPPTYPE_INT32 || keepsItsValue(field->name())) continue;
    const bool hpLeft = contains(lowered(field->name()), "result");
    if (field->is_repeated()) {
      // Three elements become INT_MAX, INT_MIN, INT_MAX, or INT_MIN, INT_MAX, INT_MIN for an HP
      // left.
      for (int k = 0; k < reflection->FieldSize(*message, field); ++k)
        reflection->SetRepeatedInt32(message, field, k, limit((k % 2 == 0) != hpLeft));
    } else {
      // A single field is set even if the reply had left it out.
      reflection->SetInt32(message, field, limit(!hpLeft));
    }
  }
  // Needs its own step, since keepsItsValue holds back activityType for the "type" in its name.
  if (type->full_name() == "GH.sendExitFight_res") {
    const FieldDescriptor* kind = type->FindFieldByName("activityType");
    if (kind != nullptr) reflection->SetInt32(message, kind, 1);
  }
}

std::vector<std::string> framesAtTheLimits(const std::vector<std::string>& frames) {
  std::vector<std::string> out;
  out.reserve(frames.size());
  for (const std::string& frame : frames) {
    std::string typeName;
    std::string payload;
    // decodeFrame has to come first in the condition, as it fills in typeName for the two lookups.
    const google::protobuf::Message* prototype =
        decodeFrame(frame, &typeName, &payload) && stretchedReplyType(typeName)
            ? SessionProtocol::prototypeOf(typeName)
            : nullptr;
    if (prototype == nullptr) {
      out.push_back(frame);
      continue;
    }
    std::unique_ptr<google::protobuf::Message> reply(prototype->New());
    // The partial parse, like the partial serialization in encodeFrame, accepts a reply that lacks
    // required fields.
    reply->ParsePartialFromString(payload);
    stretchToLimits(reply.get());
    out.push_back(encodeFrame(*reply));
  }
  return out;
}

}  // namespace ghtest
