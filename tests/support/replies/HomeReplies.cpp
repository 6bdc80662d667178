// What the home, social and meta screens are answered.

#include "support/ReplyTable.h"

namespace ghtest {

// Answers the home screen's requests from the fixture: stamina, friend lists, the summary,
// bulletins and the stamina refill. The PlayerFixture methods each build one message without
// changing the fixture, and addHomeReplies registers the makers that call them. Each maker works
// on a copy of the fixture taken at registration, so repeated requests get the same answer. The
// summary is the one request here that can be answered with two frames.
GH::updatePlayerStatus_res PlayerFixture::statusReply() const {
  GH::updatePlayerStatus_res reply;
  reply.set_ret(0);
  reply.set_strengthnum(stamina);
  reply.set_recover(staminaRecoverSeconds);
  return reply;
}

// The home's list (kind 3) holds the fixture's friends; the friends screen's lists (kinds 0 to 2) are
// that screen's (FriendReplies.cpp).
GH::GetFriendBag_res PlayerFixture::friendListReply(int requestType) const {
  // The kind is handed on unchanged, so values outside 0 to 3 also go there and come back with no
  // friends, though still with the fixture's result.
  if (requestType != 3) return friendsScreenListReply(requestType);
  GH::GetFriendBag_res reply;
  reply.set_requesttype(requestType);
  reply.set_ret(friendListRet);
  // Unlike the friends screen's lists, these entries get no apply time.
  for (const Friend& f : friends) addFriendEntry(&reply, f);
  return reply;
}

GH::UpdateIndex_res PlayerFixture::indexReply() const {
  GH::UpdateIndex_res reply;
  setPlayerNumbers(&reply);
  reply.set_ret(indexRet);
  reply.set_message_ret(messageRet);
  reply.set_gift_ret(giftRet);
  reply.set_mission_ret(missionRet);
  reply.set_everyday_mission_ret(everydayMissionRet);
  reply.set_achieve_ret(achieveRet);
  reply.set_quest_ret(questRet);
  reply.set_lottery_ret(lotteryRet);
  reply.set_bulletin_ret(bulletinRet);
  reply.set_requested_ret(requestedRet);
  // One entry per ticker text, in the fixture's order; without texts the list stays empty.
  for (const std::string& text : tickerTexts) reply.add_bulletincontent(text);
  reply.set_freevitality(freeVitality);
  reply.set_popularitynum(popularity);
  return reply;
}

GH::getStaticBulletin_res PlayerFixture::bulletinReply() const {
  GH::getStaticBulletin_res reply;
  reply.set_ret(0);
  for (const Bulletin& b : bulletins) {
    GH::getStaticBulletin_res_bulletins* entry = reply.add_bulletin_message();
    entry->set_title(b.title);
    entry->set_content(b.content);
  }
  return reply;
}

GH::getDynamicBulletin_res PlayerFixture::pushedBulletinReply() const {
  GH::getDynamicBulletin_res reply;
  reply.set_ret(0);
  reply.set_content(pushedBulletin);
  return reply;
}

GH::GetFreeVitality_res PlayerFixture::freeStaminaReply() const {
  GH::GetFreeVitality_res reply;
  reply.set_ret(freeStaminaRet);
  // The text names the full stamina whatever freeStaminaRet is, so a refusal carries it too.
  setTexts(&reply, "Stamina refilled to ", std::to_string(maxStamina), "!");
  return reply;
}

void addHomeReplies(ReplyTable& table, const PlayerFixture& player) {
  // The player frame's stamina status, as the fixture's stamina stands.
  table.answer<GH::updatePlayerStatus_req>(
      [player](const GH::updatePlayerStatus_req&) { return player.statusReply(); });
  table.answer<GH::GetFriendBag_req>([player](const GH::GetFriendBag_req& request) {
    return player.friendListReply(request.requesttype());
  });
  // The summary, then (when the fixture has one) a bulletin pushed without request.
  table.answer<GH::UpdateIndex_req>([player](const GH::UpdateIndex_req&) {
    // This maker returns encoded frames instead of a message, because one request may need two of
    // them. The summary has to stay first, so that the client gets its answer before the pushed
    // bulletin.
    std::vector<std::string> frames = {encodeFrame(player.indexReply())};
    // An empty pushedBulletin means no push, and the summary then goes out alone.
    if (!player.pushedBulletin.empty()) frames.push_back(encodeFrame(player.pushedBulletinReply()));
    return frames;
  });
  table.answer<GH::getStaticBulletin_req>(
      [player](const GH::getStaticBulletin_req&) { return player.bulletinReply(); });
  table.answer<GH::GetFreeVitality_req>(
      [player](const GH::GetFreeVitality_req&) { return player.freeStaminaReply(); });
}

}  // namespace ghtest
