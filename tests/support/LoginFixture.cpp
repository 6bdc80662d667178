/*
 * Builds the login chain's protobuf replies from one PlayerFixture's fields. Each reply is made
 * afresh on every call, so it shows the fields as they stand then. The team reply carries bag
 * indexes alone, so an entry of team has meaning only if a card in bag has that bagIndex.
 */
#include "support/LoginFixture.h"

#include <algorithm>

namespace ghtest {

GH::CreatePlayer_res PlayerFixture::createPlayerReply() const {
  GH::CreatePlayer_res reply;
  reply.set_ret(createPlayerRet);
  if (createPlayerRet == 1) reply.set_uid(uid);
  return reply;
}

GH::Connection_res PlayerFixture::connectionReply() const {
  GH::Connection_res reply;
  setPlayerNumbers(&reply);
  reply.set_uid(uid);
  reply.set_currenthp(800);
  reply.set_friendnum(static_cast<int>(friends.size()));
  reply.set_ret(connectionRet);
  reply.set_headicon("head_card_500.png");
  reply.set_loginaward_money(100);
  reply.set_loginaward_friendship(10);
  reply.set_loginaward_dragon_stone(0);
  reply.set_loginaward_ret(loginAwardRet);
  reply.set_maxfriendnum(20);
  reply.set_createplayer(courseFlag);
  reply.set_signature(signature);
  reply.set_accumulatedays(accumulateDays);
  return reply;
}

// Numbering continues from the highest bagIndex in use, so gaps are not refilled and no index
// repeats. The template follows from the new index modulo 3: after the default six cards come 7
// (102), 8 (103) and 9 (101). A count at or below the present size changes nothing.
void PlayerFixture::fillBag(size_t count) {
  static const int kWaterLine[] = {101, 102, 103};
  int next = 0;
  for (const Card& card : bag) next = std::max(next, card.bagIndex);
  while (bag.size() < count) {
    ++next;
    bag.push_back({kWaterLine[static_cast<size_t>(next) % 3], next});
  }
}

GH::GetCardsBagInfo_res PlayerFixture::bagReply() const {
  GH::GetCardsBagInfo_res reply;
  reply.set_ret(bagRet);
  for (const Card& card : bag) {
    GH::GetCardsBagInfo_res_cardProperties* data = reply.add_carddata();
    data->set_id(card.templateId);
    data->set_lv(card.level);
    data->set_skill_lv(card.skillLevel);
    data->set_exp(card.exp);
    data->set_cardindex(card.bagIndex);
  }
  return reply;
}

GH::GetTeamCard_res PlayerFixture::teamReply() const {
  GH::GetTeamCard_res reply;
  reply.set_ret(teamRet);
  for (int bagIndex : team) reply.add_teambagindex(bagIndex);
  return reply;
}

GH::getSpSkill_res PlayerFixture::spReply() const {
  GH::getSpSkill_res reply;
  reply.set_ret(spRet);
  int index = 0;
  // Empty slots are sent too, which keeps index equal to the position: {1, -1, 3} puts skill 3 at
  // index 2.
  for (int id : spSlots) {
    GH::getSpSkill_res_SpSkill* slot = reply.add_skill();
    slot->set_skillid(id);
    slot->set_index(index++);
  }
  return reply;
}

}  // namespace ghtest
