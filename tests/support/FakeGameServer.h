#pragma once
// A scripted stand-in of the game server on 127.0.0.1, on an ephemeral port.
//
// It accepts one connection at a time (a new connection replaces the old one), records every byte
// and every frame the client sends, answers frames by their type name through handlers, and plays
// an output script to the current connection: chosen bytes, pauses, an orderly close or a reset.
// Reading can be stopped and resumed, so that the client's writes back up.
//
// All member functions are thread-safe. The server runs one thread of its own; handlers run on it
// (outside its lock) and must not call back into the server.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace google {
namespace protobuf {
class Message;
}
}  // namespace google

namespace ghtest {

// The frame of a message (count, name length, full type name, payload, Adler-32), made here
// independently of the client's code.
std::string encodeFrame(const google::protobuf::Message& message);
std::string encodeFrame(const std::string& typeName, const std::string& payload);
// Splits exactly one whole frame; false when bytes is not one well-formed frame with a matching
// checksum.
bool decodeFrame(const std::string& bytes, std::string* typeName, std::string* payload);

struct ReceivedFrame {
  size_t connection = 0;  // 0 for the first connection accepted, 1 for the next, ...
  std::string typeName;
  std::string payload;
  std::string bytes;  // the whole frame as it arrived
};

class FakeGameServer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kDefaultWait{10000};

  struct Options {
    int receiveBuffer = 0;  // SO_RCVBUF of accepted connections; 0 keeps the system's
  };
  // Returns the bytes to send back (usually whole frames, see encodeFrame).
  using Handler = std::function<std::vector<std::string>(const ReceivedFrame&)>;

  FakeGameServer();
  explicit FakeGameServer(Options options);
  ~FakeGameServer();
  FakeGameServer(const FakeGameServer&) = delete;
  FakeGameServer& operator=(const FakeGameServer&) = delete;

  uint16_t port() const { return port_; }

  // Answering: every frame of requestType gets what the handler returns.
  void on(const std::string& requestType, Handler handler);
  // Every frame of requestType gets this message back, framed.
  void reply(const std::string& requestType, const google::protobuf::Message& message);

  // The output script for the current connection (steps wait for a connection and run in order).
  void send(const std::string& bytes);
  void pause(std::chrono::milliseconds duration);
  // The bytes in chunks of the given sizes (the rest in one last chunk), each written alone and
  // followed by the pause.
  void sendInChunks(const std::string& bytes, const std::vector<size_t>& chunks,
                    std::chrono::milliseconds gap);
  void close();  // orderly close once the output before it is written
  void reset();  // abortive close (RST) at once, whatever is still unwritten
  void setReading(bool reading);

  // Waits with a deadline; true when the condition came true in time.
  bool waitForFrames(const std::string& typeName, size_t count,
                     std::chrono::milliseconds timeout = kDefaultWait);
  bool waitForConnections(size_t count, std::chrono::milliseconds timeout = kDefaultWait);
  bool waitForBytes(size_t connection, size_t count, std::chrono::milliseconds timeout = kDefaultWait);
  bool waitForOutputDone(std::chrono::milliseconds timeout = kDefaultWait);
  // The client has closed (or reset) the current connection.
  bool waitForPeerClosed(size_t connection, std::chrono::milliseconds timeout = kDefaultWait);

  std::vector<ReceivedFrame> frames() const;
  size_t frameCount(const std::string& typeName) const;
  std::string bytes(size_t connection) const;
  size_t connectionCount() const;

 private:
  enum class StepKind { Bytes, Pause, Close, Reset };
  struct Step {
    StepKind kind;
    std::string bytes;
    std::chrono::milliseconds duration{0};
    Clock::time_point until{};
    bool started = false;
  };
  struct Connection {
    std::string received;
    std::string pending;  // bytes not yet cut into frames
    bool peerClosed = false;
  };

  void run();
  void wake();
  void addStep(Step step);
  void acceptLocked();
  void readLocked(std::vector<ReceivedFrame>& arrived);
  void playScriptLocked(Clock::time_point now);
  void writeLocked();
  void dropClientLocked(bool abortive);
  template <typename Pred>
  bool waitFor(std::chrono::milliseconds timeout, Pred pred) const;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::thread thread_;
  int listen_ = -1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  uint16_t port_ = 0;
  bool stopping_ = false;

  int client_ = -1;
  bool reading_ = true;
  std::string writeBuf_;
  std::deque<Step> script_;
  std::vector<Connection> connections_;
  std::vector<ReceivedFrame> frames_;
  std::map<std::string, Handler> handlers_;
};

}  // namespace ghtest
