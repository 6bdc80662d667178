#pragma once
// A stand-in of the user system: plain HTTP on 127.0.0.1, on an ephemeral port.
//
// It serves the two paths the client posts to and checks every request the way the user system
// does: the header lines "QBUV", "QSHV", "QGAME" (= "card"), "QCHL", "QTK" and "QUUID" are present,
// the body is a well-formed form (key=value pairs joined by "&", percent-encoded), and "QTK" is the
// signature of the sign text: every body field plus "game" = the QGAME value, "uuid" = the QUUID
// value and "path" = the path, as key=value in byte order of the keys, "token" left out, joined by
// "&", followed by the first secret part, "card" and the second part, as MD5 in 32 lower-case
// hexadecimal digits. A request that fails a check is answered with status 403 and the reason.
//
// Standard answers:
//  - "/user/any/login/" (field "uid"): {"guid": ..., "osuserid": ..., "token": the signature of the
//    other members, integers written in decimal, without a path};
//  - "/select/server/": {"ip": ..., "port": ...} (the game server to hand out), or {"error": ...}
//    while an error text is set.
// A test can script the next answers of a path (status, body, a forged token, a delay or hold, a
// dropped connection), and reads back every request with its header lines and body.
//
// The header lines are recorded by name (the HTTP library does not keep their order on the wire).
// All member functions are thread-safe; requests are answered on the server's own threads.

#include <json/value.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/KxUtils.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace ghtest {

// One request as the stand-in received it.
struct UserSystemRequest {
  std::string path;
  std::string body;  // as it arrived
  std::vector<std::pair<std::string, std::string>> headers;
  std::map<std::string, std::string> form;  // the decoded body fields
  std::string signText;                     // what the stand-in signed to check "QTK"
  std::string problem;                      // why it was refused; empty when it passed the checks

  bool accepted() const { return problem.empty(); }
  // The value of the first header of that name (names compared without case); empty when absent.
  std::string header(const std::string& name) const;
  size_t headerCount(const std::string& name) const;
};

// How to answer one request instead of the standard way.
struct UserSystemAnswer {
  // A delay that lasts until releaseHeld() or stop().
  static constexpr std::chrono::milliseconds kHold = std::chrono::milliseconds::max();

  int status = 200;
  std::optional<std::string> body;  // replaces the standard body
  bool forgeToken = false;          // login: the standard reply, its token's last digit changed
  std::chrono::milliseconds delay{0};
  bool drop = false;  // the connection closes after the status line and headers, before the body
};

class FakeUserSystem {
 public:
  static constexpr const char* kLoginPath = "/user/any/login/";
  static constexpr const char* kServerPath = "/select/server/";
  static constexpr std::chrono::milliseconds kDefaultWait{10000};

  struct Options {
    std::string secretFirst;
    std::string secretSecond;
    std::string gameServerIp = "127.0.0.1";
    int gameServerPort = 0;
    std::string guid = "guid-1001";  // the login reply's members
    int64_t osuserid = 1001;
  };

  explicit FakeUserSystem(Options options);
  ~FakeUserSystem();
  FakeUserSystem(const FakeUserSystem&) = delete;
  FakeUserSystem& operator=(const FakeUserSystem&) = delete;

  // Binds 127.0.0.1 on an ephemeral port and serves on a thread of its own; false when it cannot.
  bool start();
  // Lets held answers go, stops serving and joins the threads. Harmless when not started.
  void stop();
  int port() const { return port_; }
  // The client's settings for this stand-in: its address and the same secret.
  UserSystemSettings clientSettings() const;

  // What the standard answers hand out.
  void setGameServer(const std::string& ip, int port);
  void setServerError(const std::string& text);  // non-empty: "/select/server/" answers {"error": text}
  void setIdentity(const std::string& guid, int64_t osuserid);

  // The next requests on the path get these answers, one each in order; then the standard one again.
  void script(const std::string& path, UserSystemAnswer answer);
  // Every answer that is waiting out its delay goes now.
  void releaseHeld();

  // The signature of a text with the stand-in's secret.
  std::string sign(const std::string& text) const;
  // The members as a JSON object with "token" added: the signature of the other integer and text
  // members (how the login reply is signed).
  std::string signedReply(const Json::Value& members) const;

  std::vector<UserSystemRequest> requests() const;
  size_t requestCount(const std::string& path = "") const;
  // Waits until that many requests (on the path, or on any path) have arrived.
  bool waitForRequests(size_t count, std::chrono::milliseconds timeout = kDefaultWait,
                       const std::string& path = "") const;

 private:
  void handle(const httplib::Request& req, httplib::Response& res);
  // Checks the header lines, the form and the signature; fills form, signText and problem.
  void check(const httplib::Request& req, UserSystemRequest* record) const;
  std::string standardBody(const UserSystemRequest& record, bool forgeToken) const;
  void waitOut(std::chrono::milliseconds delay);
  size_t countLocked(const std::string& path) const;

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Options options_;
  std::string serverError_;
  std::map<std::string, std::deque<UserSystemAnswer>> scripts_;
  std::vector<UserSystemRequest> requests_;
  uint64_t releases_ = 0;
  bool stopping_ = false;
};

}  // namespace ghtest
