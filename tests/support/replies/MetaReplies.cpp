// What the missions, the gift bag, the stone shop, recruit codes, settings and gift codes are
// answered. What a claim, an order, a code or a redemption changes is kept for the later replies of
// the same stand-in (one MetaState, shared by the makers).

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "support/ReplyTable.h"

namespace ghtest {

namespace {

// Answers the mission, gift, shop, recruit and settings requests by registering one lambda per
// request type in the reply table. Each lambda holds its own copy of the player fixture and builds
// its reply from it. Where an earlier request matters, it also reads or changes a MetaState
// reached through a shared_ptr, which keeps the state alive as long as a handler holds it. Those
// handlers hold the mutex for the whole reply, so testing and marking a claim is one step even if
// requests come from several threads. The fixture is not modified: claims are laid over it when a
// reply is built.
struct MetaState {
  std::mutex mutex;
  // The kind is part of the key so that a daily and a main mission with the same id are claimed
  // separately.
  std::set<std::pair<int, int>> claimedMissions;  // kind (1 daily, 2 main), id
  std::set<std::string> claimedGifts;
  // Counts accepted orders only, over all offers together; a refused one leaves it as it is.
  int orders = 0;
  bool recruited = false;
  bool codeRedeemed = false;
};

constexpr int kDailyKind = 1;

// Only type 4 is worded as a card; for other types the text is the bare number, so a number of 300
// gives "300".
std::string giftText(const PlayerFixture::Gift& gift) {
  return gift.type == 4 ? "a card" : std::to_string(gift.number);
}

// A template so that the same four fields can be filled in both the invited players' entries and
// the recruiter's entry.
template <typename Entry>
void setRecruit(Entry* entry, const PlayerFixture::Recruit& player) {
  entry->set_playername(player.name);
  entry->set_playerlevel(player.level);
  entry->set_lastlogintime(0);
  entry->set_leadercardindex(player.leaderCardId);
}

void addMissionReplies(ReplyTable& table, const PlayerFixture& player, std::shared_ptr<MetaState> state) {
  table.answer<GH::GetMission_req>([player, state](const GH::GetMission_req&) {
    std::lock_guard<std::mutex> lock(state->mutex);
    GH::GetMission_res reply;
    reply.set_ret(0);
    reply.set_energy(player.stamina);
    for (int kind : {1, 2}) {
      for (const PlayerFixture::Mission& mission :
           kind == kDailyKind ? player.dailyMissions : player.mainMissions) {
        GH::GetMission_res_mission* entry = kind == kDailyKind ? reply.add_dailyinfo() : reply.add_maininfo();
        const bool claimed = state->claimedMissions.count({kind, mission.id}) > 0;
        entry->set_id(mission.id);
        // A claim overrides the fixture's status: a mission with status 2 is listed with 2 until
        // GetGift_req claims it, then with -1.
        entry->set_status(claimed ? -1 : mission.status);
        entry->set_total(mission.total);
        entry->set_number(mission.number);
      }
    }
    return reply;
  });
  // A claimable mission's reward, once: two hints.
  table.answer<GH::GetGift_req>([player, state](const GH::GetGift_req& request) {
    std::lock_guard<std::mutex> lock(state->mutex);
    GH::GetGift_res reply;
    bool claimable = false;
    for (const PlayerFixture::Mission& mission :
         request.type() == kDailyKind ? player.dailyMissions : player.mainMissions)
      claimable = claimable || (mission.id == request.missionid() && mission.status == 2);
    // The order matters: the insert runs only for a claimable mission, so a refused request marks
    // nothing. Its second value is false when the pair is already there. For a daily mission 3
    // with status 2, the first request stores {1, 3} and gets 0, and a repeat gets -1.
    if (!claimable || !state->claimedMissions.insert({request.type(), request.missionid()}).second) {
      reply.set_ret(-1);
      return reply;
    }
    reply.set_ret(0);
    // The three text lists are filled in step, one entry in each per hint, giving "Mission
    // complete!" and "You received 500 gold.". The reward text is the same for every mission.
    reply.add_content_1("Mission ");
    reply.add_highlightcontent("complete");
    reply.add_content_2("!");
    reply.add_content_1("You received ");
    reply.add_highlightcontent("500 gold");
    reply.add_content_2(".");
    return reply;
  });
}

void addGiftReplies(ReplyTable& table, const PlayerFixture& player, std::shared_ptr<MetaState> state) {
  table.answer<GH::PlayerGift_req>([player, state](const GH::PlayerGift_req&) {
    std::lock_guard<std::mutex> lock(state->mutex);
    GH::PlayerGift_res reply;
    reply.set_ret(0);
    for (const PlayerFixture::Gift& gift : player.gifts) {
      // A claimed gift is skipped before any list is touched, so the six lists stay equally long
      // and one index means the same gift in all of them.
      if (state->claimedGifts.count(gift.id) > 0) continue;
      reply.add_giftid(gift.id);
      reply.add_gifttype(gift.type);
      reply.add_giftnumber(gift.number);
      reply.add_giftway(gift.way);
      reply.add_gifttime(gift.time);
      reply.add_cardid(gift.cardId);
    }
    return reply;
  });
  table.answer<GH::GetPlayerGift_req>([player, state](const GH::GetPlayerGift_req& request) {
    std::lock_guard<std::mutex> lock(state->mutex);
    GH::GetPlayerGift_res reply;
    // Stays -1 when the id is unknown or the gift was already claimed, singly or by
    // GetAllGift_req.
    reply.set_ret(-1);
    for (const PlayerFixture::Gift& gift : player.gifts) {
      // The id is compared first, so that only the requested gift is ever inserted and marked as
      // claimed.
      if (gift.id != request.giftid() || !state->claimedGifts.insert(gift.id).second) continue;
      reply.set_ret(0);
      setTexts(&reply, "You received ", giftText(gift), ".");
      if (gift.cardIndex != 0) {
        reply.set_cardindex(gift.cardIndex);
        reply.set_cardid(gift.cardId);
      }
    }
    return reply;
  });
  // Every gift left, each with a two-part hint.
  table.answer<GH::GetAllGift_req>([player, state](const GH::GetAllGift_req&) {
    std::lock_guard<std::mutex> lock(state->mutex);
    GH::GetAllGift_res reply;
    reply.set_ret(0);
    for (const PlayerFixture::Gift& gift : player.gifts) {
      // The insert both tests and claims. A second request therefore still gets ret 0, but with no
      // texts.
      if (!state->claimedGifts.insert(gift.id).second) continue;
      reply.add_content_1("You received ");
      reply.add_highlightcontent(giftText(gift));
      // Only gifts with a non-zero card index add to the card lists, so these can be shorter than
      // the text lists and do not share their indexes: three gifts with one card give three texts
      // and one card index.
      if (gift.cardIndex != 0) {
        reply.add_cardindex(gift.cardIndex);
        reply.add_cardid(gift.cardId);
      }
    }
    return reply;
  });
}

void addShopReplies(ReplyTable& table, const PlayerFixture& player, std::shared_ptr<MetaState> state) {
  table.answer<GH::Recharge_req>([player, state](const GH::Recharge_req& request) {
    std::lock_guard<std::mutex> lock(state->mutex);
    GH::Recharge_res reply;
    reply.set_ret(player.rechargeRet);
    // Only a positive ret counts as accepted and yields a deal sequence. The counter is raised
    // before use: a first order for offer 3 is "order-3-1", and a following one for offer 5 is
    // "order-5-2".
    if (player.rechargeRet > 0) {
      reply.set_dealseq("order-" + std::to_string(request.recharge_id()) + "-" +
                        std::to_string(++state->orders));
    } else {
      setTexts(&reply, "The order for offer ", std::to_string(request.recharge_id()), " was refused.");
    }
    return reply;
  });
  table.answer<GH::ExpansionCardBag_req>([player](const GH::ExpansionCardBag_req&) {
    GH::ExpansionCardBag_res reply;
    reply.set_ret(player.expansionRet);
    // Zero counts as success here, unlike in the recharge reply above. Nothing is remembered, so
    // each request gets the same answer.
    if (player.expansionRet >= 0) {
      setTexts(&reply, "Your bag grew by ", "5", " places.");
    } else {
      setTexts(&reply, "You need ", "100", " stones.");
    }
    return reply;
  });
}

void addRecruitReplies(ReplyTable& table, const PlayerFixture& player, std::shared_ptr<MetaState> state) {
  table.answer<GH::InviteView_req>([player, state](const GH::InviteView_req&) {
    std::lock_guard<std::mutex> lock(state->mutex);
    GH::InviteView_res reply;
    for (const PlayerFixture::Recruit& recruited : player.recruitedPlayers)
      setRecruit(reply.add_invitedplayer(), recruited);
    // The recruiter's entry appears only once an Invite_req with the right code has set the flag;
    // before that the list is empty.
    if (state->recruited) setRecruit(reply.add_inviteme(), player.recruiter);
    reply.set_shortid("A1B2");
    return reply;
  });
  table.answer<GH::Invite_req>([player, state](const GH::Invite_req& request) {
    std::lock_guard<std::mutex> lock(state->mutex);
    GH::Invite_res reply;
    // Tested before the code, so once recruited even the right code gets 2. Otherwise a wrong code
    // gets 0 and changes nothing, and the right one gets 1.
    if (state->recruited) {
      reply.set_ret(2);
      setTexts(&reply, "You already have a ", "recruiter", ".");
    } else if (request.shortid() != player.recruitCode) {
      reply.set_ret(0);
      setTexts(&reply, "The code ", request.shortid(), " is unknown.");
    } else {
      state->recruited = true;
      reply.set_ret(1);
      setTexts(&reply, "You were recruited by ", player.recruiter.name, "!");
      reply.set_playername(player.recruiter.name);
      reply.set_playerlevel(player.recruiter.level);
      reply.set_leadercardindex(player.recruiter.leaderCardId);
    }
    return reply;
  });
}

void addSettingReplies(ReplyTable& table, const PlayerFixture& player, std::shared_ptr<MetaState> state) {
  table.answer<GH::Rename_req>([player](const GH::Rename_req& request) {
    GH::Rename_res reply;
    reply.set_ret(player.renameRet);
    // The outcome comes from the fixture alone. The new name or signature is only echoed in the
    // text, not stored.
    if (player.renameRet >= 1) {
      setTexts(&reply, request.type() == 1 ? "Your name is now " : "Your signature is now ",
               request.content(), ".");
    } else {
      setTexts(&reply, "That ", request.type() == 1 ? "name" : "signature", " cannot be taken.");
    }
    return reply;
  });
  table.answer<GH::GiftPack_req>([player, state](const GH::GiftPack_req& request) {
    std::lock_guard<std::mutex> lock(state->mutex);
    GH::GiftPack_res reply;
    // A wrong code and a second use of the right one end in the same refusal, with ret 0; a wrong
    // code does not use up the redemption.
    if (request.packid() == player.giftCode && !state->codeRedeemed) {
      state->codeRedeemed = true;
      reply.set_ret(1);
      setTexts(&reply, "Code redeemed: ", "100 gold", " are in your gift bag.");
    } else {
      reply.set_ret(0);
      setTexts(&reply, "The code ", request.packid(), " cannot be redeemed.");
    }
    return reply;
  });
}

}  // namespace

void addMetaReplies(ReplyTable& table, const PlayerFixture& player) {
  // Made anew on each call, so tables filled by separate calls do not see each other's claims,
  // orders or codes.
  auto state = std::make_shared<MetaState>();
  addMissionReplies(table, player, state);
  addGiftReplies(table, player, state);
  addShopReplies(table, player, state);
  addRecruitReplies(table, player, state);
  addSettingReplies(table, player, state);
}

}  // namespace ghtest
