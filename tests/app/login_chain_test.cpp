// The start scene end to end: the client in-process against the user-system and game-server
// stand-ins over loopback, from the SDK login to the start button, and what each kind of failure
// leads to.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/GameLogo.h"
#include "core/GameManager.h"
#include "core/Network.h"
#include "core/ScreenLinks.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Probe.h"
#include "engine/PropertyList.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "platform/KxParams.h"
#include "platform/PluginChannel.h"
#include "platform/sdk/Framework.h"
#include "proto/Glimmerhold.pb.h"
#include "support/ClientRig.h"

namespace {

using ghtest::ClientRig;
using ghtest::ClientRigOptions;
using ghtest::FakeUserSystem;
using ghtest::UserSystemAnswer;

const char* const kLogin = FakeUserSystem::kLoginPath;
const char* const kSelect = FakeUserSystem::kServerPath;
const std::vector<std::string> kWholeChain = {"GH.CreatePlayer_req", "GH.Connection_req",
                                              "GH.GetCardsBagInfo_req", "GH.GetTeamCard_req",
                                              "GH.getSpSkill_req"};

stage::UserDefault* store() {
  return stage::UserDefault::getInstance();
}

std::string netText(const char* key) {
  return stage::PropertyList::readFile("netTips.xml")[key].asString();
}

// The first frame of that type the game server received, parsed.
template <typename T>
T firstRequest(ClientRig& rig, const std::string& typeName) {
  T message;
  for (const ghtest::ReceivedFrame& frame : rig.gameServer().frames())
    if (frame.typeName == typeName) {
      message.ParsePartialFromString(frame.payload);
      break;
    }
  return message;
}

// Where the start button leads: the course's first screen, the course's home step, the home screen.
// Each registration records that it was asked for.
class Destinations {
 public:
  Destinations() {
    ScreenLinks::setSceneOpener(ScreenLinks::kHomeScene, [this] { asked.push_back("home"); });
    ScreenLinks::setSceneOpener(ScreenLinks::kCourseHomeScene, [this] { asked.push_back("courseHome"); });
    ScreenLinks::setCourseMaker([this] {
      asked.push_back("course");
      stage::Layer* course = stage::Layer::create();
      course->setName("course");
      return course;
    });
  }
  ~Destinations() {
    ScreenLinks::setSceneOpener(ScreenLinks::kHomeScene, nullptr);
    ScreenLinks::setSceneOpener(ScreenLinks::kCourseHomeScene, nullptr);
    ScreenLinks::setCourseMaker(nullptr);
  }
  std::vector<std::string> asked;
};

TEST(LoginChainTest, AnExistingPlayerGoesThroughTheWholeChainToTheStartButton) {
  ClientRigOptions options;
  options.serveGame = false;  // the test answers, one reply at a time
  ClientRig rig(options);
  Destinations destinations;
  rig.launch();

  // The SDK login, then the two user-system requests, then the game server.
  ASSERT_TRUE(rig.waitForRequest("GH.CreatePlayer_req")) << rig.tree();
  std::vector<ghtest::UserSystemRequest> http = rig.userSystem().requests();
  ASSERT_EQ(2u, http.size());
  EXPECT_EQ(kLogin, http[0].path);
  EXPECT_EQ("uid=u123", http[0].body);
  EXPECT_EQ(kSelect, http[1].path);
  EXPECT_EQ("userSystem=Glimmerholt", http[1].body);
  for (const auto& request : http) EXPECT_TRUE(request.accepted()) << request.problem;
  EXPECT_EQ(4242, store()->getIntegerForKey("udid"));
  EXPECT_EQ("g-77", store()->getStringForKey("guid"));
  EXPECT_EQ("127.0.0.1", store()->getStringForKey("ip"));
  EXPECT_EQ(std::to_string(rig.gameServer().port()), store()->getStringForKey("duan"));
  EXPECT_EQ(4242, firstRequest<GH::CreatePlayer_req>(rig, "GH.CreatePlayer_req").udid());
  EXPECT_EQ(rig.startScene(), GameManager::getInstance()->getCurrentView());

  // Each reply moves the bar and asks the next question.
  const ghtest::PlayerFixture& player = rig.options().player;
  struct Step {
    std::string reply;
    const char* shownBefore;
    const char* nextRequest;
  };
  const Step steps[] = {
      {ghtest::encodeFrame(player.createPlayerReply()), "0%", "GH.Connection_req"},
      {ghtest::encodeFrame(player.connectionReply()), "20%", "GH.GetCardsBagInfo_req"},
      {ghtest::encodeFrame(player.bagReply()), "40%", "GH.GetTeamCard_req"},
      {ghtest::encodeFrame(player.teamReply()), "60%", "GH.getSpSkill_req"},
      {ghtest::encodeFrame(player.spReply()), "80%", nullptr},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(s.shownBefore, rig.textOf(GameLogo::kProgressLabelName));
    EXPECT_EQ(std::stof(s.shownBefore), stage::inspect::percentageOf(rig.find(GameLogo::kProgressBarName)));
    EXPECT_FALSE(rig.isReachable(GameLogo::kStartButtonName)) << s.shownBefore;
    rig.gameServer().send(s.reply);
    if (s.nextRequest != nullptr) {
      ASSERT_TRUE(rig.waitForRequest(s.nextRequest)) << s.nextRequest;
    } else {
      ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
    }
  }
  EXPECT_EQ("100%", rig.textOf(GameLogo::kProgressLabelName));
  EXPECT_EQ(100, stage::inspect::percentageOf(rig.find(GameLogo::kProgressBarName)));
  EXPECT_EQ(kWholeChain, rig.requestNames());
  EXPECT_EQ(1001, firstRequest<GH::Connection_req>(rig, "GH.Connection_req").uid());
  EXPECT_EQ(1001, firstRequest<GH::GetCardsBagInfo_req>(rig, "GH.GetCardsBagInfo_req").uid());

  // The game state as the replies described it.
  GameManager* gm = GameManager::getInstance();
  EXPECT_EQ(1, gm->m_playerExisted);
  EXPECT_EQ(1, gm->m_courseFlag);
  EXPECT_EQ(4242, gm->m_deviceUserId);
  EXPECT_EQ("Ann", gm->m_playerInfo.name);
  EXPECT_EQ(5400, gm->m_playerInfo.goldNum);
  EXPECT_EQ("head_card_500.png", gm->m_playerInfo.headIcon);  // image_head of template 26
  EXPECT_EQ(0, gm->m_loginAwardPending);
  EXPECT_EQ("rk7731p", store()->getStringForKey("id"));
  EXPECT_EQ("1001", KxParams::getInstance()->getString("playerId"));
  EXPECT_EQ("Sable Court", KxParams::getInstance()->getString("serverName"));
  EXPECT_EQ(1u, sdk::CallLog::instance().count("user", "callFunction"));  // submitLoginGameRole
  EXPECT_EQ(1u, sdk::CallLog::instance().count("gameAnalytics", "setAccount"));

  ASSERT_EQ(player.bag.size(), gm->m_bagCardList.size());
  EXPECT_EQ(player.bag.size(), gm->m_bagCardTable.size());
  EXPECT_EQ(player.bag.size(), gm->m_bagCellTable.size());
  EXPECT_EQ(2, gm->m_playerInfo.materialCardNum);  // templates 10000 (evolution material) and 9001
  ASSERT_EQ(1u, gm->evolutionMaterials(0)->size());
  EXPECT_EQ(gm->m_bagCardTable.get(5), gm->evolutionMaterials(0)->at(0));
  std::vector<int> team;
  for (size_t i = 0; i < gm->m_teamList.size(); ++i) {
    GameCard* card = gm->m_teamList.at(i);
    team.push_back(card->getCardBagCell()->bagIndex);
    EXPECT_EQ(static_cast<int>(i), card->getTeamPosition());
    EXPECT_EQ(static_cast<int>(i), card->getCardBagCell()->teamPosition);
    stage::Sprite* badge = card->getTeamBadge();
    ASSERT_NE(nullptr, badge);
    EXPECT_EQ(card->getPicture(), badge->getParent());  // on the picture, not the frame
    EXPECT_EQ(stage::Point(120, 180), badge->getPosition());
    EXPECT_EQ(11, badge->getZOrder());
  }
  EXPECT_EQ(player.team, team);
  std::vector<int> slots;
  for (SpSkill* skill : gm->m_ownSpSlots) slots.push_back(skill->id);
  EXPECT_EQ(player.spSlots, slots);

  ASSERT_TRUE(rig.tap(GameLogo::kStartButtonName));
  EXPECT_EQ(std::vector<std::string>{"home"}, destinations.asked);
}

// The signature and the main card come from every Connection_res: absent, they are the empty text
// and 0 (the head image stays, as no template 0 exists).
TEST(LoginChainTest, AConnectionReplyWithoutSignatureOrMainCardClearsThem) {
  ClientRig rig;
  ghtest::PlayerFixture player = rig.options().player;
  GH::Connection_res bare = player.connectionReply();
  bare.clear_signature();
  bare.clear_maincardid();
  rig.gameServer().reply("GH.Connection_req", bare);
  playInfo& record = GameManager::getInstance()->m_playerInfo;
  record.signature = "from before";
  record.mainCardId = 101;
  record.headIcon = "head_before.png";
  rig.launch();
  ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
  EXPECT_EQ("", record.signature);
  EXPECT_EQ(0, record.mainCardId);
  EXPECT_EQ("head_before.png", record.headIcon);
}

// Which requests a player's start needs and where the start button leads.
TEST(LoginChainTest, TheStartButtonLeadsWhereThePlayerStands) {
  struct Case {
    const char* what;
    int createPlayerRet;
    int courseFlag;
    size_t requests;  // of the whole chain, in order
    const char* destination;
    int playerExisted;
  };
  const Case cases[] = {
      {"a new player (any ret but 1)", 2, 1, 1, "course", 0},
      {"an unfinished course", 1, 0, 2, "courseHome", 1},
      {"an existing player", 1, 1, 5, "home", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClientRigOptions options;
    options.player.createPlayerRet = c.createPlayerRet;
    options.player.courseFlag = c.courseFlag;
    ClientRig rig(options);
    Destinations destinations;
    rig.launch();
    ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
    EXPECT_EQ("100%", rig.textOf(GameLogo::kProgressLabelName));
    rig.step(120);  // nothing more is asked
    EXPECT_EQ(std::vector<std::string>(kWholeChain.begin(), kWholeChain.begin() + c.requests),
              rig.requestNames());
    EXPECT_EQ(c.playerExisted, GameManager::getInstance()->m_playerExisted);

    GameLogo* logo = rig.startScene();
    ASSERT_TRUE(rig.tap(GameLogo::kStartButtonName));
    EXPECT_EQ(std::vector<std::string>{c.destination}, destinations.asked);
    if (c.destination == std::string("course")) {
      // The course comes into the start scene's own scene; the start layer hides and stays.
      EXPECT_FALSE(logo->isVisible());
      EXPECT_EQ(logo->getParent(), rig.find("course")->getParent());
    }
  }
}

// The SDK user id goes into the form body percent-encoded and is signed as it is: the user system
// decodes and verifies it.
TEST(LoginChainTest, AnSdkUserIdWithReservedCharactersIsSentEncodedAndSignedRaw) {
  ClientRigOptions options;
  options.sdkUserId = "Ann & Bo=1%";
  ClientRig rig(options);
  rig.launch();
  ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
  std::vector<ghtest::UserSystemRequest> http = rig.userSystem().requests();
  ASSERT_EQ(2u, http.size());
  EXPECT_TRUE(http[0].accepted()) << http[0].problem;
  EXPECT_EQ("uid=Ann%20%26%20Bo%3D1%25", http[0].body);
  EXPECT_EQ("Ann & Bo=1%", http[0].form["uid"]);
}

// An account switch to another SDK user builds a new start scene, which logs that user in.
TEST(LoginChainTest, AnAccountSwitchToAnotherUserStartsTheChainAgain) {
  ClientRig rig;
  rig.launch();
  ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
  const uint64_t firstScene = rig.sceneSwitches();

  sdk::Profile profile = sdk::Framework::instance().profile();
  profile.userId = "u456";
  sdk::Framework::instance().setProfile(profile);
  PluginChannel::getInstance()->switchAccount();
  ASSERT_TRUE(rig.waitForNewScene(GameLogo::kLayerName, firstScene)) << rig.tree();
  ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();

  std::vector<ghtest::UserSystemRequest> http = rig.userSystem().requests();
  ASSERT_EQ(4u, http.size());
  EXPECT_EQ("uid=u456", http[2].body);
  std::vector<std::string> twice = kWholeChain;
  twice.insert(twice.end(), kWholeChain.begin(), kWholeChain.end());
  EXPECT_EQ(twice, rig.requestNames());
  EXPECT_EQ(1u, rig.gameServer().connectionCount());  // the connection stays
}

TEST(LoginChainTest, AReplyWithAForeignTokenChangesNothingAndTheSceneWaits) {
  ClientRig rig;
  UserSystemAnswer forged;
  forged.forgeToken = true;  // only the last of the 32 digits differs
  rig.userSystem().script(kLogin, forged);
  stage::LogCapture log;
  rig.launch();

  ASSERT_TRUE(rig.waitForHttpRequest(kLogin));
  ASSERT_TRUE(rig.waitUntil([&] { return log.contains("==========Token is error!!!=========="); }));
  rig.step(600);
  EXPECT_EQ(std::vector<std::string>{kLogin}, rig.httpPaths());
  EXPECT_EQ(-1, store()->getIntegerForKey("udid", -1));
  EXPECT_EQ("u123", store()->getStringForKey("guid"));  // the SDK user id, stored before the request
  EXPECT_EQ(0u, rig.gameServer().connectionCount());
  EXPECT_EQ(nullptr, rig.find("again")) << rig.tree();
  EXPECT_EQ(0, rig.startScene()->getAcceptedLogins());
}

// A reply that cannot be used is a failed request: the retry menu, nothing stored; the retry sends
// the same request, and a good answer goes on to the start button.
TEST(LoginChainTest, AnUnusableReplyOffersTheRetryAndTheRetryGoesOn) {
  struct Case {
    const char* what;
    const char* path;
    std::function<std::string(FakeUserSystem&)> body;
  };
  auto login = [](Json::Value osuserid) {
    return [osuserid](FakeUserSystem& server) {
      Json::Value members(Json::objectValue);
      members["guid"] = "g-77";
      members["osuserid"] = osuserid;
      return server.signedReply(members);  // a good token: only the member's kind is wrong
    };
  };
  auto address = [](Json::Value ip, Json::Value port) {
    return [ip, port](FakeUserSystem&) {
      Json::Value reply(Json::objectValue);
      reply["ip"] = ip;
      reply["port"] = port;
      return Json::FastWriter().write(reply);
    };
  };
  const Case cases[] = {
      {"a login reply that is no JSON", kLogin,
       [](FakeUserSystem&) { return std::string("<html>busy</html>"); }},
      {"a login reply that is a JSON array", kLogin, [](FakeUserSystem&) { return std::string("[1, 2]"); }},
      {"osuserid as text", kLogin, login("4242")},
      {"osuserid beyond 32 bits", kLogin, login(Json::Int64(4294967296LL))},
      {"an address reply that is no JSON", kSelect, [](FakeUserSystem&) { return std::string("{\"ip\":"); }},
      {"ip not a dotted IPv4 address", kSelect, address("localhost", 9000)},
      {"ip with three parts", kSelect, address("127.0.0.1.5", 9000)},
      {"ip with a NUL byte and more after the address", kSelect,
       address(Json::Value(std::string("127.0.0.1\0junk", 14)), 9000)},
      {"port 0", kSelect, address("127.0.0.1", 0)},
      {"port beyond 65535", kSelect, address("127.0.0.1", 70000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClientRig rig;
    UserSystemAnswer answer;
    answer.body = c.body(rig.userSystem());
    rig.userSystem().script(c.path, answer);
    rig.launch();

    ASSERT_TRUE(rig.waitForNode("again")) << rig.tree();
    EXPECT_TRUE(rig.isReachable("exit"));
    EXPECT_NE(std::string::npos, rig.tree().find("text=\"" + netText("fail") + "\"")) << rig.tree();
    if (c.path == std::string(kLogin)) {
      EXPECT_EQ(-1, store()->getIntegerForKey("udid", -1));
      EXPECT_EQ("u123", store()->getStringForKey("guid"));
    }
    EXPECT_EQ("", store()->getStringForKey("ip"));
    EXPECT_EQ("", store()->getStringForKey("duan"));
    EXPECT_EQ(0u, rig.gameServer().connectionCount());

    ASSERT_TRUE(rig.tap("again"));
    ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
    std::vector<ghtest::UserSystemRequest> sent;
    for (const auto& request : rig.userSystem().requests())
      if (request.path == c.path) sent.push_back(request);
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(sent[0].body, sent[1].body);
    EXPECT_EQ(sent[0].header("QTK"), sent[1].header("QTK"));
    EXPECT_EQ(kWholeChain, rig.requestNames());
  }
}

TEST(LoginChainTest, NoAnswerWithinTheTimeOutOffersTheRetry) {
  ClientRigOptions options;
  options.httpTimeoutSeconds = 0.3;
  ClientRig rig(options);
  UserSystemAnswer held;
  held.delay = UserSystemAnswer::kHold;
  rig.userSystem().script(kLogin, held);
  rig.launch();

  ASSERT_TRUE(rig.waitForNode("again")) << rig.tree();
  EXPECT_NE(std::string::npos, rig.tree().find("text=\"" + netText("fail") + "\"")) << rig.tree();
  EXPECT_EQ(-1, store()->getIntegerForKey("udid", -1));
  rig.userSystem().releaseHeld();

  // The retry and the rest of the chain are answered, so they get the normal time-out: on a loaded
  // machine a loopback answer can take longer than the 0.3 s that made the first request fail.
  Network::setTimeoutSeconds(Network::kDefaultTimeoutSeconds);
  ASSERT_TRUE(rig.tap("again"));
  ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
  EXPECT_EQ(4242, store()->getIntegerForKey("udid"));
}

TEST(LoginChainTest, ALoginReplyAfterTheStartSceneHasGoneCallsNothing) {
  ClientRig rig;
  UserSystemAnswer held;
  held.delay = UserSystemAnswer::kHold;
  rig.userSystem().script(kLogin, held);
  rig.launch();
  ASSERT_TRUE(rig.waitForHttpRequest(kLogin));

  stage::Director::getInstance()->replaceScene(stage::Scene::create());
  rig.step(2);  // the start scene has left the stage and is gone
  ASSERT_EQ(nullptr, rig.startScene());
  rig.userSystem().releaseHeld();
  ASSERT_TRUE(rig.waitUntil([] { return stage::HttpClient::getInstance()->pendingCount() == 0; }));
  rig.step(60);

  EXPECT_EQ(-1, store()->getIntegerForKey("udid", -1));
  EXPECT_EQ(std::vector<std::string>{kLogin}, rig.httpPaths());
}

TEST(LoginChainTest, AnErrorOfTheUserSystemIsADialogWhoseOnlyButtonQuits) {
  ClientRig rig;
  rig.userSystem().setServerError("The realm is closed");
  rig.launch();

  ASSERT_TRUE(rig.waitForNode("exit")) << rig.tree();
  EXPECT_NE(std::string::npos, rig.tree().find("text=\"The realm is closed\"")) << rig.tree();
  EXPECT_EQ(nullptr, rig.find("again"));
  EXPECT_EQ(0u, rig.gameServer().connectionCount());
  ASSERT_TRUE(rig.tap("exit"));
  EXPECT_TRUE(stage::Director::getInstance()->isEnded());
}

// The server drops the connection after the login; the tick restarts the chain at a new start scene,
// which logs in again, reconnects and refills the bag, the team and the SP slots. Ids the tables or
// the bag lack and repeated bag indexes are skipped both times, so that every card is there once.
TEST(LoginChainTest, ADroppedConnectionRestartsTheChainAndEveryCardIsThereOnce) {
  ClientRigOptions options;
  ghtest::PlayerFixture& player = options.player;
  player.bag.push_back({77777, 7});  // a template the tables lack
  player.bag.push_back({102, 2});    // bag index 2 again
  player.team = {1, 99, 3, 1, 2};    // 99 is not in the bag; 1 twice
  player.spSlots = {1, 999, -1, 3};  // 999 is no SP skill
  ClientRig rig(options);
  rig.launch();
  ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();

  GameManager* gm = GameManager::getInstance();
  stage::RefVector<GameCard> firstCards;
  for (GameCard* card : gm->m_bagCardList) firstCards.pushBack(card);
  const uint64_t firstScene = rig.sceneSwitches();

  rig.gameServer().close();
  ASSERT_TRUE(rig.waitForNewScene(GameLogo::kLayerName, firstScene)) << rig.tree();
  ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
  EXPECT_EQ(2u, rig.gameServer().connectionCount());
  EXPECT_EQ(kWholeChain, rig.requestNames(1));
  EXPECT_EQ((std::vector<std::string>{kLogin, kSelect, kLogin, kSelect}), rig.httpPaths());
  EXPECT_EQ(rig.startScene(), gm->getCurrentView());

  const std::vector<int> bagIndexes = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(bagIndexes.size(), gm->m_bagCardList.size());
  EXPECT_EQ(bagIndexes, gm->m_bagCardTable.keys());
  EXPECT_EQ(bagIndexes, gm->m_bagCellTable.keys());
  std::set<GameCard*> distinct;
  for (GameCard* card : gm->m_bagCardList) {
    distinct.insert(card);
    EXPECT_EQ(card, gm->m_bagCardTable.get(card->getCardBagCell()->bagIndex));
    EXPECT_EQ(card->getCardBagCell(), gm->m_bagCellTable.get(card->getCardBagCell()->bagIndex));
    EXPECT_FALSE(firstCards.contains(card));
  }
  EXPECT_EQ(bagIndexes.size(), distinct.size());
  EXPECT_EQ(101, gm->m_bagCardTable.get(2)->getCardProperty()->id);  // the first of the two
  EXPECT_EQ(2, gm->m_playerInfo.materialCardNum);
  ASSERT_EQ(1u, gm->evolutionMaterials(0)->size());
  EXPECT_EQ(gm->m_bagCardTable.get(5), gm->evolutionMaterials(0)->at(0));

  std::vector<int> team;
  for (GameCard* card : gm->m_teamList) {
    team.push_back(card->getCardBagCell()->bagIndex);
    EXPECT_EQ(static_cast<long>(team.size()) - 1, card->getTeamPosition());
  }
  EXPECT_EQ((std::vector<int>{1, 3, 2}), team);
  std::vector<int> slots;
  for (SpSkill* skill : gm->m_ownSpSlots) slots.push_back(skill->id);
  EXPECT_EQ((std::vector<int>{1, -1, 3}), slots);

  // The first login's cards have left every list.
  for (GameCard* old : firstCards) {
    EXPECT_EQ(-1, old->getCardBagCell()->bagIndex);
    EXPECT_FALSE(gm->m_teamList.contains(old));
    EXPECT_FALSE(gm->evolutionMaterials(0)->contains(old));
  }
}

}  // namespace
