/*
 * Sends real requests to servers on the loopback address and checks what goes out, what comes back
 * and on which thread. The client transfers on a worker thread and posts each completion to the
 * main-thread queue, where it stays until the test calls runPending(). A test therefore sends,
 * waits with waitForPosted(), runs the queue and only then reads its receiver. The client and the
 * queue are shared between tests, so each test has to leave them empty, and a held answer must be
 * let go before the server can stop.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace {

using stage::HttpClient;
using stage::HttpRequest;
using stage::HttpResponse;
using stage::MainThreadQueue;

// Only a failing test waits this long; the polling loops return as soon as their condition holds.
constexpr auto kDeadline = std::chrono::seconds(20);

// Waits (polling) until the worker has posted something to the main-thread queue.
bool waitForPosted(size_t count = 1) {
  auto end = std::chrono::steady_clock::now() + kDeadline;
  // Counts completions that are posted but not yet run, so the wait has to come before
  // runPending(). A test with two requests passes 2, or it could run the queue with one answer
  // still on its way.
  while (MainThreadQueue::instance().pending() < count) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// What a target saw, kept outside it so that it can be read after the target is gone.
struct Seen {
  // Must outlive the receivers that point to it, since their destructors write here.
  int calls = 0;
  int deaths = 0;
  std::thread::id thread;
  unsigned references = 0;  // the target's count during the call
};

// A completion target that notes what it was given.
struct Receiver : stage::Ref {
  explicit Receiver(Seen* seen = nullptr) : seen_(seen) {}
  ~Receiver() override {
    if (seen_ != nullptr) ++seen_->deaths;
  }
  void onResponse(HttpClient* from, HttpResponse* response) {
    ++calls;
    client = from;
    // Kept for comparing pointers only. The body and the error are copied into strings, so they
    // can be read after the response is gone.
    request = response->getHttpRequest();
    succeeded = response->isSucceed();
    code = response->getResponseCode();
    body = response->getResponseData();
    error = response->getErrorBuffer();
    if (seen_ != nullptr) {
      ++seen_->calls;
      seen_->thread = std::this_thread::get_id();
      seen_->references = referenceCount();
    }
  }
  Seen* seen_;
  int calls = 0;
  HttpClient* client = nullptr;
  HttpRequest* request = nullptr;
  bool succeeded = false;
  // Differs from the 0 that a failed transfer reports, so a receiver that was never called can be
  // told from one that saw a failure.
  long code = -1;
  std::string body, error;
};

// The request takes its own reference to the target, so the caller may release its own afterwards.
// The request itself is left to the autorelease pool.
HttpRequest* makeRequest(HttpRequest::Type type, const std::string& url, Receiver* target) {
  HttpRequest* r = HttpRequest::create();
  r->setRequestType(type);
  r->setUrl(url);
  r->setResponseCallback(target, STAGE_SEL_HTTP(Receiver::onResponse));
  return r;
}

// A loopback server: "/echo/<status>" answers with that status and "echo:" + the body and keeps what
// it received; "/hold" answers only once the test lets it go.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A completion left from before would satisfy waitForPosted() too early.
    MainThreadQueue::instance().clear();
    server_.Post(R"(/echo/(\d+))",
                 [this](const httplib::Request& req, httplib::Response& res) { echo(req, res); });
    server_.Get(R"(/echo/(\d+))",
                [this](const httplib::Request& req, httplib::Response& res) { echo(req, res); });
    server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock<std::mutex> lock(mutex_);
      ++held_;
      // Waiting gives up the mutex, so further handlers and waitForHeld() can go on. The condition
      // covers wake-ups without cause and a release that came before the wait, in which case the
      // answer goes out at once.
      released_.wait(lock, [this] { return release_; });
      res.set_content("late", "text/plain");
    });
    // The system picks a free port, and it is known before the server thread starts, so url() can
    // use it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    auto end = std::chrono::steady_clock::now() + kDeadline;
    while (!server_.is_running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(server_.is_running());
  }

  void TearDown() override {
    // The order matters. A handler still waiting in "/hold" would keep the server from stopping,
    // so it is freed first. The client goes next, so that nothing more is posted when the queue is
    // cleared, and the server stops last.
    letGo();
    HttpClient::destroyInstance();
    MainThreadQueue::instance().clear();
    stage::AutoreleasePool::current().drain();
    server_.stop();
    // Set-up may have failed before the thread was started, and joining it then would throw.
    if (thread_.joinable()) thread_.join();
  }

  void echo(const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Handlers run on the server's own threads, so the list is shared with the test and needs
      // the lock.
      seen_.push_back(req);
    }
    // The digits caught by the route: "/echo/503" answers with status 503.
    res.status = std::stoi(req.matches[1]);
    res.set_content("echo:" + req.body, "text/plain");
  }

  void letGo() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Set under the mutex, so that a handler cannot check the flag, miss the notification and
      // then sleep for good. Calling this twice does no harm, as the flag stays set.
      release_ = true;
    }
    released_.notify_all();
  }

  bool waitForHeld() {
    auto end = std::chrono::steady_clock::now() + kDeadline;
    for (;;) {
      {
        // Held for the check only; sleeping with the lock would keep the handler from counting
        // itself in.
        std::lock_guard<std::mutex> lock(mutex_);
        if (held_ > 0) return true;
      }
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Guards release_, held_ and seen_, which the test and the server's threads both use.
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  int held_ = 0;
  std::vector<httplib::Request> seen_;
};

TEST_F(HttpClientTest, PostAndGetCarryTheirHeadersAndBodyAndGetTheStatusAndBodyBack) {
  stage::RefPtr<Receiver> post = stage::RefPtr<Receiver>::adopt(new Receiver);
  stage::RefPtr<Receiver> get = stage::RefPtr<Receiver>::adopt(new Receiver);
  HttpRequest* p = makeRequest(HttpRequest::Type::POST, url("/echo/200"), post);
  p->setHeaders({"QBUV:1.0.2", "X-Seq: first", "X-Seq: second"});
  // The zero byte is added as a character because a plain literal would end there. It and the
  // invalid escape "%zz" show that the body goes out by its length and is not decoded on the way.
  const std::string body = std::string("uid=7&name=a b&raw=%zz&nul=") + '\0' + "end";
  p->setRequestData(body.data(), body.size());
  p->setTag("POST");
  HttpClient* client = HttpClient::getInstance();
  client->setTimeoutForConnect(6);
  client->setTimeoutForRead(6);
  client->send(p);
  client->send(makeRequest(HttpRequest::Type::GET, url("/echo/503"), get));

  ASSERT_TRUE(waitForPosted(2));
  MainThreadQueue::instance().runPending();

  ASSERT_EQ(post->calls, 1);
  EXPECT_TRUE(post->succeeded);
  EXPECT_EQ(post->code, 200);
  EXPECT_EQ(post->body, "echo:" + body);
  EXPECT_EQ(post->client, client);
  EXPECT_EQ(post->request, p);
  EXPECT_EQ(p->getTag(), "POST");
  // A status other than 200 is still a response: the transport succeeded.
  ASSERT_EQ(get->calls, 1);
  EXPECT_TRUE(get->succeeded);
  EXPECT_EQ(get->code, 503);
  EXPECT_EQ(get->body, "echo:");

  std::lock_guard<std::mutex> lock(mutex_);
  ASSERT_EQ(seen_.size(), 2u);
  // Requests are sent one after another in the order given, so the first one seen is the POST.
  const httplib::Request& sent = seen_[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.body, body);
  EXPECT_EQ(sent.get_header_value("QBUV"), "1.0.2");
  ASSERT_EQ(sent.get_header_value_count("X-Seq"), 2u);
  EXPECT_EQ(sent.get_header_value("X-Seq", 0), "first");
  EXPECT_EQ(sent.get_header_value("X-Seq", 1), "second");
  // This header would make the client ask for the server's consent before sending the body.
  EXPECT_FALSE(sent.has_header("Expect"));
  EXPECT_EQ(seen_[1].method, "GET");
}

// The server above keeps header lines by name (and drops those with an empty value); the lines on the
// wire are checked on a plain socket that answers one request.
TEST(HttpClientWire, HeaderLinesGoOutInTheCallersOrder) {
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  socklen_t len = sizeof addr;
  // The address was bound with port 0, so the port chosen by the system has to be read back.
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);

  std::string raw;
  std::thread server([&] {
    int c = ::accept(listener, nullptr, nullptr);
    if (c < 0) return;
    char buf[4096];
    // The request may arrive in several pieces, so reading goes on until the headers are complete
    // and the text ends with the body. The first test also ensures that at least four bytes are
    // there before the last four are taken.
    while (raw.find("\r\n\r\n") == std::string::npos || raw.substr(raw.size() - 4) != "body") {
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      raw.append(buf, static_cast<size_t>(n));
    }
    // The array ends with a zero byte that is not part of the reply, hence the size less one when
    // it is sent.
    const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    (void)!::send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
    ::close(c);
  });

  const std::vector<std::string> headers = {"QBUV:1.0", "QSHV:12",      "QGAME:card",
                                            "QCHL:",    "QTK:0123abcd", "QUUID:u-1"};
  stage::RefPtr<Receiver> target = stage::RefPtr<Receiver>::adopt(new Receiver);
  HttpRequest* r =
      makeRequest(HttpRequest::Type::POST,
                  "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/user/any/login/", target);
  r->setHeaders(headers);
  r->setRequestData("body");
  HttpClient::getInstance()->send(r);
  ASSERT_TRUE(waitForPosted());
  MainThreadQueue::instance().runPending();
  // After the join the server thread no longer writes to raw, so it can be read here.
  server.join();
  ::close(listener);
  HttpClient::destroyInstance();
  stage::AutoreleasePool::current().drain();

  EXPECT_EQ(target->code, 200);
  EXPECT_EQ(target->body, "ok");
  ASSERT_EQ(raw.rfind("POST /user/any/login/ HTTP/1.1\r\n", 0), 0u) << raw;
  std::vector<std::string> ours;
  std::istringstream lines(raw.substr(0, raw.find("\r\n\r\n")));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Keeps the caller's lines, which all begin with Q, and leaves out the request line and
    // whatever the client adds itself.
    if (line.rfind("Q", 0) == 0) ours.push_back(line);
  }
  EXPECT_EQ(ours, headers) << raw;  // as written: a line with an empty value too
  EXPECT_EQ(raw.substr(raw.size() - 4), "body");
}

TEST_F(HttpClientTest, TheCompletionRunsOnTheMainThreadFromTheQueueAndKeepsItsTargetAlive) {
  Seen seen;
  auto* target = new Receiver(&seen);
  HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::GET, url("/echo/200"), target));
  target->release();  // the request holds the last reference now
  // Takes away the pool's hold on the request, so the target now lives only because the client
  // keeps the request.
  stage::AutoreleasePool::current().drain();
  EXPECT_EQ(seen.deaths, 0);

  ASSERT_TRUE(waitForPosted());
  EXPECT_EQ(seen.calls, 0);  // nothing happens until the main thread runs the queue
  MainThreadQueue::instance().runPending();
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.thread, std::this_thread::get_id());
  EXPECT_EQ(seen.references, 2u);  // the request's, and the one held for the call
  EXPECT_EQ(seen.deaths, 1);       // let go of right after its completion

  // The same with a function, and a look at the target from inside.
  int calls = 0;
  std::thread::id where;
  bool succeeded = false;
  HttpRequest* f = HttpRequest::create();
  f->setUrl(url("/echo/200"));
  // Captures locals by reference, so the queue has to be run before this test returns.
  f->setResponseCallback([&](HttpClient*, HttpResponse* response) {
    ++calls;
    where = std::this_thread::get_id();
    succeeded = response->isSucceed();
  });
  HttpClient::getInstance()->send(f);
  ASSERT_TRUE(waitForPosted());
  EXPECT_EQ(calls, 0);
  MainThreadQueue::instance().runPending();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(where, std::this_thread::get_id());
  EXPECT_TRUE(succeeded);
}

TEST_F(HttpClientTest, AReadTimeOutAndARefusedConnectionFailTheTransport) {
  // A port that is bound but not listening refuses connections.
  int closed = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Stays bound until both completions have run, so no other program can take the port and answer
  // on it.
  ASSERT_EQ(::bind(closed, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::getsockname(closed, reinterpret_cast<sockaddr*>(&addr), &len), 0);

  stage::RefPtr<Receiver> slow = stage::RefPtr<Receiver>::adopt(new Receiver);
  stage::RefPtr<Receiver> refused = stage::RefPtr<Receiver>::adopt(new Receiver);
  HttpClient* client = HttpClient::getInstance();
  client->setTimeoutForConnect(6);
  client->setTimeoutForRead(0.3);  // the server holds its answer until the test lets it go
  client->send(makeRequest(HttpRequest::Type::GET, url("/hold"), slow));
  client->send(makeRequest(HttpRequest::Type::POST,
                           "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/user/any/login/",
                           refused));
  ASSERT_TRUE(waitForPosted(2));
  MainThreadQueue::instance().runPending();
  ::close(closed);

  ASSERT_EQ(slow->calls, 1);
  EXPECT_FALSE(slow->succeeded);
  // No status line arrived, so there is no code to report.
  EXPECT_EQ(slow->code, 0);
  EXPECT_EQ(slow->body, "");
  EXPECT_NE(slow->error.find("timed out"), std::string::npos) << slow->error;
  ASSERT_EQ(refused->calls, 1);
  EXPECT_FALSE(refused->succeeded);
  EXPECT_EQ(refused->code, 0);
  // Leaves out the first letter to match the word with or without a capital.
  EXPECT_NE(refused->error.find("onnect"), std::string::npos) << refused->error;
}

TEST_F(HttpClientTest, ShutdownAbortsWhatIsInFlightAndReleasesWhatIsQueued) {
  Seen seen;
  HttpClient* client = HttpClient::getInstance();
  // Far longer than the test's own deadline, so a time-out cannot be what ends the held request.
  client->setTimeoutForRead(600);
  for (int i = 0; i < 3; ++i) {
    auto* target = new Receiver(&seen);
    client->send(makeRequest(HttpRequest::Type::GET, url("/hold"), target));
    target->release();
  }
  stage::AutoreleasePool::current().drain();
  ASSERT_TRUE(waitForHeld());  // the first is in flight, the others wait
  // The count includes the request in flight: one being held and two waiting.
  EXPECT_EQ(client->pendingCount(), 3u);

  stage::LogCapture log;
  client->shutdown();
  EXPECT_TRUE(log.contains("3 request(s) unanswered"));
  // All three targets were released without a call, and nothing was posted that could reach them
  // later.
  EXPECT_EQ(seen.deaths, 3);
  EXPECT_EQ(seen.calls, 0);
  EXPECT_EQ(client->pendingCount(), 0u);
  EXPECT_EQ(MainThreadQueue::instance().pending(), 0u);

  // Usable again afterwards.
  letGo();
  stage::RefPtr<Receiver> again = stage::RefPtr<Receiver>::adopt(new Receiver);
  // The long time-out is still set on this same client, so it is lowered before the next request.
  client->setTimeoutForRead(6);
  client->send(makeRequest(HttpRequest::Type::GET, url("/echo/200"), again));
  ASSERT_TRUE(waitForPosted());
  MainThreadQueue::instance().runPending();
  EXPECT_EQ(again->code, 200);
}

}  // namespace
