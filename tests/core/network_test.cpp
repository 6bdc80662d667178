// Network against the user system's stand-in over loopback: what is sent, byte for byte, and what
// each kind of answer leads to (success, a status, no answer and the retry, a reply nobody waits for).

#include <gtest/gtest.h>
#include <json/reader.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/Network.h"
#include "core/NetworkString.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/MenuItem.h"
#include "engine/Probe.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "platform/JavaHost.h"
#include "platform/KxDevice.h"
#include "platform/KxJniHelper.h"
#include "platform/KxUser.h"
#include "platform/KxUtils.h"
#include "support/FakeUserSystem.h"
#include "support/temp_dir.h"

namespace {

using ghtest::FakeUserSystem;
using ghtest::UserSystemAnswer;
using ghtest::UserSystemRequest;

const char* const kUuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
const char* const kLogin = FakeUserSystem::kLoginPath;
const char* const kSelect = FakeUserSystem::kServerPath;

// What a caller was told, kept outside it so that it can be read after the caller is gone.
struct Seen {
  std::vector<std::string> bodies;
  int deaths = 0;
};

// The start scene's part: a layer that makes Network layers and receives their replies. By default
// it detaches from them when it leaves the stage, as a caller must.
class Caller : public stage::Layer, public NetworkString {
 public:
  explicit Caller(Seen* seen, bool detachOnExit = true) : seen_(seen), detachOnExit_(detachOnExit) {}
  ~Caller() override { ++seen_->deaths; }
  void getHttpString(const std::string& body) override { seen_->bodies.push_back(body); }
  void onExit() override {
    if (detachOnExit_) Network::detachCaller(this);
    stage::Layer::onExit();
  }

 private:
  Seen* seen_;
  bool detachOnExit_;
};

class NetworkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    stage::UserDefault::getInstance()->setFilePath(store_.file("UserDefault.json"));
    // The device facts come from the Java side once per process.
    JavaHost::registerStringMethod(KxJniHelper::kClassName, "getAppVersionName", [] { return "1.0.3"; });
    JavaHost::registerStringMethod(KxJniHelper::kClassName, "getCurrentAndroidVersion",
                                   [] { return "4.4.2"; });
    JavaHost::registerStringMethod(KxJniHelper::kClassName, "getUuid", [] { return kUuid; });
    KxDevice::getInstance();
    KxUser::getInstance();
  }

  void SetUp() override {
    director()->reset();
    stage::FileUtils::getInstance()->setResourceRoot(GH_RESOURCES_DIR);
    KxUser::getInstance()->setUUID(kUuid);
    KxDevice::getInstance()->setChannel("Test-Channel");
    FakeUserSystem::Options options;
    options.secretFirst = "k1";
    options.secretSecond = "k2";
    server_ = std::make_unique<FakeUserSystem>(options);
    ASSERT_TRUE(server_->start());
    KxUtils::setUserSystemSettings(server_->clientSettings());
    Network::setTimeoutSeconds(Network::kDefaultTimeoutSeconds);

    scene_ = stage::Scene::create();
    director()->runWithScene(scene_);
    caller_ = new Caller(&seen_);
    scene_->addChild(caller_);
    caller_->release();
    director()->step(0);
  }

  void TearDown() override {
    kept_.clear();
    stage::HttpClient::destroyInstance();
    server_->stop();
    director()->reset();
    KxUtils::setUserSystemSettings(UserSystemSettings());
    Network::setTimeoutSeconds(Network::kDefaultTimeoutSeconds);
  }

  static stage::Director* director() { return stage::Director::getInstance(); }

  // A Network layer on the caller, as the start scene adds it. The test keeps it, so that it can be
  // read after it has removed itself.
  Network* addNetwork() {
    Network* network = Network::create();
    caller_->addChild(network, 10);
    kept_.emplace_back(network);
    return network;
  }

  // Steps frames until the condition holds (with a generous deadline on the wall clock).
  static bool frameUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      director()->step(stage::Director::kFrameSeconds);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  bool hasNetworkChild() const {
    for (stage::Node* child : caller_->getChildren())
      if (dynamic_cast<Network*>(child) != nullptr) return true;
    return false;
  }

  static std::string dump(stage::Node* node) { return stage::inspect::dumpTree(node); }

  static testsupport::TempDir store_;
  std::unique_ptr<FakeUserSystem> server_;
  Seen seen_;
  stage::Scene* scene_ = nullptr;
  Caller* caller_ = nullptr;
  std::vector<stage::RefPtr<Network>> kept_;
};

testsupport::TempDir NetworkTest::store_;

TEST_F(NetworkTest, BothRequestsAreSentSignedAndTheirRepliesReachTheCallerOnce) {
  stage::LogCapture log;
  server_->setIdentity("g-77", 4242);

  // The login request of the worked example: uid "u123", secret parts "k1" and "k2".
  Network* login = addNetwork();
  login->httpRequest(caller_, kLogin, {{"uid", "u123"}});
  // The loading hint is up while the request runs.
  EXPECT_NE(dump(login).find("text=\"Connecting to Glimmerhold...\""), std::string::npos) << dump(login);
  const std::vector<std::string> loginHeaders = {"QBUV:1.0.3",
                                                 "QSHV:4.4.2",
                                                 "QGAME:card",
                                                 "QCHL:Test-Channel",
                                                 "QTK:75b4dc2cf9b38234ceaf7b861b733de7",
                                                 std::string("QUUID:") + kUuid};
  EXPECT_EQ(login->getHeaderLines(), loginHeaders);
  EXPECT_EQ(login->getBody(), "uid=u123");

  ASSERT_TRUE(frameUntil([&] { return seen_.bodies.size() == 1; }));
  EXPECT_FALSE(hasNetworkChild()) << "the layer removes itself after a success";

  // The server address, with the one-argument form.
  Network* select = addNetwork();
  select->httpRequest(caller_, kSelect);
  EXPECT_EQ(select->getBody(), "userSystem=Glimmerholt");
  ASSERT_TRUE(frameUntil([&] { return seen_.bodies.size() == 2; }));
  EXPECT_FALSE(hasNetworkChild());
  const std::vector<std::string>& selectHeaders = select->getHeaderLines();
  director()->advance(1);
  EXPECT_EQ(seen_.bodies.size(), 2u) << "each reply reaches the caller once";

  // The stand-in checked both signatures on its own and saw the same bytes.
  std::vector<UserSystemRequest> requests = server_->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].accepted()) << requests[0].problem;
  EXPECT_EQ(requests[0].body, "uid=u123");
  EXPECT_EQ(requests[0].signText, std::string("game=card&path=/user/any/login/&uid=u123&uuid=") + kUuid);
  for (const std::string& line : loginHeaders) {
    size_t colon = line.find(':');
    EXPECT_EQ(requests[0].header(line.substr(0, colon)), line.substr(colon + 1));
  }
  EXPECT_TRUE(requests[1].accepted()) << requests[1].problem;
  EXPECT_EQ(requests[1].body, "userSystem=Glimmerholt");
  EXPECT_EQ(requests[1].signText,
            std::string("game=card&path=/select/server/&userSystem=Glimmerholt&uuid=") + kUuid);
  ASSERT_EQ(selectHeaders.size(), 6u);
  EXPECT_EQ(selectHeaders[4], "QTK:" + requests[1].header("QTK"));

  // The login reply is signed the way the client checks it (the worked example's token).
  Json::Value reply;
  ASSERT_TRUE(Json::Reader().parse(seen_.bodies[0], reply));
  EXPECT_EQ(reply["guid"].asString(), "g-77");
  EXPECT_EQ(reply["osuserid"].asInt(), 4242);
  EXPECT_EQ(reply["token"].asString(), "29a8e246e7b7bfe59ce386b1013520bb");
  ASSERT_TRUE(Json::Reader().parse(seen_.bodies[1], reply));
  EXPECT_EQ(reply["ip"].asString(), "127.0.0.1");

  for (const std::string& line : log.lines()) {
    EXPECT_EQ(line.find("cardk2"), std::string::npos) << line;
    EXPECT_EQ(line.find("game=card"), std::string::npos) << line;
  }
}

TEST_F(NetworkTest, BodyIsFormEncodedSignedOverRawValuesAndHeaderValuesStayOneLine) {
  KxDevice::getInstance()->setChannel("chan\r\nX-Injected: 1");
  Network* network = addNetwork();
  network->httpRequest(caller_, kLogin, {{"uid", "a&b=c d"}, {"note", "50%+"}});
  EXPECT_EQ(network->getBody(), "note=50%25%2B&uid=a%26b%3Dc%20d");
  EXPECT_EQ(network->getHeaderLines()[3], "QCHL:chanX-Injected: 1");
  ASSERT_TRUE(frameUntil([&] { return seen_.bodies.size() == 1; }));

  std::vector<UserSystemRequest> requests = server_->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].accepted()) << requests[0].problem;
  EXPECT_EQ(requests[0].form.at("uid"), "a&b=c d");
  EXPECT_EQ(requests[0].form.at("note"), "50%+");
  EXPECT_EQ(requests[0].form.size(), 2u);
  EXPECT_EQ(requests[0].header("QCHL"), "chanX-Injected: 1");
  EXPECT_EQ(requests[0].headerCount("X-Injected"), 0u);
}

TEST_F(NetworkTest, StatusOtherThan200ShowsTheCodeForFourSecondsAndCallsNothing) {
  stage::LogCapture log;
  UserSystemAnswer answer;
  answer.status = 500;
  answer.body = "{}";
  server_->script(kLogin, answer);

  Network* network = addNetwork();
  network->httpRequest(caller_, kLogin, {{"uid", "u123"}});
  const std::string hint = "text=\"The server answered with error 500\"";
  ASSERT_TRUE(frameUntil([&] { return dump(network).find(hint) != std::string::npos; })) << dump(network);
  EXPECT_TRUE(log.contains("response status code: 500"));
  EXPECT_EQ(network->getChildByTag(Network::kMenuTag), nullptr) << "no retry after a status";

  director()->advance(3.5);
  EXPECT_TRUE(hasNetworkChild());
  director()->advance(0.6);
  EXPECT_FALSE(hasNetworkChild()) << "the layer goes 4 s after the hint";
  EXPECT_TRUE(seen_.bodies.empty());
}

TEST_F(NetworkTest, NoAnswerInTimeOffersRetryAndAgainSendsTheSameRequest) {
  stage::LogCapture log;
  Network::setTimeoutSeconds(0.3);
  UserSystemAnswer hold;
  hold.delay = UserSystemAnswer::kHold;
  server_->script(kLogin, hold);

  Network* network = addNetwork();
  network->httpRequest(caller_, kLogin, {{"uid", "u123"}});
  const std::vector<std::string> headers = network->getHeaderLines();
  ASSERT_TRUE(frameUntil([&] { return network->getChildByTag(Network::kMenuTag) != nullptr; }));
  EXPECT_TRUE(log.contains("get HttpData failed"));
  EXPECT_NE(dump(network).find("text=\"The connection failed. Try again?\""), std::string::npos)
      << dump(network);
  EXPECT_TRUE(seen_.bodies.empty());

  // The retry is answered, so it gets the normal time-out: a loopback answer can take longer than
  // the 0.3 s that made the first request fail on a loaded machine.
  Network::setTimeoutSeconds(Network::kDefaultTimeoutSeconds);
  auto* again = dynamic_cast<stage::MenuItem*>(stage::inspect::findByName(network, "again"));
  ASSERT_NE(again, nullptr);
  again->activate();
  // The old hint and the menu are gone; the new loading hint is up.
  EXPECT_EQ(network->getChildByTag(Network::kMenuTag), nullptr);
  EXPECT_NE(dump(network).find("text=\"Connecting to Glimmerhold...\""), std::string::npos) << dump(network);
  EXPECT_EQ(dump(network).find("Try again?"), std::string::npos) << dump(network);

  ASSERT_TRUE(frameUntil([&] { return seen_.bodies.size() == 1; }));
  EXPECT_FALSE(hasNetworkChild());
  EXPECT_EQ(network->getHeaderLines(), headers);

  std::vector<UserSystemRequest> requests = server_->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].path, requests[0].path);
  EXPECT_EQ(requests[1].body, requests[0].body);
  for (const char* name : {"QBUV", "QSHV", "QGAME", "QCHL", "QTK", "QUUID"})
    EXPECT_EQ(requests[1].header(name), requests[0].header(name)) << name;
  EXPECT_TRUE(requests[1].accepted()) << requests[1].problem;
}

TEST_F(NetworkTest, NoConnectionOffersRetryAndExitEndsTheMainLoop) {
  stage::LogCapture log;
  server_->stop();  // nothing listens on the port any more
  Network* network = addNetwork();
  network->httpRequest(caller_, kLogin, {{"uid", "u123"}});
  ASSERT_TRUE(frameUntil([&] { return network->getChildByTag(Network::kMenuTag) != nullptr; }));

  auto* exit = dynamic_cast<stage::MenuItem*>(stage::inspect::findByName(network, "exit"));
  ASSERT_NE(exit, nullptr);
  exit->activate();
  director()->step(stage::Director::kFrameSeconds);
  EXPECT_TRUE(director()->isEnded());
  EXPECT_TRUE(seen_.bodies.empty());
}

TEST_F(NetworkTest, ConnectionDroppedBeforeTheBodyOffersRetry) {
  stage::LogCapture log;
  UserSystemAnswer drop;
  drop.drop = true;
  server_->script(kSelect, drop);
  Network* network = addNetwork();
  network->httpRequest(caller_, kSelect);
  ASSERT_TRUE(frameUntil([&] { return network->getChildByTag(Network::kMenuTag) != nullptr; }));
  EXPECT_TRUE(log.contains("get HttpData failed"));
  EXPECT_TRUE(seen_.bodies.empty());
}

// A reply that arrives when its caller or its layer has gone calls nothing (under AddressSanitizer a
// call into a freed caller would fail the test).
TEST_F(NetworkTest, ReplyAfterTheCallerOrItsLayerIsGoneCallsNothing) {
  enum class Gone { CallerThatDetaches, CallerThatForgets, LayerOnly };
  for (Gone gone : {Gone::CallerThatDetaches, Gone::CallerThatForgets, Gone::LayerOnly}) {
    SCOPED_TRACE(static_cast<int>(gone));
    stage::LogCapture log;
    Seen seen;
    auto* caller = new Caller(&seen, gone != Gone::CallerThatForgets);
    scene_->addChild(caller);
    caller->release();
    UserSystemAnswer hold;
    hold.delay = UserSystemAnswer::kHold;
    server_->script(kLogin, hold);

    size_t before = server_->requestCount();
    Network* network = Network::create();
    caller->addChild(network, 10);
    network->httpRequest(caller, kLogin, {{"uid", "u123"}});
    ASSERT_TRUE(server_->waitForRequests(before + 1));

    if (gone == Gone::LayerOnly)
      network->removeFromParent();
    else
      caller->removeFromParent();  // its last reference: the caller is freed now
    director()->step(stage::Director::kFrameSeconds);
    EXPECT_EQ(seen.deaths, gone == Gone::LayerOnly ? 0 : 1);

    server_->releaseHeld();
    ASSERT_TRUE(frameUntil([&] { return log.contains("came when nobody waited for it"); }));
    director()->advance(0.5);
    EXPECT_TRUE(seen.bodies.empty());
    if (gone == Gone::LayerOnly) caller->removeFromParent();
  }
}

}  // namespace
