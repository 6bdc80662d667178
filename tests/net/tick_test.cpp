// The client's own connection: GameManager connects to the stored address, the 15-second tick sends
// heartbeats and, after a broken connection, restarts and reconnects.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/UserDefault.h"
#include "net/ManagerHelper.h"
#include "net/MessageCenter.h"
#include "net/SocketAgent.h"
#include "proto/Glimmerhold.pb.h"
#include "support/FakeGameServer.h"

namespace {

using ghtest::encodeFrame;
using Clock = std::chrono::steady_clock;

template <typename Condition>
bool eventually(Condition condition) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class PlayerState : public GameStateLink {
 public:
  int playerUserId() const override { return 31; }
  int roomType() const override { return 1; }
  int viewType() const override { return -1; }
};

struct MissionObserver : stage::Ref {
  std::vector<int> rets;
  void take(stage::Ref* object) {
    std::unique_ptr<google::protobuf::Message> m(static_cast<SessionProtocol*>(object)->getMessage());
    rets.push_back(static_cast<GH::GetMission_res&>(*m).ret());
  }
  ~MissionObserver() override { stage::NotificationCenter::getInstance()->removeAllObservers(this); }
};

TEST(ConnectionTickTest, APeerThatClosesMidFrameIsReconnectedByTheTickAndTheNewStreamDecodes) {
  // The client's own objects connect once per process (a repeated run finds them connected before).
  if (GameManager::getInstance()->getMessageCenter() != nullptr) GTEST_SKIP() << "runs once per process";
  stage::LogCapture log;
  ghtest::FakeGameServer server;
  char folder[] = "/tmp/gh-tick-XXXXXX";
  ASSERT_NE(nullptr, ::mkdtemp(folder));
  stage::UserDefault* store = stage::UserDefault::getInstance();
  store->setFilePath(std::string(folder) + "/UserDefault.json");
  store->setStringForKey("ip", "127.0.0.1");
  store->setStringForKey("duan", std::to_string(server.port()));

  stage::Director* director = stage::Director::getInstance();
  director->reset();
  PlayerState player;
  MessageCenter::setGameState(&player);
  int restarts = 0;
  ManagerHelper::setRestartHook([&] {
    ++restarts;
    GameManager::getInstance()->contentserver();
  });

  GameManager::getInstance()->contentserver();
  SocketAgent* agent = SocketAgent::getInstance();
  ASSERT_TRUE(agent->isConnected());
  ManagerHelper::getInstance()->startOrOffConnect(true);

  // While the connection is up, each tick sends the heartbeat with the player's user id.
  director->advance(15.5);
  ASSERT_TRUE(server.waitForFrames("GH.Heartbeat_req", 1));
  GH::Heartbeat_req heartbeat;
  heartbeat.set_uid(31);
  EXPECT_EQ(encodeFrame(heartbeat), server.frames().back().bytes);
  EXPECT_EQ(0, restarts);

  // The server closes in the middle of a frame.
  GH::GetMission_res lost;
  lost.set_ret(1);
  server.send(encodeFrame(lost).substr(0, 5));
  server.close();
  ASSERT_TRUE(eventually([&] { return agent->needQuit(); }));
  EXPECT_TRUE(log.contains("Connection closed\n"));

  // The stored address changes meanwhile; the reconnection still goes to the first one.
  store->setStringForKey("ip", "192.0.2.1");
  director->advance(15.5);
  EXPECT_EQ(1, restarts);
  ASSERT_TRUE(agent->isConnected());
  ASSERT_TRUE(server.waitForConnections(2));
  EXPECT_TRUE(ManagerHelper::getInstance()->isTicking());

  MissionObserver observer;
  stage::NotificationCenter::getInstance()->addObserver(&observer, STAGE_SEL_NOTIFY(MissionObserver::take),
                                                        "GH.GetMission_res");
  GH::GetMission_res fresh;
  fresh.set_ret(7);
  fresh.add_maininfo()->set_id(3);
  server.send(encodeFrame(fresh));
  ASSERT_TRUE(eventually([&] { return agent->receivedCount() == 1; }));
  GameManager::getInstance()->getMessageCenter()->UpdateSession();
  EXPECT_EQ(std::vector<int>{7}, observer.rets);
  EXPECT_FALSE(log.contains("frame dropped"));
  EXPECT_FALSE(log.contains("Verification is Wrong"));

  ManagerHelper::getInstance()->startOrOffConnect(false);
  agent->Disconnect();
  ManagerHelper::setRestartHook(nullptr);
  MessageCenter::setGameState(nullptr);
  director->reset();
}

// A peer that sends far faster than the main thread takes frames (one per rendered frame) makes the
// receive queue reach its cap. The connection is then dropped as if the peer had closed it, and the
// next tick restarts and reconnects, after which replies arrive as before.
TEST(ConnectionTickTest, AFloodPastTheReceiveCapIsDroppedLikeACloseAndTheTickReconnects) {
  stage::LogCapture log;
  stage::Director* director = stage::Director::getInstance();
  director->reset();
  SocketAgent* agent = SocketAgent::getInstance();
  ManagerHelper* helper = ManagerHelper::getInstance();
  stage::RefPtr<MessageCenter> before(helper->getMessageCenter());
  stage::RefPtr<MessageCenter> center = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(agent));
  helper->setMessageCenter(center.get());
  int restarts = 0;
  ManagerHelper::setRestartHook([&] {
    ++restarts;
    agent->Reconnect();
    ManagerHelper::getInstance()->startOrOffConnect(true);
  });
  MissionObserver observer;
  stage::NotificationCenter::getInstance()->addObserver(&observer, STAGE_SEL_NOTIFY(MissionObserver::take),
                                                        "GH.GetMission_res");

  // The largest frames the count allows, until the bytes run out; the smallest whole frames, until
  // the frames do. Nothing is taken off the queue meanwhile (no pump runs), so the queue stops
  // exactly at the cap.
  const std::string name = "GH.GetFriendBag_res";
  const std::string largest = encodeFrame(name, std::string(65535 - 6 - name.size(), 'x'));
  const std::string smallest = encodeFrame(GH::Heartbeat_res());
  const size_t largestFit = SocketAgent::kMaxQueuedBytes / largest.size();
  struct Case {
    const char* what;
    const std::string& frame;
    size_t frames;     // sent
    std::string line;  // logged when the cap is reached
  };
  const std::vector<Case> cases = {
      {"bytes", largest, largestFit + 100,
       "receive queue full (" + std::to_string(largestFit) + " frames, " +
           std::to_string(largestFit * largest.size()) + " bytes): connection dropped"},
      {"frames", smallest, SocketAgent::kMaxQueuedFrames + 1000,
       "receive queue full (" + std::to_string(SocketAgent::kMaxQueuedFrames) + " frames, " +
           std::to_string(SocketAgent::kMaxQueuedFrames * smallest.size()) + " bytes): connection dropped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    ghtest::FakeGameServer server;
    ASSERT_TRUE(agent->create("127.0.0.1", server.port()));
    helper->startOrOffConnect(true);
    std::string flood;
    flood.reserve(c.frame.size() * c.frames);
    for (size_t i = 0; i < c.frames; ++i) flood += c.frame;
    server.send(flood);

    ASSERT_TRUE(eventually([&] { return agent->needQuit(); }));
    EXPECT_FALSE(agent->isConnected());
    EXPECT_EQ(1u, log.count("receive queue full"));
    EXPECT_TRUE(log.contains(c.line));
    // The receive thread ends and lets go of what it had queued.
    ASSERT_TRUE(eventually([&] { return log.contains("!!!!Recv Thread Quit!!!!"); }));
    EXPECT_EQ(0u, agent->receivedCount());

    const int restartsBefore = restarts;
    director->advance(15.5);
    EXPECT_EQ(restartsBefore + 1, restarts);
    ASSERT_TRUE(agent->isConnected());
    ASSERT_TRUE(server.waitForConnections(2));
    GH::GetMission_res reply;
    reply.set_ret(5);
    server.send(encodeFrame(reply));
    ASSERT_TRUE(eventually([&] { return agent->receivedCount() == 1; }));
    center->UpdateSession();
    ASSERT_FALSE(observer.rets.empty());
    EXPECT_EQ(5, observer.rets.back());
    helper->startOrOffConnect(false);
    agent->Disconnect();
  }
  EXPECT_EQ(2u, observer.rets.size());

  ManagerHelper::setRestartHook(nullptr);
  helper->setMessageCenter(before.get());
  director->reset();
}

}  // namespace
