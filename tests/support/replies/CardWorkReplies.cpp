// What the card-work screens (draws, sale, strengthening, evolution, SP equipment) are answered: the
// stand-in keeps the player's bag, gold and SP slots as the server would while the client works on
// them, starting from the player fixture. Draws add cards under new bag indexes, sales and
// strengthening take the named cards out, an evolution puts a new index in the old card's place, and
// the SP slots change as asked. Requests that name cards the bag lacks are refused.

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "support/ReplyTable.h"

namespace ghtest {

namespace {

// The server's side of the player's cards, shared by the makers (each runs on the stand-in's thread).
struct CardDesk {
  std::mutex mutex;
  std::map<int, PlayerFixture::Card> bag;  // by bag index
  int nextBagIndex = 1;
  int gold = 0;
  std::vector<int> spSlots;  // skill ids by slot; -1 empty
  std::vector<int> ownedSp;  // the skills the player owns

  explicit CardDesk(const PlayerFixture& player) : gold(player.gold), spSlots(player.spSlots) {
    for (const PlayerFixture::Card& card : player.bag) {
      bag[card.bagIndex] = card;
      nextBagIndex = std::max(nextBagIndex, card.bagIndex + 1);
    }
    for (int id = 1; id <= 6; ++id) ownedSp.push_back(id);
    for (int id : spSlots)
      if (id > 0 && std::find(ownedSp.begin(), ownedSp.end(), id) == ownedSp.end()) ownedSp.push_back(id);
  }

  bool has(int bagIndex) const { return bag.count(bagIndex) != 0; }
  int add(int templateId) {
    const int index = nextBagIndex++;
    bag[index] = PlayerFixture::Card{templateId, index};
    return index;
  }
};

// The cards each draw type gives (templates of the shipped card table).
std::vector<int> drawnTemplates(int type) {
  switch (type) {
    case 1:
      return {101};
    case 2:
      return {201, 301, 102, 202, 302};
    case 3:
      return {9001, 9101, 10000};
    case 4:
      return {203};
    case 8:
      return {103, 203, 303, 104, 204, 304, 105, 205, 305, 106, 206};
    default:
      return {};
  }
}

}  // namespace

void addCardWorkReplies(ReplyTable& table, const PlayerFixture& player) {
  auto desk = std::make_shared<CardDesk>(player);

  // A draw of a known type gives its cards under new bag indexes; any other type is refused.
  table.answer<GH::GetLotteryCard_req>([desk](const GH::GetLotteryCard_req& request) {
    std::lock_guard<std::mutex> lock(desk->mutex);
    GH::GetLotteryCard_res reply;
    const std::vector<int> templates = drawnTemplates(request.type());
    if (templates.empty()) {
      reply.set_ret(2);
      setTexts(&reply, "This draw is ", "not offered", " now.");
      return reply;
    }
    reply.set_ret(1);
    for (int templateId : templates) {
      GH::GetLotteryCard_res_cardProperties* entry = reply.add_carddata();
      entry->set_id(templateId);
      entry->set_cardindex(desk->add(templateId));
    }
    return reply;
  });

  // A sale takes the named cards of the bag (200 gold and 100 a level each); the others are left out.
  table.answer<GH::SellCard_req>([desk](const GH::SellCard_req& request) {
    std::lock_guard<std::mutex> lock(desk->mutex);
    GH::SellCard_res reply;
    int earned = 0;
    for (int bagIndex : request.bagindex()) {
      auto found = desk->bag.find(bagIndex);
      if (found == desk->bag.end()) continue;
      earned += 200 + 100 * found->second.level;
      desk->bag.erase(found);
      reply.add_bagindex(bagIndex);
    }
    desk->gold += earned;
    reply.set_ret(reply.bagindex_size() > 0 ? 0 : -1);
    reply.set_playergold(desk->gold);
    reply.add_content_1("Sold " + std::to_string(reply.bagindex_size()) + " cards for ");
    reply.add_highlightcontent(std::to_string(earned) + " gold");
    reply.add_content_2(".");
    return reply;
  });

  // Strengthening a card of the bag with materials of the bag: the materials go, the card gains a
  // level for each of them (the experience of the new level 5), its skill one level, and the gold
  // pays 1000 and 100 a level; a card or material the bag lacks refuses it.
  table.answer<GH::CardStrength_req>([desk](const GH::CardStrength_req& request) {
    std::lock_guard<std::mutex> lock(desk->mutex);
    GH::CardStrength_res reply;
    reply.set_cardindex(request.cardid());
    auto base = desk->bag.find(request.cardid());
    bool known = base != desk->bag.end() && request.bagindex_size() > 0;
    for (int material : request.bagindex())
      known = known && desk->has(material) && material != request.cardid();
    if (!known) {
      reply.set_ret(-1);
      reply.set_cardlv(0);
      reply.set_skill_lv(0);
      reply.set_playgold(desk->gold);
      reply.set_exp(0);
      return reply;
    }
    desk->gold -= 1000 + 100 * base->second.level;
    for (int material : request.bagindex()) {
      desk->bag.erase(material);
      reply.add_bagindex(material);
    }
    base->second.level += request.bagindex_size();
    base->second.exp = 5;
    base->second.skillLevel += 1;
    reply.set_ret(0);
    reply.set_cardlv(base->second.level);
    reply.set_exp(base->second.exp);
    reply.set_skill_lv(base->second.skillLevel);
    reply.set_playgold(desk->gold);
    return reply;
  });

  // An evolution of a card of the bag with materials of the bag (5000 gold): the materials and the old
  // card go, the evolved card gets a new bag index; a card or material the bag lacks refuses it.
  table.answer<GH::CardEvolve_req>([desk](const GH::CardEvolve_req& request) {
    std::lock_guard<std::mutex> lock(desk->mutex);
    GH::CardEvolve_res reply;
    bool known = desk->has(request.cardid());
    for (int material : request.bagindex())
      known = known && desk->has(material) && material != request.cardid();
    if (!known) {
      reply.set_ret(-1);
      reply.set_playgold(desk->gold);
      reply.set_cardid(-1);
      return reply;
    }
    desk->gold -= 5000;
    for (int material : request.bagindex()) {
      desk->bag.erase(material);
      reply.add_bagindex(material);
    }
    PlayerFixture::Card evolved = desk->bag[request.cardid()];
    desk->bag.erase(request.cardid());
    const int index = desk->add(evolved.templateId);
    desk->bag[index].level = evolved.level;
    reply.set_ret(0);
    reply.set_playgold(desk->gold);
    reply.set_cardid(index);
    return reply;
  });

  // The owned SP skills, those in a slot marked.
  table.answer<GH::getOwnSpSkill_req>([desk](const GH::getOwnSpSkill_req&) {
    std::lock_guard<std::mutex> lock(desk->mutex);
    GH::getOwnSpSkill_res reply;
    reply.set_ret(0);
    for (int id : desk->ownedSp) {
      GH::getOwnSpSkill_res_ownSpSkill* owned = reply.add_skill();
      owned->set_skillid(id);
      const bool equipped = std::find(desk->spSlots.begin(), desk->spSlots.end(), id) != desk->spSlots.end();
      owned->set_isequip(equipped ? 1 : 0);
    }
    return reply;
  });
  // A skill the player owns into a slot (type 1), or a slot's skill out of it (type 0); the reply
  // names the change made. A slot outside the slots, a skill not owned or one in another slot is
  // refused.
  table.answer<GH::manageSpSkill_req>([desk](const GH::manageSpSkill_req& request) {
    std::lock_guard<std::mutex> lock(desk->mutex);
    GH::manageSpSkill_res reply;
    reply.set_requesttype(request.requesttype());
    reply.set_skillid(request.skillid());
    reply.set_skillindex(request.skillindex());
    const int slot = request.skillindex();
    const bool inRange = slot >= 0 && slot < static_cast<int>(desk->spSlots.size());
    const bool owned =
        std::find(desk->ownedSp.begin(), desk->ownedSp.end(), request.skillid()) != desk->ownedSp.end();
    const bool elsewhere =
        std::find(desk->spSlots.begin(), desk->spSlots.end(), request.skillid()) != desk->spSlots.end();
    bool done = false;
    if (inRange && request.requesttype() == 1 && owned && !elsewhere) {
      desk->spSlots[static_cast<size_t>(slot)] = request.skillid();
      done = true;
    } else if (inRange && request.requesttype() == 0 &&
               desk->spSlots[static_cast<size_t>(slot)] == request.skillid()) {
      desk->spSlots[static_cast<size_t>(slot)] = -1;
      done = true;
    }
    reply.set_ret(done ? 0 : -1);
    return reply;
  });
}

}  // namespace ghtest
