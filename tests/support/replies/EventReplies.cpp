// What the achievements, the rankings, the exchange shop and the special events are answered.

#include <string>

#include "support/ReplyTable.h"

namespace ghtest {

// Builds the answers for achievements, rankings, the exchange shop and special events from the
// values of a PlayerFixture. The reply methods turn the fixture's lists and counts into whole
// messages, and addEventReplies registers one maker per request type that calls them or fills a
// short reply itself. Each maker holds its own copy of the fixture, taken at registration, so
// later changes to the caller's fixture don't reach the answers. Nothing is written back: claiming
// a reward or exchanging a good leaves the next list as it was.
GH::getAchieveInfo_res PlayerFixture::achievementReply() const {
  GH::getAchieveInfo_res reply;
  reply.set_ret(0);
  // Completed entries carry the taken mark and no conditions; the uncompleted ones below carry
  // conditions and no mark.
  for (const Achievement& a : completedAchievements) {
    auto* entry = reply.add_achieve_completed();
    entry->set_achieve_id(a.id);
    entry->set_isachieve(a.taken);
  }
  for (const Achievement& a : uncompletedAchievements) {
    auto* entry = reply.add_achieve_uncompleted();
    entry->set_achieve_id(a.id);
    for (int condition : a.conditions) entry->add_condition(condition);
  }
  return reply;
}

// The rows' players use the fixture's friends' cards as heads; points fall from the top.
GH::getRank_res PlayerFixture::rankReply() const {
  GH::getRank_res reply;
  reply.set_ret(rankRet);
  const int heads[] = {101, 203, 305};
  // A row count of zero leaves the list empty, while the player's own points and ranks below are
  // still sent.
  for (int i = 0; i < dayRankRows; ++i) {
    auto* entry = reply.add_alldayrank();
    entry->set_head(heads[i % 3]);
    entry->set_name("Day" + std::to_string(i + 1));
    // The level cycles within 11 to 30: row 0 has 30, row 19 has 11, row 20 has 30 again.
    entry->set_level(30 - i % 20);
    entry->set_rank(i + 1);
    // Ten points less per row: the first has 900, the 91st has 0, and longer lists go below zero.
    entry->set_daypoint(900 - 10 * i);
    entry->set_userid(3000 + i);
  }
  for (int i = 0; i < weekRankRows; ++i) {
    auto* entry = reply.add_allweekrank();
    // Shifted by one against the day list, so the week's first row shows 203 where the day's shows
    // 101.
    entry->set_head(heads[(i + 1) % 3]);
    entry->set_name("Week" + std::to_string(i + 1));
    entry->set_level(40 - i % 20);
    entry->set_rank(i + 1);
    entry->set_weekpoint(5000 - 50 * i);
    entry->set_userid(4000 + i);
  }
  reply.set_daypoint(820);
  reply.set_weekpoint(1200);
  reply.set_mydayrank(myDayRank);
  reply.set_myweekrank(myWeekRank);
  return reply;
}

GH::getEventExchangeGoods_res PlayerFixture::exchangeGoodsReply() const {
  GH::getEventExchangeGoods_res reply;
  reply.set_ret(0);
  reply.set_exa(eventCoinA);
  reply.set_exb(eventCoinB);
  // The position in exchangeGoods picks the reply's list. Missing tabs leave their lists empty,
  // and a fifth or later one is not sent.
  for (size_t tab = 0; tab < exchangeGoods.size() && tab < 4; ++tab) {
    for (const Good& good : exchangeGoods[tab]) {
      GH::getEventExchangeGoods_res_exchangeGoods* entry = tab == 0   ? reply.add_exgoods1()
                                                           : tab == 1 ? reply.add_exgoods2()
                                                           : tab == 2 ? reply.add_exgoods3()
                                                                      : reply.add_exgoods4();
      entry->set_goodid(good.goodId);
      entry->set_cardid(good.cardId);
      entry->set_friendship(good.friendship);
      entry->set_money(good.money);
      entry->set_dragonstone(good.dragonStone);
      entry->set_cardbag(good.cardBag);
      entry->set_spid(good.spId);
      entry->set_cost(good.cost);
      entry->set_eventexchangea(good.priceA);
      entry->set_eventexchangeb(good.priceB);
      entry->set_exchangecardnum(good.materials);
      entry->set_exchangecardid(0);
    }
  }
  return reply;
}

void addEventReplies(ReplyTable& table, const PlayerFixture& player) {
  table.answer<GH::getAchieveInfo_req>(
      [player](const GH::getAchieveInfo_req&) { return player.achievementReply(); });
  table.answer<GH::getAchieveRewards_req>([player](const GH::getAchieveRewards_req& request) {
    GH::getAchieveRewards_res reply;
    // The result and reward are the fixture's whichever achievement is asked for; only the id
    // comes from the request.
    reply.set_ret(player.achievementRewardRet);
    reply.set_achieve_id(request.achieve_id());
    reply.set_acheivetype(player.achievementRewardType);
    reply.set_acheive(player.achievementReward);
    reply.set_acheiveadd(0);
    setTexts(&reply, "You got ", std::to_string(player.achievementReward), " stones!");
    return reply;
  });
  table.answer<GH::getRank_req>([player](const GH::getRank_req&) { return player.rankReply(); });
  table.answer<GH::getEventExchangeGoods_req>(
      [player](const GH::getEventExchangeGoods_req&) { return player.exchangeGoodsReply(); });
  table.answer<GH::isEventExchangeSuccess_req>([player](const GH::isEventExchangeSuccess_req& request) {
    GH::isEventExchangeSuccess_res reply;
    reply.set_ret(player.exchangeRet);
    reply.set_regoodid(request.goodid());
    // Only a result of 1 gets the success text; every other value reads as too few coins.
    reply.set_content_1(player.exchangeRet == 1 ? "Exchanged!" : "Not enough coins");
    return reply;
  });
  table.answer<GH::getEventBulletin_req>([player](const GH::getEventBulletin_req&) {
    GH::getEventBulletin_res reply;
    reply.set_ret(0);
    reply.set_title(player.eventNoticeTitle);
    reply.set_content(player.eventNoticeText);
    return reply;
  });
  table.answer<GH::getCoinAchievement_req>([player](const GH::getCoinAchievement_req&) {
    GH::getCoinAchievement_res reply;
    reply.set_ret(player.coinAchievementRet);
    reply.set_achievementid(player.coinAchievementsReached);
    return reply;
  });
}

}  // namespace ghtest
