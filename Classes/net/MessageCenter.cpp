/*
 * Turns calls from the game into protobuf requests and passes a few replies on to the layers
 * above. A request builder fills a message and gives it to SendSession, which serialises it, wraps
 * it in a frame named after the message type and moves that frame to the transport. In the other
 * direction UpdateSession asks the transport to receive, and the observers registered at
 * construction handle friend and heartbeat replies. The game state and friend route are shared by
 * the whole process and are consulted at the moment of use, so they can be installed or replaced
 * after a MessageCenter exists.
 */
#include "net/MessageCenter.h"

#include <cstdlib>
#include <memory>

#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/UserDefault.h"
#include "net/ReplyObserver.h"
#include "net/SocketAgent.h"
#include "proto/Glimmerhold.pb.h"

namespace {

// Both are raw pointers that belong to no single MessageCenter. Whoever installs an object must
// install null or a replacement before destroying it, because builders and callbacks use the
// pointer without any other check.
GameStateLink* s_gameState = nullptr;
FriendTrafficRoute* s_friendRoute = nullptr;

int playerUserId() {
  return s_gameState != nullptr ? s_gameState->playerUserId() : 0;
}
int roomType() {
  return s_gameState != nullptr ? s_gameState->roomType() : 0;
}

// View types that new-message notices are routed by.
constexpr int kViewChat = 12;
constexpr int kViewFriendList = 13;

}  // namespace

// The observers are registered before create is called, so the handlers are in place before this
// constructor starts a connection.
MessageCenter::MessageCenter() : m_transport(SocketAgent::getInstance()) {
  registerObservers();
  stage::UserDefault* store = stage::UserDefault::getInstance();
  const std::string ip = store->getStringForKey("ip", "");
  const std::string port = store->getStringForKey("duan", "");
  // The port is stored as text. atoi gives 0 when the text does not begin with a number, and the
  // cast keeps the low 16 bits, so "8080" arrives as 8080.
  SocketAgent::getInstance()->create(ip.c_str(), static_cast<uint16_t>(std::atoi(port.c_str())));
}

MessageCenter::MessageCenter(SessionTransport* transport) : m_transport(transport) {
  registerObservers();
}

// The registered callbacks hold this object as a plain pointer. Without the removal, a later
// friend or heartbeat reply would call into a destroyed object.
MessageCenter::~MessageCenter() {
  stage::NotificationCenter::getInstance()->removeAllObservers(this);
}

// observeReply deduces the reply type from the handler's parameter and registers under that type's
// name. Changing a handler's argument type therefore also changes which reply reaches it.
void MessageCenter::registerObservers() {
  observeReply(this, &MessageCenter::getFriendBagCallBack);
  observeReply(this, &MessageCenter::getFriendMessageStatusCallBack);
  observeReply(this, &MessageCenter::heartCallBack);
}

void MessageCenter::setGameState(GameStateLink* state) {
  s_gameState = state;
}
GameStateLink* MessageCenter::gameState() {
  return s_gameState;
}
void MessageCenter::setFriendRoute(FriendTrafficRoute* route) {
  s_friendRoute = route;
}
FriendTrafficRoute* MessageCenter::friendRoute() {
  return s_friendRoute;
}

// The type name becomes the frame's tag, by which the receiver tells what the payload is. EnCode
// copies the payload into the frame, so the local buffer can go at return, while ownership of the
// frame moves to the transport.
bool MessageCenter::SendSession(const google::protobuf::Message& message) {
  const std::string name = message.GetTypeName();
  FramePtr frame = makeFrame(name);
  stage::log("send  %s request", name.c_str());
  const size_t size = message.ByteSizeLong();
  // The 6 is the two-byte name length plus the four-byte checksum; the leading two-byte count does
  // not count itself. A 15-byte name with a 10-byte payload gives 31. Testing this before
  // serialising also keeps the later casts of size to int in range.
  const size_t count = name.size() + size + 6;
  if (count > static_cast<size_t>(SessionProtocol::kMaxCount)) {
    stage::log("frame too large, not sent: %s, count %zu", name.c_str(), count);
    return false;
  }
  // EnCode takes a size of 0 as a request to measure the payload with strlen. The spare byte holds
  // a terminator, so a message with no set fields measures as 0 instead of running into
  // uninitialised memory.
  std::unique_ptr<char[]> bytes(new char[size + 1]);
  // The partial form does not insist on required fields, so a request with one left unset is still
  // serialised.
  message.SerializePartialToArray(bytes.get(), static_cast<int>(size));
  bytes[size] = '\0';  // an empty payload reads as an empty text
  if (!frame->EnCode(bytes.get(), static_cast<int>(size))) return false;
  return m_transport != nullptr && m_transport->Send(std::move(frame));
}

int MessageCenter::UpdateSession() {
  if (m_transport != nullptr) m_transport->Recv();
  return 0;
}

// The kind is read from the reply itself and not from a remembered request, so lists of different
// kinds may be requested without waiting in between. The reply is passed by reference; a route
// that needs it after the call must copy what it keeps.
void MessageCenter::getFriendBagCallBack(const GH::GetFriendBag_res& reply) {
  if (s_friendRoute == nullptr) return;
  switch (reply.requesttype()) {
    case 0:
    case 1:
    case 2:
      s_friendRoute->friendListForFriendsScreen(reply);
      break;
    case 3:
      s_friendRoute->friendListForHome(reply);
      break;
    default:
      break;  // a list kind nobody asked for
  }
}

// The view type is read when the notice is handled, so the screen shown at that moment decides.
// With view type 13 the friend list is told, with 12 the chat; for another value the notice is
// logged and goes no further.
void MessageCenter::getFriendMessageStatusCallBack(const GH::NoticeToFriend_res& notice) {
  const int friendId = notice.targetfriendid();
  stage::log("receive my friend msg  friend id =%d", friendId);
  if (s_friendRoute == nullptr || s_gameState == nullptr) return;
  const int view = s_gameState->viewType();
  if (view == kViewFriendList) {
    s_friendRoute->friendMessageForFriendList(friendId);
  } else if (view == kViewChat) {
    s_friendRoute->friendMessageForChat(friendId);
  }
}

void MessageCenter::heartCallBack(const GH::Heartbeat_res&) {}

// Works for a request type that has set_uid. Request appears in no parameter, so it cannot be
// deduced and the caller has to name it.
template <typename Request>
void MessageCenter::sendUserId(int uid) {
  Request request;
  request.set_uid(uid);
  SendSession(request);
}

// In the one-field builders from here on, the template argument alone decides what is asked for.
// Method and message names do not always match: buyDoubleSp sends BuyHalfSp_req, buyBag sends
// ExpansionCardBag_req and bigEvent sends getEventExchangeGoods_req. Follow the message type when
// tracing a reply.
void MessageCenter::login(int uid) {
  sendUserId<GH::Connection_req>(uid);
}
void MessageCenter::getCardsBag(int uid) {
  sendUserId<GH::GetCardsBagInfo_req>(uid);
}
void MessageCenter::getTeamBag(int uid) {
  sendUserId<GH::GetTeamCard_req>(uid);
}
void MessageCenter::getSpSkill(int uid) {
  sendUserId<GH::getSpSkill_req>(uid);
}
void MessageCenter::getQuestFriend(int uid) {
  sendUserId<GH::getQuestFriend_req>(uid);
}
void MessageCenter::buyVitality(int uid) {
  sendUserId<GH::BuyVitality_req>(uid);
}
void MessageCenter::buyDoubleExp(int uid) {
  sendUserId<GH::BuyDoubleExp_req>(uid);
}
void MessageCenter::buyDoubleSp(int uid) {
  sendUserId<GH::BuyHalfSp_req>(uid);
}
void MessageCenter::sendGameStart(int uid) {
  sendUserId<GH::sendGameStart_req>(uid);
}
void MessageCenter::sendExitFight(int uid) {
  sendUserId<GH::sendExitFight_req>(uid);
}
void MessageCenter::getTeammate(int uid) {
  sendUserId<GH::getTeammate_req>(uid);
}
void MessageCenter::getCardBook(int uid) {
  sendUserId<GH::getCardBook_req>(uid);
}
void MessageCenter::getownSpSkill(int uid) {
  sendUserId<GH::getOwnSpSkill_req>(uid);
}
void MessageCenter::buyBag(int uid) {
  sendUserId<GH::ExpansionCardBag_req>(uid);
}
void MessageCenter::updatePlayerStatus(int uid) {
  sendUserId<GH::updatePlayerStatus_req>(uid);
}
void MessageCenter::updateIndex(int uid) {
  sendUserId<GH::UpdateIndex_req>(uid);
}
void MessageCenter::getMission(int uid) {
  sendUserId<GH::GetMission_req>(uid);
}
void MessageCenter::myGift(int uid) {
  sendUserId<GH::PlayerGift_req>(uid);
}
void MessageCenter::getAllGift(int uid) {
  sendUserId<GH::GetAllGift_req>(uid);
}
void MessageCenter::FreeVitality(int uid) {
  sendUserId<GH::GetFreeVitality_req>(uid);
}
void MessageCenter::getNotice(int uid) {
  sendUserId<GH::getStaticBulletin_req>(uid);
}
void MessageCenter::getEventNotice(int uid) {
  sendUserId<GH::getEventBulletin_req>(uid);
}
void MessageCenter::bigEvent(int uid) {
  sendUserId<GH::getEventExchangeGoods_req>(uid);
}
void MessageCenter::getCoinAchievement(int uid) {
  sendUserId<GH::getCoinAchievement_req>(uid);
}
void MessageCenter::getAchievementInfo(int uid) {
  sendUserId<GH::getAchieveInfo_req>(uid);
}
void MessageCenter::getRank(int uid) {
  stage::log("@debug getRank uid %d", uid);
  sendUserId<GH::getRank_req>(uid);
}
void MessageCenter::CallOnYourFrient_Init(int uid) {
  sendUserId<GH::InviteView_req>(uid);
}
void MessageCenter::getPlayerCard(int uid) {
  sendUserId<GH::getPlayerLotteryCard_req>(uid);
}

// This request has a udid field in place of uid, which is why it does not go through sendUserId.
void MessageCenter::CreatePlayer(int udid) {
  GH::CreatePlayer_req request;
  request.set_udid(udid);
  SendSession(request);
}

// ManagerHelper::update calls this after UpdateSession, so the id sent can already reflect a reply
// handled in the same tick.
void MessageCenter::sendHeartBeat(float) {
  sendUserId<GH::Heartbeat_req>(playerUserId());
}

void MessageCenter::Guide(int udid, const std::string& name, int cardId) {
  GH::Guide_req request;
  request.set_udid(udid);
  request.set_name(name);
  request.set_cardid(cardId);
  SendSession(request);
}

void MessageCenter::GuideComplete(int uid, int status) {
  GH::GuideComplete_req request;
  request.set_uid(uid);
  request.set_status(status);
  SendSession(request);
}

// The second argument is unnamed and has no effect. To ask for hero dungeons the game state must
// already report room type 2 when this is called; the same holds for the other builders that call
// roomType().
void MessageCenter::getDungeonInfo(int uid, int) {
  GH::getDungeonInfo_req request;
  request.set_uid(uid);
  request.set_roomtype(roomType());
  stage::log("  room type  %d", request.roomtype());
  SendSession(request);
}

void MessageCenter::getMissionInfo(int uid, int dungeonId) {
  GH::getMissionInfo_req request;
  request.set_uid(uid);
  request.set_dungeonid(dungeonId);
  request.set_roomtype(roomType());
  SendSession(request);
}

void MessageCenter::getMissionPreview(int uid, int messionId) {
  GH::getMessionPreview_req request;
  request.set_uid(uid);
  request.set_messionid(messionId);
  request.set_roomtype(roomType());
  SendSession(request);
}

// The log line after the send runs whatever SendSession returned, so seeing it does not show that
// the request was queued.
void MessageCenter::sendCreateOrJoinRoomRequest(int uid, int messionId, int type, int friendId) {
  GH::createRoomOrJoinRoom_req request;
  request.set_uid(uid);
  request.set_messionid(messionId);
  request.set_type(type);
  request.set_friendid(friendId);
  request.set_roomtype(roomType());
  SendSession(request);
  stage::log("%d  messionId ", messionId);
}

void MessageCenter::sendMePlayingCardInfo(int uid, int cardIndex, int monsterIndex) {
  GH::sendCard_req request;
  request.set_uid(uid);
  request.set_cardindex(cardIndex);
  request.set_monsterindex(monsterIndex);
  SendSession(request);
}

// ret is fixed at 0 here, whereas sendRevive lets its caller choose the value.
void MessageCenter::sendRoundManageOver(int uid) {
  GH::showEnd_req request;
  request.set_uid(uid);
  request.set_ret(0);
  SendSession(request);
}

// sendBet(7, 10) and sendBet(7, 50) produce identical frames, since just the 7 reaches the
// request.
void MessageCenter::sendBet(int uid, int) {
  sendUserId<GH::sendBet_req>(uid);
}

void MessageCenter::sendUseSpSkill(int uid, int skillid) {
  GH::sendUseSpSkill_req request;
  request.set_uid(uid);
  request.set_skillid(skillid);
  SendSession(request);
}

void MessageCenter::sendRevive(int uid, int ret) {
  GH::playerRecover_req request;
  request.set_uid(uid);
  request.set_ret(ret);
  SendSession(request);
}

void MessageCenter::sendBarrage(int uid, const std::string& content) {
  GH::sendBarrage_req request;
  request.set_uid(uid);
  request.set_content(content);
  SendSession(request);
}

void MessageCenter::cardLottery(int uid, int type) {
  GH::GetLotteryCard_req request;
  request.set_uid(uid);
  request.set_type(type);
  SendSession(request);
}

// All three parameters are ints, so passing the user id first, as for the other builders, compiles
// without complaint and fills the wrong fields.
void MessageCenter::sendChangeTeamCard(int curTeamCardId, int curReplaceCardId, int uid) {
  GH::GetTeamCardExchange_req request;
  request.set_uid(uid);
  request.set_curteamcardid(curTeamCardId);
  request.set_curreplacecardid(curReplaceCardId);
  stage::log("****************** *   %d,  ******  %d,", curTeamCardId, curReplaceCardId);
  SendSession(request);
}

// Each entry is appended to a repeated field, so order and duplicates survive: {4, 9, 4} sends
// three entries. An empty list still sends the request, with no indexes in it.
void MessageCenter::cardStrength(int uid, const std::vector<int>& materials, int cardId) {
  GH::CardStrength_req request;
  request.set_uid(uid);
  for (int bagIndex : materials) request.add_bagindex(bagIndex);
  request.set_cardid(cardId);
  SendSession(request);
}

// uid is set last here and first in cardStrength; the order of the setters makes no difference to
// the message.
void MessageCenter::cardEvolve(int uid, const std::vector<int>& materials, int cardId) {
  GH::CardEvolve_req request;
  for (int bagIndex : materials) request.add_bagindex(bagIndex);
  request.set_cardid(cardId);
  request.set_uid(uid);
  SendSession(request);
}

void MessageCenter::sellCard(int uid, const std::vector<int>& cards) {
  GH::SellCard_req request;
  request.set_uid(uid);
  for (int bagIndex : cards) {
    stage::log("sell card id  =%d ", bagIndex);
    request.add_bagindex(bagIndex);
  }
  SendSession(request);
}

void MessageCenter::manageSpSkill(int uid, int requestType, int skillId, int skillIndex) {
  stage::log(" sp   type %d", requestType);
  stage::log(" sp   id %d", skillId);
  stage::log(" sp   index %d", skillIndex);
  GH::manageSpSkill_req request;
  request.set_uid(uid);
  request.set_requesttype(requestType);
  request.set_skillid(skillId);
  request.set_skillindex(skillIndex);
  SendSession(request);
}

// The answer comes back through getFriendBagCallBack, which drops kinds other than 0 to 3. A new
// kind needs a case there as well.
void MessageCenter::getFriendList(int uid, int requestType) {
  GH::GetFriendBag_req request;
  request.set_uid(uid);
  request.set_requesttype(requestType);
  stage::log("*******test***********");
  SendSession(request);
}

void MessageCenter::sendManagerFriendInfo(int uid, int friendIndex, int requestType) {
  GH::SendManagedFriendInfo_req request;
  request.set_uid(uid);
  request.set_friendindex(friendIndex);
  request.set_requesttype(requestType);
  SendSession(request);
}

// Just the criterion that fits the type is taken from the arguments: searchFriend(7, 1, 30, name)
// sends level 30 and ignores the name. A type outside 0 to 2 leaves both fields unset, yet the
// request still goes out.
void MessageCenter::searchFriend(int uid, int searchType, int level, const std::string& name) {
  GH::searchFriend_req request;
  request.set_uid(uid);
  request.set_searchtype(searchType);
  switch (searchType) {
    case 0:
      request.set_level(-1);
      request.set_name("");
      break;
    case 1:
      request.set_level(level);
      request.set_name("");
      break;
    case 2:
      request.set_level(-1);
      request.set_name(name);
      break;
    default:
      break;
  }
  SendSession(request);
}

void MessageCenter::getFriendDetail(int uid, int friendId) {
  GH::FriendDetail_req request;
  request.set_uid(uid);
  request.set_friendid(friendId);
  SendSession(request);
}

void MessageCenter::getFriendOfflineMessage(int uid, int friendid) {
  GH::ReceiveMessage_req request;
  request.set_uid(uid);
  request.set_friendid(friendid);
  SendSession(request);
}

void MessageCenter::sendMessageToFriend(int uid, int friendId, const std::string& msg) {
  GH::SendMessageToFriend_req request;
  request.set_uid(uid);
  request.set_msg(msg);
  request.set_friendid(friendId);
  stage::log("myId %d, friendid = %d, msg =%s", uid, friendId, msg.c_str());
  SendSession(request);
}

void MessageCenter::sendgood(int uid, int targetPlayer, int goodType) {
  GH::SendGood_req request;
  request.set_uid(uid);
  request.set_targetplayer(targetPlayer);
  request.set_goodtype(goodType);
  SendSession(request);
}

void MessageCenter::CallOnYourFrient_Click(int uid, const std::string& shortID) {
  GH::Invite_req request;
  request.set_uid(uid);
  request.set_shortid(shortID);
  SendSession(request);
}

void MessageCenter::getAchievementRewards(int uid, int achieve_id) {
  GH::getAchieveRewards_req request;
  request.set_uid(uid);
  request.set_achieve_id(achieve_id);
  SendSession(request);
}

void MessageCenter::getCompleteGift(int uid, int missionid, int type) {
  GH::GetGift_req request;
  request.set_uid(uid);
  request.set_missionid(missionid);
  request.set_type(type);
  SendSession(request);
}

void MessageCenter::getGift(int uid, const std::string& giftId) {
  GH::GetPlayerGift_req request;
  request.set_uid(uid);
  request.set_giftid(giftId);
  SendSession(request);
}

void MessageCenter::exchangeGoods(int uid, int goodId) {
  GH::isEventExchangeSuccess_req request;
  request.set_uid(uid);
  request.set_goodid(goodId);
  SendSession(request);
}

void MessageCenter::setUserName(int uid, const std::string& content, int type) {
  GH::Rename_req request;
  request.set_uid(uid);
  request.set_content(content);
  request.set_type(type);
  SendSession(request);
}

void MessageCenter::ConvertGiftBag(int uid, const std::string& PackId) {
  GH::GiftPack_req request;
  request.set_uid(uid);
  request.set_packid(PackId);
  SendSession(request);
}

// The guid is passed on as given and not kept, so a caller that wants to repeat or match a
// recharge has to hold on to it.
void MessageCenter::buyDiamond(int uid, int recharge_id, const std::string& guid) {
  GH::Recharge_req request;
  request.set_uid(uid);
  request.set_recharge_id(recharge_id);
  request.set_guid(guid);
  SendSession(request);
}

void MessageCenter::joinFriendQuest(int uid, int friendId) {
  GH::joinFriendQuest_req request;
  request.set_uid(uid);
  request.set_friendid(friendId);
  SendSession(request);
}

// A call changes no state and starts no request, so no reply should be awaited because of it.
void MessageCenter::getFightResult(int) {}
