// What the card screens (bag, detail, team, strengthen, evolution, sale, book, draws, SP) are answered.

#include <set>

#include "support/ReplyTable.h"

namespace ghtest {

namespace {

bool inBag(const PlayerFixture& player, int bagIndex) {
  for (const PlayerFixture::Card& card : player.bag)
    if (card.bagIndex == bagIndex) return true;
  return false;
}

}  // namespace

// The card book holds every template of the player's bag, once each; it counts 120 cards in all.
GH::getCardBook_res PlayerFixture::cardBookReply() const {
  GH::getCardBook_res reply;
  reply.set_ret(0);
  reply.set_allcardcount(120);
  std::set<int> seen;
  int day = 1;
  for (const Card& card : bag) {
    if (!seen.insert(card.templateId).second) continue;
    GH::getCardBook_res_cardBook* entry = reply.add_card();
    entry->set_cardid(card.templateId);
    entry->set_cardtime("2024-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day));
    ++day;
  }
  return reply;
}

void addCardReplies(ReplyTable& table, const PlayerFixture& player) {
  // A team exchange of two cards of the bag is accepted and echoed; any other is refused.
  table.answer<GH::GetTeamCardExchange_req>([player](const GH::GetTeamCardExchange_req& request) {
    GH::GetTeamCardExchange_res reply;
    const bool known = inBag(player, request.curteamcardid()) && inBag(player, request.curreplacecardid());
    reply.set_ret(known ? 0 : -1);
    reply.set_curteamcardid(request.curteamcardid());
    reply.set_curreplacecardid(request.curreplacecardid());
    return reply;
  });
  table.answer<GH::getCardBook_req>([player](const GH::getCardBook_req&) { return player.cardBookReply(); });
}

}  // namespace ghtest
