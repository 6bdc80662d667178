/*
 * Copies the parts of a round report out of their protobuf messages into reference-counted
 * entries, so playback does not depend on the reply staying alive. messageType tells a reader of
 * the shared base which subclass it holds. Some lists are read with a cap and the rest are copied
 * whole, and at() lets a reader index one list by a position in another without comparing lengths.
 */
#include "battle/FightMessages.h"

#include "core/ServerList.h"
#include "proto/Glimmerhold.pb.h"

namespace {

// An entry's targets are enemies of a wave (three) or players of a room (five): its lists are read
// up to this many values.
constexpr int kMaxEntryTargets = 20;

std::vector<int> copy(const google::protobuf::RepeatedField<google::protobuf::int32>& list) {
  return std::vector<int>(list.begin(), list.end());
}

// The cap of 20 is four times the largest group an entry can aim at, the five players of a room.
std::vector<int> copyTargets(const google::protobuf::RepeatedField<google::protobuf::int32>& list,
                             const char* name) {
  const auto head = readUpTo(list, kMaxEntryTargets, name);
  return std::vector<int>(head.begin(), head.end());
}

}  // namespace

// For the list {7, 9}, at(list, 1) is 9 and at(list, 2) is 0, and the caller cannot tell that 0
// from a stored one. The index is unsigned, so a negative number passed in becomes huge and gives
// 0 too.
int at(const std::vector<int>& list, size_t i) {
  return i < list.size() ? list[i] : 0;
}

// The caller says which side acted, and fightInfo_PlayerId has to be read accordingly. The entry
// is autoreleased, so a queue must hold its own reference.
NormalMessage* NormalMessage::create(const GH::FightMessage_res_fightInfo& info, int fromPlayer) {
  auto* entry = stage::makeAutoreleased<NormalMessage>();
  entry->messageType = 0;
  entry->fromPlayer = fromPlayer;
  entry->fightInfo_PlayerId = info.fightinfo_playerid();
  entry->fightInfo_targetId = copyTargets(info.fightinfo_targetid(), "entry targets");
  entry->fightInfo_isSkill = info.fightinfo_isskill();
  entry->fightInfo_effectValue = copy(info.fightinfo_effectvalue());
  entry->fightInfo_effectResult = copy(info.fightinfo_effectresult());
  entry->fightInfo_gold = copy(info.fightinfo_gold());
  entry->fightInfo_exp = copy(info.fightinfo_exp());
  entry->fightInfo_isDropCard = copy(info.fightinfo_isdropcard());
  entry->fightInfo_GoodEffecttargetId =
      copyTargets(info.fightinfo_goodeffecttargetid(), "entry helped targets");
  entry->fightInfo_GoodEffecttargetValue = copy(info.fightinfo_goodeffecttargetvalue());
  entry->fightInfo_GoodEffecttargetResult = copy(info.fightinfo_goodeffecttargetresult());
  entry->bufRemovedId = copyTargets(info.bufremovedid(), "entry removed buffs");
  entry->bufRemovedTargetId = copy(info.bufremovedtargetid());
  entry->fightInfo_SkillEffectTargetId = copy(info.fightinfo_skilleffecttargetid());
  return entry;
}

// Fills every list but superLink_PlayerId, which the create template adds from playerIds after
// filtering. The split keeps protobuf access out of the header, which only forward-declares the
// message types.
SuperLinkMessage* SuperLinkMessage::copyLists(const GH::FightMessage_res_superLink& link) {
  auto* entry = stage::makeAutoreleased<SuperLinkMessage>();
  entry->messageType = 1;
  entry->fromPlayer = 1;
  entry->superLink_targetId = copyTargets(link.superlink_targetid(), "combination targets");
  entry->superLink_effectValue = copy(link.superlink_effectvalue());
  entry->superLink_effectResult = copy(link.superlink_effectresult());
  entry->superLink_gold = copy(link.superlink_gold());
  entry->superLink_exp = copy(link.superlink_exp());
  entry->superLink_isDropCard = copy(link.superlink_isdropcard());
  return entry;
}

// Gives the ids unfiltered; create then drops those its predicate refuses and keeps the order of
// the rest.
const std::vector<int> SuperLinkMessage::playerIds(const GH::FightMessage_res_superLink& link) {
  return copyTargets(link.superlink_playerid(), "combination players");
}

SomeOneGrade* SomeOneGrade::create(const GH::FightMessage_res_someOneUpgrade& upgrade) {
  auto* grade = stage::makeAutoreleased<SomeOneGrade>();
  grade->someOne_PlayerId = upgrade.someone_playerid();
  grade->someOne_grade = upgrade.someone_grade();
  grade->max_exp = upgrade.max_exp();
  return grade;
}

debuffInfoElement* debuffInfoElement::create(const GH::FightMessage_res_playerEffect& effect) {
  auto* element = stage::makeAutoreleased<debuffInfoElement>();
  element->effect_player_id = effect.effect_player_id();
  element->effect_id = effect.effect_id();
  element->effect_round = effect.effect_round();
  return element;
}
