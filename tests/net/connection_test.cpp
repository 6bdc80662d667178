// The connection against a stand-in game server on 127.0.0.1: real sockets, real threads.

#include <dirent.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "net/MessageCenter.h"
#include "net/SocketAgent.h"
#include "net/SocketClient.h"
#include "proto/Glimmerhold.pb.h"
#include "support/FakeGameServer.h"

namespace {

using ghtest::encodeFrame;
using ghtest::FakeGameServer;
using Clock = std::chrono::steady_clock;

// Polls the condition until it holds or a generous deadline has passed.
bool eventually(const std::function<bool()>& condition,
                std::chrono::seconds limit = std::chrono::seconds(10)) {
  const auto deadline = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

size_t threadCount() {
  size_t n = 0;
  if (DIR* dir = ::opendir("/proc/self/task")) {
    while (dirent* entry = ::readdir(dir))
      if (entry->d_name[0] != '.') ++n;
    ::closedir(dir);
  }
  return n;
}

// A loopback port with nothing listening on it.
uint16_t closedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

struct Observer : stage::Ref {
  std::vector<std::unique_ptr<google::protobuf::Message>> got;
  void take(stage::Ref* object) { got.emplace_back(static_cast<SessionProtocol*>(object)->getMessage()); }
  void observe(const std::string& name) {
    stage::NotificationCenter::getInstance()->addObserver(this, STAGE_SEL_NOTIFY(Observer::take), name);
  }
  ~Observer() override { stage::NotificationCenter::getInstance()->removeAllObservers(this); }
};

GH::GetCardsBagInfo_res bagOf(int cards) {
  GH::GetCardsBagInfo_res bag;
  bag.set_ret(0);
  for (int i = 0; i < cards; ++i) {
    auto* card = bag.add_carddata();
    card->set_id(100000 + i);
    card->set_lv(1 + i % 60);
    card->set_skill_lv(1 + i % 5);
    card->set_exp(123456 + i);
    card->set_cardindex(9000000 + i);
  }
  return bag;
}

class ConnectionTest : public ::testing::Test {
 protected:
  stage::LogCapture log;
};

TEST_F(ConnectionTest, ARequestArrivesByteExactAndItsReplyIsPostedOnTheNextPump) {
  FakeGameServer server;
  const GH::GetCardsBagInfo_res bag = bagOf(150);  // several reads of 2,048 bytes
  server.reply("GH.GetCardsBagInfo_req", bag);

  SocketAgent agent;
  stage::RefPtr<MessageCenter> center = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&agent));
  center->getCardsBag(1);  // no connection yet: dropped, never written later
  ASSERT_TRUE(agent.create("127.0.0.1", server.port()));
  EXPECT_TRUE(log.contains("Start Thread Recv Send!!"));

  Observer observer;
  observer.observe("GH.GetCardsBagInfo_res");
  center->getCardsBag(1001);
  ASSERT_TRUE(server.waitForFrames("GH.GetCardsBagInfo_req", 1));
  GH::GetCardsBagInfo_req expected;
  expected.set_uid(1001);
  EXPECT_EQ(encodeFrame(expected), server.bytes(0));

  ASSERT_TRUE(eventually([&] { return agent.receivedCount() == 1; }));
  EXPECT_TRUE(observer.got.empty());
  center->UpdateSession();
  ASSERT_EQ(1u, observer.got.size());
  const auto& reply = static_cast<const GH::GetCardsBagInfo_res&>(*observer.got[0]);
  EXPECT_EQ(bag.SerializeAsString(), reply.SerializeAsString());
  EXPECT_FALSE(log.contains("Verification is Wrong"));
  agent.Disconnect();
  EXPECT_FALSE(agent.hasThreads());
}

TEST_F(ConnectionTest, RepliesWrittenInChunksWithPausesAreDeliveredWholeOnceInOrder) {
  FakeGameServer server;
  SocketAgent agent;
  stage::RefPtr<MessageCenter> center = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&agent));
  ASSERT_TRUE(agent.create("127.0.0.1", server.port()));
  Observer observer;
  observer.observe("GH.GetCardsBagInfo_res");

  // Split one byte into the count, inside the name, inside the payload; the second frame follows
  // the first one's last chunk.
  const std::string first = encodeFrame(bagOf(3));
  const std::string second = encodeFrame(bagOf(150));
  server.sendInChunks(first + second, {1, 8, 20, first.size() - 29 + 3, 2048}, std::chrono::milliseconds(5));
  ASSERT_TRUE(eventually([&] { return agent.receivedCount() == 2; }));
  center->UpdateSession();
  center->UpdateSession();
  ASSERT_EQ(2u, observer.got.size());
  EXPECT_EQ(bagOf(3).SerializeAsString(), observer.got[0]->SerializeAsString());
  EXPECT_EQ(bagOf(150).SerializeAsString(), observer.got[1]->SerializeAsString());
  agent.Disconnect();
}

TEST_F(ConnectionTest, FramesQueuedWhileThePeerDoesNotReadArriveWholeOnceInOrder) {
  FakeGameServer::Options options;
  options.receiveBuffer = 4096;
  FakeGameServer server(options);
  server.setReading(false);

  SocketAgent agent;
  stage::RefPtr<MessageCenter> center = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&agent));
  ASSERT_TRUE(agent.create("127.0.0.1", server.port()));

  // Keep sending until the system's buffers are full and frames wait in the send queue.
  std::string expected;
  std::vector<int> materials(2000);
  for (int i = 0; i < 2000; ++i) materials[static_cast<size_t>(i)] = 5000 + i;
  int sent = 0;
  bool writeStopped = false;  // a write found the system's buffers full
  while (!(writeStopped && agent.sendingCount() >= 20) && sent < 100000) {
    writeStopped = writeStopped || log.contains("Send Failed!!!!!");
    log.clear();
    if (!writeStopped && agent.sendingCount() >= 4) {  // let the send thread catch up
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    center->cardStrength(sent, materials, sent);
    GH::CardStrength_req request;
    request.set_uid(sent);
    for (int m : materials) request.add_bagindex(m);
    request.set_cardid(sent);
    expected += encodeFrame(request);
    ++sent;
  }
  ASSERT_TRUE(writeStopped);
  ASSERT_GE(agent.sendingCount(), 20u);

  server.setReading(true);
  ASSERT_TRUE(server.waitForBytes(0, expected.size(), std::chrono::seconds(30)));
  EXPECT_TRUE(eventually([&] { return agent.sendingCount() == 0; }));
  EXPECT_EQ(expected.size(), server.bytes(0).size());
  EXPECT_TRUE(expected == server.bytes(0)) << "the stream differs from the frames sent";
  EXPECT_EQ(static_cast<size_t>(sent), server.frameCount("GH.CardStrength_req"));
  EXPECT_TRUE(agent.isConnected());
  agent.Disconnect();
}

TEST_F(ConnectionTest, ARefusedConnectionFailsWithoutThreads) {
  struct Case {
    const char* what;
    std::string ip;
    uint16_t port;
  };
  for (const Case& c : std::vector<Case>{{"refused port", "127.0.0.1", closedPort()},
                                         {"unusable address", "not an address", 4000}}) {
    SCOPED_TRACE(c.what);
    SocketAgent agent;
    EXPECT_FALSE(agent.create(c.ip.c_str(), c.port));
    EXPECT_FALSE(agent.isConnected());
    EXPECT_FALSE(agent.hasThreads());
    EXPECT_FALSE(agent.getSocketClient()->hasSocket());
    EXPECT_TRUE(agent.address().empty());  // nothing to reconnect to
    EXPECT_FALSE(agent.Reconnect());
    EXPECT_FALSE(agent.hasThreads());
    EXPECT_FALSE(log.contains("Start Thread Recv Send!!"));
  }
}

TEST_F(ConnectionTest, AResetDuringWritesLeavesTheProcessAlive) {
  FakeGameServer::Options options;
  options.receiveBuffer = 4096;
  FakeGameServer server(options);
  server.setReading(false);

  SocketAgent agent;
  stage::RefPtr<MessageCenter> center = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&agent));
  ASSERT_TRUE(agent.create("127.0.0.1", server.port()));
  const std::vector<int> materials(2000, 7000);
  bool writeStopped = false;
  for (int i = 0; !(writeStopped && agent.sendingCount() >= 10) && i < 100000;) {
    writeStopped = writeStopped || log.contains("Send Failed!!!!!");
    log.clear();
    if (!writeStopped && agent.sendingCount() >= 4) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    center->cardStrength(i++, materials, 0);
  }
  ASSERT_TRUE(writeStopped);
  ASSERT_GE(agent.sendingCount(), 10u);
  ASSERT_TRUE(server.waitForConnections(1));
  server.reset();

  ASSERT_TRUE(eventually([&] { return agent.needQuit(); }));
  EXPECT_FALSE(agent.isConnected());
  center->cardStrength(1, materials, 1);  // dropped: the connection is down
  agent.Disconnect();
  EXPECT_FALSE(agent.hasThreads());
  EXPECT_EQ(0u, agent.sendingCount());
}

TEST_F(ConnectionTest, WritingToAResetConnectionReportsAnErrorAndRaisesNoSignal) {
  FakeGameServer server;
  SocketClient client;
  ASSERT_EQ(1, client.Create(AF_INET, SOCK_STREAM, 0));
  ASSERT_EQ(1, client.Connect("127.0.0.1", server.port()));
  ASSERT_TRUE(server.waitForConnections(1));
  server.reset();

  // Once the reset has been seen, every further write fails with EPIPE, which would raise SIGPIPE.
  char buffer[16];
  int error = 0;
  ASSERT_TRUE(
      eventually([&] { return client.Recv(buffer, sizeof buffer, 0, &error) <= 0 && error != EAGAIN; }));
  for (int i = 0; i < 3; ++i) {
    int written = -1;
    EXPECT_EQ(-1, client.Send("abcd", 4, 0, &written, &error));
    EXPECT_EQ(0, written);
    EXPECT_TRUE(SocketClient::hasError(error));
  }
  client.Close();
  EXPECT_FALSE(client.hasSocket());
}

// Both threads sleep while there is nothing to do; a stop request, or one thread seeing the connection
// break, wakes both at once. A thread that never woke would leave Disconnect (or the wait for the quit
// lines) hanging: the test then fails by its time-out.
TEST_F(ConnectionTest, AStopRequestWakesBothThreadsWhereverTheyWait) {
  struct Case {
    const char* what;
    bool peerReads;   // false: the send thread ends up waiting for writability
    bool peerCloses;  // the peer closes instead of Disconnect being called
  };
  for (const Case& c : std::vector<Case>{{"both idle", true, false},
                                         {"send thread waiting for writability", false, false},
                                         {"peer closes while the send thread is idle", true, true}}) {
    SCOPED_TRACE(c.what);
    log.clear();
    FakeGameServer::Options options;
    options.receiveBuffer = 4096;
    FakeGameServer server(options);
    server.setReading(c.peerReads);
    SocketAgent agent;
    stage::RefPtr<MessageCenter> center = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&agent));
    ASSERT_TRUE(agent.create("127.0.0.1", server.port()));
    ASSERT_TRUE(server.waitForConnections(1));
    if (!c.peerReads) {
      const std::vector<int> materials(2000, 7000);
      for (int i = 0; !log.contains("Send Failed!!!!!") && i < 100000; ++i) {
        if (agent.sendingCount() >= 4) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          continue;
        }
        center->cardStrength(i, materials, 0);
      }
      ASSERT_TRUE(log.contains("Send Failed!!!!!"));
    } else {
      center->sendHeartBeat(0.0f);
      ASSERT_TRUE(server.waitForFrames("GH.Heartbeat_req", 1));
      ASSERT_TRUE(eventually([&] { return agent.sendingCount() == 0; }));
    }
    // Give both threads the time to fall asleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    if (c.peerCloses) {
      server.close();
      EXPECT_TRUE(eventually([&] {
        return log.contains("!!!!Recv Thread Quit!!!!") && log.contains("!!!!Send Thread Quit!!!!");
      }));
      EXPECT_TRUE(agent.needQuit());
    }
    agent.Disconnect();
    EXPECT_FALSE(agent.hasThreads());
    EXPECT_TRUE(log.contains("!!!!Recv Thread Quit!!!!"));
    EXPECT_TRUE(log.contains("!!!!Send Thread Quit!!!!"));
    EXPECT_EQ(0u, agent.sendingCount());
  }
}

// Connect, exchange a request and its reply, break the connection in one of three ways, reconnect:
// fifty times, with no frame of one connection reaching the next and no thread left behind.
TEST_F(ConnectionTest, FiftyBreaksAndReconnectsLeaveNoThreadBehind) {
  FakeGameServer server;
  server.reply("GH.Heartbeat_req", GH::Heartbeat_res());
  const size_t threadsBefore = threadCount();

  SocketAgent agent;
  stage::RefPtr<MessageCenter> center = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&agent));
  Observer observer;
  observer.observe("GH.Heartbeat_res");

  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    log.clear();
    ASSERT_TRUE(round == 0 ? agent.create("127.0.0.1", server.port()) : agent.Reconnect());
    ASSERT_TRUE(server.waitForConnections(static_cast<size_t>(round) + 1));
    center->sendHeartBeat(0.0f);
    ASSERT_TRUE(server.waitForFrames("GH.Heartbeat_req", static_cast<size_t>(round) + 1));
    ASSERT_TRUE(eventually([&] { return agent.receivedCount() == 1; }));
    center->UpdateSession();
    ASSERT_EQ(static_cast<size_t>(round) + 1, observer.got.size());

    switch (round % 3) {
      case 0:
        server.send(encodeFrame(GH::Heartbeat_res()).substr(0, 7));  // a frame cut short, then closed
        server.close();
        ASSERT_TRUE(eventually([&] { return agent.needQuit(); }));
        break;
      case 1:
        server.reset();
        ASSERT_TRUE(eventually([&] { return agent.needQuit(); }));
        break;
      case 2:
        agent.Disconnect();
        ASSERT_TRUE(server.waitForPeerClosed(static_cast<size_t>(round)));
        break;
    }
    EXPECT_FALSE(agent.isConnected());
  }
  agent.Disconnect();
  EXPECT_FALSE(agent.hasThreads());
  // A joined thread has ended, but the kernel may list it under /proc/self/task a moment longer (it
  // wakes the joiner before it takes the task away): the count must come back, not be back at once.
  // A thread left behind never goes, and fails the wait.
  EXPECT_TRUE(eventually([&] { return threadCount() == threadsBefore; }))
      << threadCount() << " threads, " << threadsBefore << " before";
  EXPECT_EQ(50u, observer.got.size());
  EXPECT_FALSE(log.contains("frame dropped"));
}

}  // namespace
