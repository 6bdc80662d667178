// Request builders and reply delivery, without a socket: requests go to a recording transport,
// replies are fed as bytes to the receive side of an agent that has no connection.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "net/MessageCenter.h"
#include "net/ReplyObserver.h"
#include "net/SocketAgent.h"
#include "proto/Glimmerhold.pb.h"
#include "support/FakeGameServer.h"
#include "support/RecordingTransport.h"

namespace {

using ghtest::encodeFrame;
using google::protobuf::Message;

// Exercises MessageCenter in both directions. For requests, a table calls one builder per row and
// compares what reaches the transport, parsed back, with an expectation written in protobuf text
// format. For replies, encoded frames are fed to a SocketAgent and stay queued until UpdateSession
// takes one and posts it, under its type name, through the process-wide NotificationCenter. Game
// state and friend route are static pointers on MessageCenter, so tests that set them must clear
// them again, and observers must leave the shared notification center before they are destroyed.
class FakeGameState : public GameStateLink {
 public:
  int playerUserId() const override { return uid; }
  int roomType() const override { return room; }
  int viewType() const override { return view; }
  // Deliberately unlike the 1001 passed to the builders, so a request carrying 4242 can only have
  // taken its user id from the game state.
  int uid = 4242;
  // The table rows that expect "roomType: 3" get the 3 from here, not from an argument.
  int room = 3;
  // Matches neither view type that routes friend notices (12 and 13), so a notice goes nowhere
  // until a test changes it.
  int view = -1;
};

// Scope guard for MessageCenter's static pointers. Declare it after the state it installs: locals
// are destroyed in reverse order, so the pointer is cleared while the state still exists.
class Installed {
 public:
  explicit Installed(GameStateLink* state) { MessageCenter::setGameState(state); }
  // Clears the friend route too, although the constructor does not set one, so a test may call
  // setFriendRoute after creating the guard and leave the reset to it.
  ~Installed() {
    MessageCenter::setGameState(nullptr);
    MessageCenter::setFriendRoute(nullptr);
  }
};

// Builds the expected message from its type name alone, so the table needs no C++ type per row.
// Returns null both for a name that is not among the linked-in generated types and for text that
// does not parse; the caller reports either as a bad expectation.
std::unique_ptr<Message> parseExpected(const std::string& typeName, const std::string& text) {
  const auto* type = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(typeName);
  if (type == nullptr) return nullptr;
  // GetPrototype returns a shared, immutable instance owned by the factory; New() makes a
  // separate, writable message that the unique_ptr may own.
  std::unique_ptr<Message> message(
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
  google::protobuf::TextFormat::Parser parser;
  // Without this, text that leaves out a required field would fail to parse, and a row could not
  // describe a request that is sent with such a field unset.
  parser.AllowPartialMessage(true);
  if (!parser.ParseFromString(text, message.get())) return nullptr;
  return message;
}

struct BuilderCase {
  // Only a label for failure output, which is why some rows add a remark such as "type 0" or "user
  // id last".
  const char* builder;
  std::function<void(MessageCenter&)> call;
  // Used twice: compared with the name the transport recorded, and looked up to create the message
  // that the fields are parsed into.
  const char* typeName;
  const char* fields;   // the request as text; fields not named here must be unset
  const char* logLine;  // a line the builder logs, or null
};

// Each row must produce exactly one request, of the named type, with exactly the named fields,
// plus the common "send" log line and the row's own line if it has one.
TEST(MessageCenterBuildersTest, EachBuilderSendsItsRequestWithTheFieldsItIsGiven) {
  // Rows with several arguments use different values, so swapped arguments show up. For example
  // sendChangeTeamCard(7, 9, 1001) must give curTeamCardId 7, curReplaceCardId 9 and uid 1001,
  // although the user id comes last.
  const std::vector<BuilderCase> cases = {
      {"login", [](MessageCenter& m) { m.login(1001); }, "GH.Connection_req", "uid: 1001", nullptr},
      {"getCardsBag", [](MessageCenter& m) { m.getCardsBag(1001); }, "GH.GetCardsBagInfo_req", "uid: 1001",
       nullptr},
      {"getTeamBag", [](MessageCenter& m) { m.getTeamBag(1001); }, "GH.GetTeamCard_req", "uid: 1001",
       nullptr},
      {"getSpSkill", [](MessageCenter& m) { m.getSpSkill(1001); }, "GH.getSpSkill_req", "uid: 1001", nullptr},
      {"getQuestFriend", [](MessageCenter& m) { m.getQuestFriend(1001); }, "GH.getQuestFriend_req",
       "uid: 1001", nullptr},
      {"buyVitality", [](MessageCenter& m) { m.buyVitality(1001); }, "GH.BuyVitality_req", "uid: 1001",
       nullptr},
      {"buyDoubleExp", [](MessageCenter& m) { m.buyDoubleExp(1001); }, "GH.BuyDoubleExp_req", "uid: 1001",
       nullptr},
      {"buyDoubleSp", [](MessageCenter& m) { m.buyDoubleSp(1001); }, "GH.BuyHalfSp_req", "uid: 1001",
       nullptr},
      {"sendGameStart", [](MessageCenter& m) { m.sendGameStart(1001); }, "GH.sendGameStart_req", "uid: 1001",
       nullptr},
      {"sendExitFight", [](MessageCenter& m) { m.sendExitFight(1001); }, "GH.sendExitFight_req", "uid: 1001",
       nullptr},
      {"getTeammate", [](MessageCenter& m) { m.getTeammate(1001); }, "GH.getTeammate_req", "uid: 1001",
       nullptr},
      {"getCardBook", [](MessageCenter& m) { m.getCardBook(1001); }, "GH.getCardBook_req", "uid: 1001",
       nullptr},
      {"getownSpSkill", [](MessageCenter& m) { m.getownSpSkill(1001); }, "GH.getOwnSpSkill_req", "uid: 1001",
       nullptr},
      {"buyBag", [](MessageCenter& m) { m.buyBag(1001); }, "GH.ExpansionCardBag_req", "uid: 1001", nullptr},
      {"updatePlayerStatus", [](MessageCenter& m) { m.updatePlayerStatus(1001); },
       "GH.updatePlayerStatus_req", "uid: 1001", nullptr},
      {"updateIndex", [](MessageCenter& m) { m.updateIndex(1001); }, "GH.UpdateIndex_req", "uid: 1001",
       nullptr},
      {"getMission", [](MessageCenter& m) { m.getMission(1001); }, "GH.GetMission_req", "uid: 1001", nullptr},
      {"myGift", [](MessageCenter& m) { m.myGift(1001); }, "GH.PlayerGift_req", "uid: 1001", nullptr},
      {"getAllGift", [](MessageCenter& m) { m.getAllGift(1001); }, "GH.GetAllGift_req", "uid: 1001", nullptr},
      {"FreeVitality", [](MessageCenter& m) { m.FreeVitality(1001); }, "GH.GetFreeVitality_req", "uid: 1001",
       nullptr},
      {"getNotice", [](MessageCenter& m) { m.getNotice(1001); }, "GH.getStaticBulletin_req", "uid: 1001",
       nullptr},
      {"getEventNotice", [](MessageCenter& m) { m.getEventNotice(1001); }, "GH.getEventBulletin_req",
       "uid: 1001", nullptr},
      {"bigEvent", [](MessageCenter& m) { m.bigEvent(1001); }, "GH.getEventExchangeGoods_req", "uid: 1001",
       nullptr},
      {"getCoinAchievement", [](MessageCenter& m) { m.getCoinAchievement(1001); },
       "GH.getCoinAchievement_req", "uid: 1001", nullptr},
      {"getAchievementInfo", [](MessageCenter& m) { m.getAchievementInfo(1001); }, "GH.getAchieveInfo_req",
       "uid: 1001", nullptr},
      {"getRank", [](MessageCenter& m) { m.getRank(1001); }, "GH.getRank_req", "uid: 1001", nullptr},
      {"CallOnYourFrient_Init", [](MessageCenter& m) { m.CallOnYourFrient_Init(1001); }, "GH.InviteView_req",
       "uid: 1001", nullptr},
      {"getPlayerCard", [](MessageCenter& m) { m.getPlayerCard(1001); }, "GH.getPlayerLotteryCard_req",
       "uid: 1001", nullptr},

      {"CreatePlayer", [](MessageCenter& m) { m.CreatePlayer(555); }, "GH.CreatePlayer_req", "UDID: 555",
       nullptr},
      {"sendHeartBeat", [](MessageCenter& m) { m.sendHeartBeat(2.5f); }, "GH.Heartbeat_req", "uid: 4242",
       nullptr},
      {"Guide", [](MessageCenter& m) { m.Guide(555, "Lio", 31); }, "GH.Guide_req",
       "UDID: 555 name: 'Lio' cardId: 31", nullptr},
      {"GuideComplete", [](MessageCenter& m) { m.GuideComplete(1001, 2); }, "GH.GuideComplete_req",
       "uid: 1001 status: 2", nullptr},
      {"getDungeonInfo", [](MessageCenter& m) { m.getDungeonInfo(1001, 1); }, "GH.getDungeonInfo_req",
       "uid: 1001 roomType: 3", "  room type  3"},
      {"getMissionInfo", [](MessageCenter& m) { m.getMissionInfo(1001, 12); }, "GH.getMissionInfo_req",
       "uid: 1001 dungeonId: 12 roomType: 3", nullptr},
      {"getMissionPreview", [](MessageCenter& m) { m.getMissionPreview(1001, 1205); },
       "GH.getMessionPreview_req", "uid: 1001 messionId: 1205 roomType: 3", nullptr},
      {"sendCreateOrJoinRoomRequest",
       [](MessageCenter& m) { m.sendCreateOrJoinRoomRequest(1001, 1205, 2, 88); },
       "GH.createRoomOrJoinRoom_req", "uid: 1001 messionId: 1205 type: 2 friendId: 88 roomType: 3",
       "1205  messionId "},
      {"sendMePlayingCardInfo", [](MessageCenter& m) { m.sendMePlayingCardInfo(1001, 17, -1); },
       "GH.sendCard_req", "uid: 1001 cardIndex: 17 monsterIndex: -1", nullptr},
      {"sendRoundManageOver", [](MessageCenter& m) { m.sendRoundManageOver(1001); }, "GH.showEnd_req",
       "uid: 1001 ret: 0", nullptr},
      {"sendBet", [](MessageCenter& m) { m.sendBet(1001, 30); }, "GH.sendBet_req", "uid: 1001", nullptr},
      {"sendUseSpSkill", [](MessageCenter& m) { m.sendUseSpSkill(1001, 6); }, "GH.sendUseSpSkill_req",
       "uid: 1001 skillid: 6", nullptr},
      {"sendRevive", [](MessageCenter& m) { m.sendRevive(1001, -1); }, "GH.playerRecover_req",
       "uid: 1001 ret: -1", nullptr},
      {"sendBarrage", [](MessageCenter& m) { m.sendBarrage(1001, "go!"); }, "GH.sendBarrage_req",
       "uid: 1001 content: 'go!'", nullptr},
      {"cardLottery", [](MessageCenter& m) { m.cardLottery(1001, 8); }, "GH.GetLotteryCard_req",
       "uid: 1001 type: 8", nullptr},
      {"sendChangeTeamCard (user id last)", [](MessageCenter& m) { m.sendChangeTeamCard(7, 9, 1001); },
       "GH.GetTeamCardExchange_req", "uid: 1001 curTeamCardId: 7 curReplaceCardId: 9",
       "****************** *   7,  ******  9,"},
      {"cardStrength",
       [](MessageCenter& m) {
         // The indices are out of order on purpose: repeated fields are compared as ordered lists,
         // so 5, 3, 8 must be sent as given and not sorted.
         m.cardStrength(1001, {5, 3, 8}, 2);
       },
       "GH.CardStrength_req", "uid: 1001 bagIndex: 5 bagIndex: 3 bagIndex: 8 cardId: 2", nullptr},
      {"cardEvolve",
       [](MessageCenter& m) {
         // The list fills the repeated bagIndex and the last argument goes to cardId, so 11 must
         // not turn up as a third index.
         m.cardEvolve(1001, {4, 6}, 11);
       },
       "GH.CardEvolve_req", "uid: 1001 bagIndex: 4 bagIndex: 6 cardId: 11", nullptr},
      {"sellCard",
       [](MessageCenter& m) {
         // Descending, so sorting would be noticed. The log line looked for names 20, the second
         // card.
         m.sellCard(1001, {21, 20});
       },
       "GH.SellCard_req", "uid: 1001 bagIndex: 21 bagIndex: 20", "sell card id  =20 "},
      {"sellCard with no cards", [](MessageCenter& m) { m.sellCard(1001, {}); }, "GH.SellCard_req",
       "uid: 1001", nullptr},
      {"manageSpSkill", [](MessageCenter& m) { m.manageSpSkill(1001, 1, 14, 2); }, "GH.manageSpSkill_req",
       "uid: 1001 requestType: 1 skillId: 14 skillIndex: 2", " sp   index 2"},
      {"getFriendList", [](MessageCenter& m) { m.getFriendList(1001, 3); }, "GH.GetFriendBag_req",
       "uid: 1001 requestType: 3", "*******test***********"},
      {"sendManagerFriendInfo", [](MessageCenter& m) { m.sendManagerFriendInfo(1001, 77, 4); },
       "GH.SendManagedFriendInfo_req", "uid: 1001 friendIndex: 77 requestType: 4", nullptr},
      {"searchFriend type 0", [](MessageCenter& m) { m.searchFriend(1001, 0, 25, "Kai"); },
       "GH.searchFriend_req", "uid: 1001 searchType: 0 level: -1 name: ''", nullptr},
      {"searchFriend type 1", [](MessageCenter& m) { m.searchFriend(1001, 1, 25, "Kai"); },
       "GH.searchFriend_req", "uid: 1001 searchType: 1 level: 25 name: ''", nullptr},
      {"searchFriend type 2", [](MessageCenter& m) { m.searchFriend(1001, 2, 25, "Kai"); },
       "GH.searchFriend_req", "uid: 1001 searchType: 2 level: -1 name: 'Kai'", nullptr},
      {"searchFriend type 3", [](MessageCenter& m) { m.searchFriend(1001, 3, 25, "Kai"); },
       "GH.searchFriend_req", "uid: 1001 searchType: 3", nullptr},
      {"getFriendDetail", [](MessageCenter& m) { m.getFriendDetail(1001, 77); }, "GH.FriendDetail_req",
       "uid: 1001 friendId: 77", nullptr},
      {"getFriendOfflineMessage", [](MessageCenter& m) { m.getFriendOfflineMessage(1001, 77); },
       "GH.ReceiveMessage_req", "uid: 1001 friendid: 77", nullptr},
      {"sendMessageToFriend (friend before text)",
       [](MessageCenter& m) { m.sendMessageToFriend(1001, 77, "hi"); }, "GH.SendMessageToFriend_req",
       "uid: 1001 msg: 'hi' friendId: 77", "myId 1001, friendid = 77, msg =hi"},
      {"sendgood", [](MessageCenter& m) { m.sendgood(1001, 77, -1); }, "GH.SendGood_req",
       "uid: 1001 targetPlayer: 77 goodType: -1", nullptr},
      {"CallOnYourFrient_Click", [](MessageCenter& m) { m.CallOnYourFrient_Click(1001, "AB12"); },
       "GH.Invite_req", "uid: 1001 shortID: 'AB12'", nullptr},
      {"getAchievementRewards", [](MessageCenter& m) { m.getAchievementRewards(1001, 40); },
       "GH.getAchieveRewards_req", "uid: 1001 achieve_id: 40", nullptr},
      {"getCompleteGift", [](MessageCenter& m) { m.getCompleteGift(1001, 5, 2); }, "GH.GetGift_req",
       "uid: 1001 missionid: 5 type: 2", nullptr},
      {"getGift", [](MessageCenter& m) { m.getGift(1001, "g-9"); }, "GH.GetPlayerGift_req",
       "uid: 1001 giftId: 'g-9'", nullptr},
      {"exchangeGoods", [](MessageCenter& m) { m.exchangeGoods(1001, 3); }, "GH.isEventExchangeSuccess_req",
       "uid: 1001 goodId: 3", nullptr},
      {"setUserName (text before type)", [](MessageCenter& m) { m.setUserName(1001, "Nova", 2); },
       "GH.Rename_req", "uid: 1001 type: 2 content: 'Nova'", nullptr},
      {"ConvertGiftBag", [](MessageCenter& m) { m.ConvertGiftBag(1001, "CODE"); }, "GH.GiftPack_req",
       "uid: 1001 PackId: 'CODE'", nullptr},
      {"buyDiamond", [](MessageCenter& m) { m.buyDiamond(1001, 6, "guid-1"); }, "GH.Recharge_req",
       "uid: 1001 recharge_id: 6 guid: 'guid-1'", nullptr},
      {"joinFriendQuest", [](MessageCenter& m) { m.joinFriendQuest(1001, 88); }, "GH.joinFriendQuest_req",
       "uid: 1001 friendId: 88", nullptr},
  };

  // Declared before the guard so that it outlives the pointer the guard installs.
  FakeGameState state;
  Installed installed(&state);
  ghtest::RecordingTransport transport;
  // Held by a plain pointer: the reference that comes with new is given up by the release() at the
  // end of the test.
  auto* center = new MessageCenter(&transport);

  for (const BuilderCase& c : cases) {
    SCOPED_TRACE(c.builder);
    // A new capture for every row, so a line logged by an earlier builder cannot satisfy this
    // row's checks.
    stage::LogCapture log;
    // Drops the previous row's request; otherwise the count below would grow and front() would
    // return the first row's request again.
    transport.clear();
    c.call(*center);
    // An ASSERT rather than an EXPECT because front() on an empty list is undefined.
    ASSERT_EQ(1u, transport.sent().size());
    const auto& sent = transport.sent().front();
    EXPECT_EQ(c.typeName, sent.typeName);
    std::unique_ptr<Message> expected = parseExpected(c.typeName, c.fields);
    ASSERT_NE(nullptr, expected) << "bad expectation";
    // An empty message of the same dynamic type as the expectation, so the payload can be parsed
    // without naming the class.
    std::unique_ptr<Message> actual(expected->New());
    // The partial variant accepts a payload whose required fields are missing; the comparison
    // below then decides whether they should have been there.
    ASSERT_TRUE(actual->ParsePartialFromString(sent.payload));
    // Equals also tells a field set to its default from one that is unset. That separates
    // searchFriend type 0, which must send an empty name and level -1, from type 3, which must
    // send neither field.
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*expected, *actual))
        << "sent: " << actual->ShortDebugString();
    EXPECT_TRUE(log.contains(std::string("send  ") + c.typeName + " request"));
    if (c.logLine != nullptr) {
      EXPECT_TRUE(log.contains(c.logLine));
    }
  }

  // The last row's request is still recorded, so without this the emptiness check for
  // getFightResult, which must send nothing, would fail.
  transport.clear();
  center->getFightResult(1001);
  EXPECT_TRUE(transport.sent().empty());
  center->release();
}

// Guards against caching: the state changes between calls on one MessageCenter, and each request
// must carry the value current at its own call.
TEST(MessageCenterBuildersTest, RoomTypeAndHeartbeatUserIdAreReadAtTheMomentOfTheCall) {
  stage::LogCapture log;
  FakeGameState state;
  Installed installed(&state);
  ghtest::RecordingTransport transport;
  // adopt takes over the reference that new created instead of adding one, so the object goes away
  // with this RefPtr. Being declared after the transport, it is destroyed before it.
  stage::RefPtr<MessageCenter> center = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&transport));

  state.room = 1;
  // The second argument differs from the room type each time: argument 4 with room 1 must send 1,
  // and argument 1 with room 4 must send 4, so the argument cannot be mistaken for the source.
  center->getDungeonInfo(1001, 4);
  EXPECT_EQ(1, transport.last<GH::getDungeonInfo_req>().roomtype());
  state.room = 4;
  center->getDungeonInfo(1001, 1);
  EXPECT_EQ(4, transport.last<GH::getDungeonInfo_req>().roomtype());
  state.uid = 77;
  center->sendHeartBeat(0.0f);
  EXPECT_EQ(77, transport.last<GH::Heartbeat_req>().uid());
}

// SendSession returns false in two different situations: the frame cannot be built, so the
// transport is never called, or the transport itself refuses it.
TEST(MessageCenterBuildersTest, SendSessionReportsWhatWasNotQueued) {
  stage::LogCapture log;
  ghtest::RecordingTransport transport;
  stage::RefPtr<MessageCenter> center = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&transport));

  // Too large for the 16-bit count: not built, not handed on.
  GH::SellCard_req huge;
  huge.set_uid(1);
  // 1 << 28 needs 29 bits, and a varint holds 7 bits per byte, so each value takes 5 bytes. 15000
  // of them come to at least 75000 bytes, above the 65535 that a 16-bit count can express.
  for (int i = 0; i < 15000; ++i) huge.add_bagindex(1 << 28);
  EXPECT_FALSE(center->SendSession(huge));
  EXPECT_TRUE(transport.sent().empty());
  EXPECT_TRUE(log.contains("frame too large"));

  // The transport drops it (no connection).
  GH::Connection_req login;
  login.set_uid(1);
  transport.setAccept(false);
  EXPECT_FALSE(center->SendSession(login));
  // The same message through the same objects must now succeed, which shows that a refusal leaves
  // nothing behind that blocks later sends.
  transport.setAccept(true);
  EXPECT_TRUE(center->SendSession(login));
}

// An observer that records what it was given.
struct Recorder : stage::Ref {
  // Shared by several recorders when a test needs the order of calls across them; stays null when
  // only the ret values matter.
  std::vector<std::string>* calls = nullptr;
  std::string name;
  // Runs inside the post, after this call has been recorded, so a test can remove observers or
  // pump again from within a handler.
  std::function<void(Recorder&)> during;
  std::vector<int> rets;
  // Callback for the post. getMessage() hands over a message the caller must delete, hence the
  // unique_ptr; message(), used further down, returns the one the frame keeps.
  void got(stage::Ref* object) {
    // An unchecked cast: it holds because what is posted under a reply's type name is the frame
    // itself. Do not observe a name that is posted with another kind of object.
    auto* frame = static_cast<SessionProtocol*>(object);
    std::unique_ptr<Message> message(frame->getMessage());
    // For other message types the cast gives null and rets stays unchanged, while the call itself
    // is still recorded.
    if (auto* mission = dynamic_cast<GH::GetMission_res*>(message.get())) rets.push_back(mission->ret());
    if (calls) calls->push_back(name);
    if (during) during(*this);
  }
  void observe(const std::string& typeName) {
    stage::NotificationCenter::getInstance()->addObserver(this, STAGE_SEL_NOTIFY(Recorder::got), typeName);
  }
  // Recorders live on a test's stack but the notification center lasts for the whole process; a
  // registration left behind would make a later post call a destroyed object.
  ~Recorder() override { stage::NotificationCenter::getInstance()->removeAllObservers(this); }
};

// The ret value serves as a serial number, so tests can tell which frame was delivered and in what
// order.
std::string missionFrame(int ret) {
  GH::GetMission_res reply;
  reply.set_ret(ret);
  return encodeFrame(reply);
}

class DeliveryTest : public ::testing::Test {
 protected:
  // Splits and queues the bytes before returning, on the calling thread, so receivedCount() can be
  // checked right away. No observer runs until UpdateSession is called.
  void feed(const std::string& bytes) { agent.receiveBytes(bytes.data(), bytes.size()); }
  stage::LogCapture log;
  SocketAgent agent;
  // Must stay below agent: the center keeps its address and, as the later member, is destroyed
  // first.
  stage::RefPtr<MessageCenter> center = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&agent));
};

TEST_F(DeliveryTest, TwoObserversOfOneNameBothReceiveTheFrameInRegistrationOrder) {
  std::vector<std::string> calls;
  Recorder first, second;
  // One list for both recorders, so its contents show the order between them and not just that
  // each was called.
  first.calls = second.calls = &calls;
  first.name = "first";
  second.name = "second";
  first.observe("GH.GetMission_res");
  second.observe("GH.GetMission_res");

  feed(missionFrame(3));
  center->UpdateSession();
  EXPECT_EQ((std::vector<std::string>{"first", "second"}), calls);
  EXPECT_EQ(std::vector<int>{3}, first.rets);
  EXPECT_EQ(std::vector<int>{3}, second.rets);
}

// The list of observers changes while it is being walked: the removal happens after the first
// callback has begun and before the second observer's turn.
TEST_F(DeliveryTest, AnObserverRemovedDuringThePostIsSkipped) {
  std::vector<std::string> calls;
  Recorder remover, removed;
  remover.calls = removed.calls = &calls;
  remover.name = "remover";
  removed.name = "removed";
  remover.during = [&](Recorder&) {
    stage::NotificationCenter::getInstance()->removeObserver(&removed, "GH.GetMission_res");
  };
  // The remover has to register first. In the opposite order the other recorder would already have
  // been called by the time it was removed.
  remover.observe("GH.GetMission_res");
  removed.observe("GH.GetMission_res");

  feed(missionFrame(1));
  center->UpdateSession();
  EXPECT_EQ(std::vector<std::string>{"remover"}, calls);
}

TEST_F(DeliveryTest, AtMostOneFramePerUpdateSessionInStreamOrder) {
  Recorder recorder;
  recorder.observe("GH.GetMission_res");
  // Three frames in one piece of input: the receive side has to find the boundaries itself and
  // queue three entries.
  feed(missionFrame(1) + missionFrame(2) + missionFrame(3));
  ASSERT_EQ(3u, agent.receivedCount());

  // One call more than there are frames. The counts after each call are 1, 2, 3 and 3, so the
  // fourth call meets an empty queue and must do nothing.
  for (size_t call = 1; call <= 4; ++call) {
    center->UpdateSession();
    EXPECT_EQ(std::min<size_t>(call, 3), recorder.rets.size());
  }
  EXPECT_EQ((std::vector<int>{1, 2, 3}), recorder.rets);
}

TEST_F(DeliveryTest, AHandlerThatPumpsAgainGetsNothingUntilItsPostHasEnded) {
  Recorder recorder;
  // Re-enters UpdateSession from inside a post. The inner call must return without delivering, or
  // frame 2 would reach observers before all of them had finished with frame 1.
  recorder.during = [&](Recorder&) { center->UpdateSession(); };
  recorder.observe("GH.GetMission_res");
  feed(missionFrame(1) + missionFrame(2));

  center->UpdateSession();
  EXPECT_EQ(std::vector<int>{1}, recorder.rets);
  // Frame 2 was neither delivered nor lost by the inner call; it waits for the next outer one.
  EXPECT_EQ(1u, agent.receivedCount());
  center->UpdateSession();
  EXPECT_EQ((std::vector<int>{1, 2}), recorder.rets);
}

TEST_F(DeliveryTest, AFrameWithAnEmptyTypeNameIsDroppedUnposted) {
  std::vector<std::string> calls;
  Recorder unnamed, missions;
  unnamed.calls = missions.calls = &calls;
  unnamed.name = "unnamed";
  missions.name = "missions";
  // Observes the empty name on purpose: if the frame were posted after all, this recorder would be
  // called and the check on calls would fail.
  unnamed.observe("");
  missions.observe("GH.GetMission_res");

  feed(encodeFrame("", "\x08\x01") + missionFrame(5));
  ASSERT_EQ(2u, agent.receivedCount());
  center->UpdateSession();
  EXPECT_TRUE(calls.empty());
  // The unnamed frame is accepted into the queue, and dropping it uses up a whole UpdateSession
  // call: the count goes from 2 to 1 and the mission reply has to wait for the next call.
  EXPECT_EQ(1u, agent.receivedCount());
  center->UpdateSession();
  EXPECT_EQ(std::vector<std::string>{"missions"}, calls);
}

// A typed handler of the missions reply, and what it was handed.
struct MissionHandler : stage::Ref {
  // Kept for comparing addresses only. The message belongs to the frame, so the values needed
  // later are copied into rets.
  std::vector<const GH::GetMission_res*> seen;
  std::vector<int> rets;
  std::function<void()> during;
  void missionCallBack(const GH::GetMission_res& reply) {
    seen.push_back(&reply);
    rets.push_back(reply.ret());
    if (during) during();
  }
  // No name is passed: it follows from the message type that the callback takes, so the
  // registration and the parameter cannot disagree.
  void observe() { observeReply(this, &MissionHandler::missionCallBack); }
  ~MissionHandler() override { stage::NotificationCenter::getInstance()->removeAllObservers(this); }
};

TEST_F(DeliveryTest, TypedHandlersOfOneDeliveryShareTheFramesOneParsedMessage) {
  MissionHandler first, second;
  first.observe();
  second.observe();
  // A frame-level observer in between sees the message the frame keeps.
  struct FrameLevel : stage::Ref {
    std::vector<const Message*> kept;
    // Stores the frame's own message without taking ownership; wrapping this pointer in a
    // unique_ptr would delete it twice.
    void got(stage::Ref* object) { kept.push_back(static_cast<SessionProtocol*>(object)->message()); }
  } frameLevel;
  stage::NotificationCenter::getInstance()->addObserver(&frameLevel, STAGE_SEL_NOTIFY(FrameLevel::got),
                                                        "GH.GetMission_res");
  // The typed registration and the plain one by string must use the same name, or the observers
  // would not take part in the same post.
  EXPECT_EQ("GH.GetMission_res", replyName<GH::GetMission_res>());

  feed(missionFrame(7) + missionFrame(8));
  center->UpdateSession();
  ASSERT_EQ(1u, first.seen.size());
  ASSERT_EQ(1u, second.seen.size());
  ASSERT_EQ(1u, frameLevel.kept.size());
  EXPECT_EQ(first.seen[0], second.seen[0]);  // one message, parsed once, for every observer
  // Converted to the base class so that both sides have the same pointer type and the comparison
  // is purely one of identity.
  EXPECT_EQ(static_cast<const Message*>(first.seen[0]), frameLevel.kept[0]);
  EXPECT_EQ(std::vector<int>{7}, second.rets);

  center->UpdateSession();  // the next delivery has its own message
  // Compares values, not addresses: once the first message is freed, the second may be allocated
  // in the same place.
  EXPECT_EQ((std::vector<int>{7, 8}), first.rets);
  // FrameLevel has no destructor that unregisters it, so this must happen before it goes out of
  // scope.
  stage::NotificationCenter::getInstance()->removeAllObservers(&frameLevel);
}

TEST_F(DeliveryTest, AMalformedPayloadReachesTheTypedHandlerWithWhatParsed) {
  MissionHandler handler;
  handler.observe();
  // ret = 3, then a length-delimited field that claims five bytes and has two.
  feed(encodeFrame("GH.GetMission_res", std::string("\x08\x03\x12\x05"
                                                    "ab",
                                                    6)));
  center->UpdateSession();
  // The parse fails at the second field, but ret was read before that. The handler is still called
  // and sees 3, so a handler cannot take its being called as proof of a complete message.
  EXPECT_EQ(std::vector<int>{3}, handler.rets);

  // A frame whose payload is of another type under this name would be another message: a handler
  // only ever sees the type it takes.
  MissionHandler other;
  other.observe();
  // This frame is posted under its own type name, for which the mission handler is not registered,
  // so the handler never has to deal with a foreign message.
  feed(encodeFrame("GH.Heartbeat_res", ""));
  center->UpdateSession();
  EXPECT_TRUE(other.rets.empty());
}

TEST_F(DeliveryTest, ATypedHandlerRemovedDuringThePostIsSkipped) {
  MissionHandler remover, removed;
  // Runs on both deliveries. The second time nothing is left to remove, and that must be harmless.
  remover.during = [&] { stage::NotificationCenter::getInstance()->removeAllObservers(&removed); };
  remover.observe();
  removed.observe();
  // Two frames cover two cases: in the first delivery the handler is removed while the post is
  // under way, in the second it is no longer registered.
  feed(missionFrame(1) + missionFrame(2));
  center->UpdateSession();
  center->UpdateSession();
  EXPECT_EQ((std::vector<int>{1, 2}), remover.rets);
  EXPECT_TRUE(removed.rets.empty());
}

// The friend traffic MessageCenter observes itself, routed by list kind and by view type.
class RecordingRoute : public FriendTrafficRoute {
 public:
  // Records the list kind, while the home variant records the number of entries, so each string
  // shows which method ran and that the reply's contents arrived with it.
  void friendListForFriendsScreen(const GH::GetFriendBag_res& reply) override {
    calls.push_back("friends screen " + std::to_string(reply.requesttype()));
  }
  void friendListForHome(const GH::GetFriendBag_res& reply) override {
    calls.push_back("home " + std::to_string(reply.frienddata_size()));
  }
  void friendMessageForFriendList(int friendId) override {
    calls.push_back("list " + std::to_string(friendId));
  }
  void friendMessageForChat(int friendId) override { calls.push_back("chat " + std::to_string(friendId)); }
  std::vector<std::string> calls;
};

TEST_F(DeliveryTest, FriendListsGoByListKindAndNoticesByViewType) {
  FakeGameState state;
  Installed installed(&state);
  RecordingRoute route;
  MessageCenter::setFriendRoute(&route);

  struct ListCase {
    int requestType;
    const char* expected;  // null: goes nowhere
  };
  // Kinds 0 to 2 go to the friends screen and 3 to home; 4 checks that a kind outside these is
  // ignored rather than falling through to either.
  for (const ListCase& c : std::vector<ListCase>{{0, "friends screen 0"},
                                                 {1, "friends screen 1"},
                                                 {2, "friends screen 2"},
                                                 {3, "home 2"},
                                                 {4, nullptr}}) {
    SCOPED_TRACE(c.requestType);
    route.calls.clear();
    GH::GetFriendBag_res reply;
    reply.set_requesttype(c.requestType);
    reply.set_ret(c.requestType == 3 ? -1 : 0);  // the route decides what a failure means
    reply.add_frienddata()->set_friendid(1);
    // The second entry makes the count 2, which is where "home 2" comes from. That case also
    // carries ret -1, so a failed reply must still reach the route.
    reply.add_frienddata()->set_friendid(2);
    feed(encodeFrame(reply));
    center->UpdateSession();
    // A null expectation becomes an empty list, which checks that no route method was called at
    // all.
    EXPECT_EQ(c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{}, route.calls);
  }

  struct NoticeCase {
    int viewType;
    const char* expected;
  };
  for (const NoticeCase& c :
       std::vector<NoticeCase>{{13, "list 88"}, {12, "chat 88"}, {11, nullptr}, {-1, nullptr}}) {
    SCOPED_TRACE(c.viewType);
    route.calls.clear();
    // The view type is a property of the game state and not of the notice, so it has to be in
    // place before UpdateSession delivers the frame.
    state.view = c.viewType;
    GH::NoticeToFriend_res notice;
    notice.set_targetfriendid(88);
    // Not passed on to the route, whose methods receive only the friend id 88.
    notice.set_messagecount(2);
    feed(encodeFrame(notice));
    center->UpdateSession();
    EXPECT_EQ(c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{}, route.calls);
    EXPECT_TRUE(log.contains("receive my friend msg  friend id =88"));
  }

  // The heartbeat reply is observed and changes nothing.
  route.calls.clear();
  feed(encodeFrame(GH::Heartbeat_res()));
  center->UpdateSession();
  EXPECT_TRUE(route.calls.empty());
  // Having no effect on the route does not mean the reply stays queued: it must still have been
  // taken off.
  EXPECT_EQ(0u, agent.receivedCount());
}

TEST(MessageCenterObserversTest, TheThreeObserversLiveAsLongAsTheMessageCenter) {
  // Mind the spelling: centre is the notification center, center the MessageCenter under test.
  auto* centre = stage::NotificationCenter::getInstance();
  ghtest::RecordingTransport transport;
  auto* center = new MessageCenter(&transport);
  for (const char* name : {"GH.GetFriendBag_res", "GH.NoticeToFriend_res", "GH.Heartbeat_res"})
    EXPECT_TRUE(centre->isObserving(center, name)) << name;
  // Gives up the only reference, so the destructor runs here and has to take off what the
  // constructor registered.
  center->release();
  // Counts observers of the name whoever they are, so this also relies on earlier tests in the
  // process having removed theirs.
  for (const char* name : {"GH.GetFriendBag_res", "GH.NoticeToFriend_res", "GH.Heartbeat_res"})
    EXPECT_EQ(0, centre->observerCount(name)) << name;
}

}  // namespace
