#pragma once
// The request builders and the main thread's pump for replies.
//
// One builder per request: it fills the request message and hands it to SendSession, which frames
// it and queues it for the send thread. Builders check nothing and report nothing back; a request
// made while there is no connection is dropped. UpdateSession hands at most one received frame to
// the notification centre, under its full type name, with the frame as the notification's object;
// typed observers (net/ReplyObserver.h) read the frame's one parsed message.
//
// MessageCenter itself observes three replies for the whole process: the friend list and the
// new-message notice (routed to the screens through an installed FriendTrafficRoute) and the
// heartbeat reply (ignored).
//
// Main thread only.

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "net/GameStateLink.h"
#include "net/SessionTransport.h"

namespace google {
namespace protobuf {
class Message;
}
}  // namespace google

namespace GH {
class GetFriendBag_res;
class NoticeToFriend_res;
class Heartbeat_res;
}  // namespace GH

class MessageCenter : public stage::Ref {
 public:
  // The client's: registers the three observers, reads the stored "ip" and "duan" (port) and
  // connects the process's SocketAgent, which is then the transport.
  MessageCenter();
  // Registers the three observers and uses the given transport (not owned); connects nothing.
  explicit MessageCenter(SessionTransport* transport);
  ~MessageCenter() override;

  // Installed by the layers above (not owned; null uninstalls). Without a game state the user id
  // and room type taken from it are 0; without a route the friend traffic goes nowhere.
  static void setGameState(GameStateLink* state);
  static GameStateLink* gameState();
  static void setFriendRoute(FriendTrafficRoute* route);
  static FriendTrafficRoute* friendRoute();

  // Frames the message under its full type name and hands it to the transport. False when it was
  // not queued: too large for a frame, or no connection.
  bool SendSession(const google::protobuf::Message& message);
  // Delivers at most one received frame. Returns 0.
  int UpdateSession();

  // The process-wide observers.
  void getFriendBagCallBack(const GH::GetFriendBag_res& reply);
  void getFriendMessageStatusCallBack(const GH::NoticeToFriend_res& notice);
  void heartCallBack(const GH::Heartbeat_res& reply);

  // Requests that carry only the user id.
  void login(int uid);
  void getCardsBag(int uid);
  void getTeamBag(int uid);
  void getSpSkill(int uid);
  void getQuestFriend(int uid);
  void buyVitality(int uid);
  void buyDoubleExp(int uid);
  void buyDoubleSp(int uid);
  void sendGameStart(int uid);
  void sendExitFight(int uid);
  void getTeammate(int uid);
  void getCardBook(int uid);
  void getownSpSkill(int uid);
  void buyBag(int uid);
  void updatePlayerStatus(int uid);
  void updateIndex(int uid);
  void getMission(int uid);
  void myGift(int uid);
  void getAllGift(int uid);
  void FreeVitality(int uid);
  void getNotice(int uid);
  void getEventNotice(int uid);
  void bigEvent(int uid);
  void getCoinAchievement(int uid);
  void getAchievementInfo(int uid);
  void getRank(int uid);
  void CallOnYourFrient_Init(int uid);
  void getPlayerCard(int uid);  // never called by the client

  // Requests with further fields.
  void CreatePlayer(int udid);
  void sendHeartBeat(float ignored);  // the player record's user id
  void Guide(int udid, const std::string& name, int cardId);
  void GuideComplete(int uid, int status);
  void getDungeonInfo(int uid, int ignored);  // the room type comes from the game state
  void getMissionInfo(int uid, int dungeonId);
  void getMissionPreview(int uid, int messionId);
  void sendCreateOrJoinRoomRequest(int uid, int messionId, int type, int friendId);
  void sendMePlayingCardInfo(int uid, int cardIndex, int monsterIndex);
  void sendRoundManageOver(int uid);
  void sendBet(int uid, int amount);  // the amount is not sent: the request has no field for it
  void sendUseSpSkill(int uid, int skillid);
  void sendRevive(int uid, int ret);
  void sendBarrage(int uid, const std::string& content);
  void cardLottery(int uid, int type);
  // Note the order: the two bag indexes first, the user id last.
  void sendChangeTeamCard(int curTeamCardId, int curReplaceCardId, int uid);
  // Material, sold and base cards are given by their bag indexes, in list order.
  void cardStrength(int uid, const std::vector<int>& materials, int cardId);
  void cardEvolve(int uid, const std::vector<int>& materials, int cardId);
  void sellCard(int uid, const std::vector<int>& cards);
  void manageSpSkill(int uid, int requestType, int skillId, int skillIndex);
  void getFriendList(int uid, int requestType);
  void sendManagerFriendInfo(int uid, int friendIndex, int requestType);
  // searchType 0: level -1 and no name; 1: by level; 2: by name; other types send neither.
  void searchFriend(int uid, int searchType, int level, const std::string& name);
  void getFriendDetail(int uid, int friendId);
  void getFriendOfflineMessage(int uid, int friendid);
  void sendMessageToFriend(int uid, int friendId, const std::string& msg);
  void sendgood(int uid, int targetPlayer, int goodType);
  void CallOnYourFrient_Click(int uid, const std::string& shortID);
  void getAchievementRewards(int uid, int achieve_id);
  void getCompleteGift(int uid, int missionid, int type);
  void getGift(int uid, const std::string& giftId);
  void exchangeGoods(int uid, int goodId);
  void setUserName(int uid, const std::string& content, int type);
  void ConvertGiftBag(int uid, const std::string& PackId);
  void buyDiamond(int uid, int recharge_id, const std::string& guid);
  void joinFriendQuest(int uid, int friendId);  // never called by the client

  // Sends nothing; the battle scene calls it at the end of a battle.
  void getFightResult(int uid);

 private:
  void registerObservers();
  template <typename Request>
  void sendUserId(int uid);

  SessionTransport* m_transport;
};
