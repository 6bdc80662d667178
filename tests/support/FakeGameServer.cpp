/*
 * Runs a TCP server on one background thread that polls a wake pipe, the listening socket and the
 * current client. Public calls change the shared state under mutex_ and, where the thread has to
 * act on it, write to the pipe to end its poll. Each pass of run accepts, reads and cuts frames,
 * calls handlers, plays the script and writes, then notifies the waiting callers. Handler replies
 * join the same script as the steps queued by tests, so all output leaves in one order. The
 * methods ending in Locked expect mutex_ to be held.
 */
#include "support/FakeGameServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <google/protobuf/message.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace ghtest {
namespace {

// Low byte first: 300 (0x012C) is written as 2C 01. The value has to fit in 16 bits.
void appendU16(std::string& out, size_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// The casts to unsigned char keep a byte of 0x80 or more from being sign-extended into the upper
// bits. The caller makes sure that at + 1 is within the string.
unsigned u16At(const std::string& s, size_t at) {
  return static_cast<unsigned char>(s[at]) | static_cast<unsigned>(static_cast<unsigned char>(s[at + 1]))
                                                 << 8;
}

uint32_t adlerOf(const std::string& payload) {
  return static_cast<uint32_t>(adler32(adler32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(payload.data()),
                                       static_cast<uInt>(payload.size())));
}

void setNonBlocking(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}

}  // namespace

std::string encodeFrame(const std::string& typeName, const std::string& payload) {
  std::string out;
  // The count leaves out its own two bytes but includes the name length (2) and the checksum (4).
  // A 10-byte name with a 5-byte payload gives 21, in a frame of 23 bytes.
  appendU16(out, typeName.size() + payload.size() + 6);
  appendU16(out, typeName.size());
  out += typeName;
  out += payload;
  // The checksum covers the payload alone and is stored low byte first.
  const uint32_t sum = adlerOf(payload);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((sum >> (8 * i)) & 0xFF));
  return out;
}

std::string encodeFrame(const google::protobuf::Message& message) {
  return encodeFrame(message.GetTypeName(), message.SerializePartialAsString());
}

// Either output pointer may be null, and both outputs are left untouched on failure.
bool decodeFrame(const std::string& bytes, std::string* typeName, std::string* payload) {
  // 2 bytes of count, 2 of name length and 4 of checksum are the least a frame can have; the reads
  // below rely on them.
  if (bytes.size() < 8) return false;
  const size_t count = u16At(bytes, 0);
  const size_t n = u16At(bytes, 2);
  if (count + 2 != bytes.size() || n + 6 > count) return false;
  std::string name = bytes.substr(4, n);
  // The length comes to count - n - 6: for a count of 21 and a 10-byte name, 5 bytes.
  std::string body = bytes.substr(4 + n, count + 2 - 4 - n - 4);
  uint32_t stored = 0;
  for (int i = 0; i < 4; ++i)
    stored |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[bytes.size() - 4 + i])) << (8 * i);
  if (stored != adlerOf(body)) return false;
  if (typeName) *typeName = std::move(name);
  if (payload) *payload = std::move(body);
  return true;
}

FakeGameServer::FakeGameServer() : FakeGameServer(Options{}) {}

FakeGameServer::FakeGameServer(Options options) {
  listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listen_ < 0) throw std::runtime_error("stand-in server: socket failed");
  int on = 1;
  ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // Set on the listening socket before listen, because accepted sockets take their buffer size
  // from it.
  if (options.receiveBuffer > 0)
    ::setsockopt(listen_, SOL_SOCKET, SO_RCVBUF, &options.receiveBuffer, sizeof options.receiveBuffer);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname then reports.
  address.sin_port = 0;
  if (::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listen_, 8) != 0)
    throw std::runtime_error("stand-in server: bind/listen failed");
  socklen_t size = sizeof address;
  ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  // acceptLocked accepts until there is nothing left, which would block the thread on a blocking
  // socket.
  setNonBlocking(listen_);

  int pipeFds[2];
  if (::pipe(pipeFds) != 0) throw std::runtime_error("stand-in server: pipe failed");
  wakeRead_ = pipeFds[0];
  wakeWrite_ = pipeFds[1];
  // The read end is drained until empty, and a write to a full pipe must not block the caller.
  setNonBlocking(wakeRead_);
  setNonBlocking(wakeWrite_);
  // Started last, since run uses the descriptors set up above.
  thread_ = std::thread(&FakeGameServer::run, this);
}

FakeGameServer::~FakeGameServer() {
  {
    // The thread must have ended before the descriptors are closed, so the flag is set and the
    // poll woken before the join.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake();
  thread_.join();
  if (client_ >= 0) ::close(client_);
  ::close(listen_);
  ::close(wakeRead_);
  ::close(wakeWrite_);
}

// The result can be ignored: if the pipe is full, the bytes in it already wake the poll.
void FakeGameServer::wake() {
  const char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(wakeWrite_, &byte, 1);
}

// A second handler for the same type replaces the first.
void FakeGameServer::on(const std::string& requestType, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_[requestType] = std::move(handler);
}

void FakeGameServer::reply(const std::string& requestType, const google::protobuf::Message& message) {
  // Framed once, here, so later changes to the message do not reach the replies.
  std::string frame = encodeFrame(message);
  on(requestType, [frame](const ReceivedFrame&) { return std::vector<std::string>{frame}; });
}

// The wake matters because an idle poll has no timeout and would not notice the new step.
void FakeGameServer::addStep(Step step) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    script_.push_back(std::move(step));
  }
  wake();
}

void FakeGameServer::send(const std::string& bytes) {
  addStep(Step{StepKind::Bytes, bytes});
}

void FakeGameServer::pause(std::chrono::milliseconds duration) {
  Step step{StepKind::Pause, {}};
  step.duration = duration;
  addStep(std::move(step));
}

// Ten bytes with chunks {3, 4} go out as 3, pause, 4, pause, 3. Chunks reaching past the end are
// cut short, and those left over are ignored.
void FakeGameServer::sendInChunks(const std::string& bytes, const std::vector<size_t>& chunks,
                                  std::chrono::milliseconds gap) {
  size_t at = 0;
  for (size_t chunk : chunks) {
    if (at >= bytes.size()) break;
    send(bytes.substr(at, chunk));
    pause(gap);
    at += chunk;
  }
  if (at < bytes.size()) send(bytes.substr(at));
}

void FakeGameServer::close() {
  addStep(Step{StepKind::Close, {}});
}

void FakeGameServer::reset() {
  addStep(Step{StepKind::Reset, {}});
}

// While reading is off, received data stays in the socket buffers until they fill. The wake makes
// run rebuild its poll events.
void FakeGameServer::setReading(bool reading) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    reading_ = reading;
  }
  wake();
}

// The predicate runs with mutex_ held, so it must read the members directly and not through the
// locking getters. run notifies after each pass.
template <typename Pred>
bool FakeGameServer::waitFor(std::chrono::milliseconds timeout, Pred pred) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, pred);
}

// Counts from the server's start and over all connections, so a later wait has to ask for the
// running total.
bool FakeGameServer::waitForFrames(const std::string& typeName, size_t count,
                                   std::chrono::milliseconds timeout) {
  return waitFor(timeout, [&] {
    size_t n = 0;
    for (const ReceivedFrame& f : frames_)
      if (f.typeName == typeName) ++n;
    return n >= count;
  });
}

bool FakeGameServer::waitForConnections(size_t count, std::chrono::milliseconds timeout) {
  return waitFor(timeout, [&] { return connections_.size() >= count; });
}

bool FakeGameServer::waitForBytes(size_t connection, size_t count, std::chrono::milliseconds timeout) {
  return waitFor(timeout, [&] {
    return connection < connections_.size() && connections_[connection].received.size() >= count;
  });
}

// Done means handed to the socket, not yet read by the client. It holds at once when nothing was
// queued.
bool FakeGameServer::waitForOutputDone(std::chrono::milliseconds timeout) {
  return waitFor(timeout, [&] { return script_.empty() && writeBuf_.empty(); });
}

// Becomes true only when a read or write notices the end, not when the server itself drops the
// connection. With reading off, the client's close may go unnoticed.
bool FakeGameServer::waitForPeerClosed(size_t connection, std::chrono::milliseconds timeout) {
  return waitFor(timeout,
                 [&] { return connection < connections_.size() && connections_[connection].peerClosed; });
}

std::vector<ReceivedFrame> FakeGameServer::frames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_;
}

size_t FakeGameServer::frameCount(const std::string& typeName) const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  for (const ReceivedFrame& f : frames_)
    if (f.typeName == typeName) ++n;
  return n;
}

std::string FakeGameServer::bytes(size_t connection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connection < connections_.size() ? connections_[connection].received : std::string();
}

size_t FakeGameServer::connectionCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connections_.size();
}

void FakeGameServer::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    pollfd fds[3];
    nfds_t count = 0;
    fds[count++] = pollfd{wakeRead_, POLLIN, 0};
    fds[count++] = pollfd{listen_, POLLIN, 0};
    if (client_ >= 0) {
      short events = 0;
      if (reading_) events |= POLLIN;
      if (!writeBuf_.empty()) events |= POLLOUT;
      fds[count++] = pollfd{client_, events, 0};
    }
    int timeoutMs = -1;
    if (!script_.empty() && script_.front().kind == StepKind::Pause && script_.front().started) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(script_.front().until - Clock::now()).count();
      // A negative timeout would make poll wait without limit, so a pause that is over gives 0.
      timeoutMs = left > 0 ? static_cast<int>(left) : 0;
    } else if (!script_.empty() && client_ >= 0 && writeBuf_.empty()) {
      timeoutMs = 0;  // a step is ready to run
    }

    // Unlocked during the poll, so that callers can queue steps and read the records meanwhile.
    lock.unlock();
    ::poll(fds, count, timeoutMs);
    char drain[64];
    // Left in the pipe, the bytes would make every later poll return at once.
    while (::read(wakeRead_, drain, sizeof drain) > 0) {
    }
    lock.lock();
    if (stopping_) break;

    // The poll results are not looked at: the sockets are non-blocking, so trying each one is
    // enough.
    acceptLocked();
    std::vector<ReceivedFrame> arrived;
    readLocked(arrived);
    if (!arrived.empty()) {
      // The handlers are copied, so that one replaced by on() during the unlocked calls stays
      // valid.
      std::vector<std::pair<Handler, ReceivedFrame>> calls;
      for (const ReceivedFrame& frame : arrived) {
        frames_.push_back(frame);
        auto it = handlers_.find(frame.typeName);
        if (it != handlers_.end()) calls.emplace_back(it->second, frame);
      }
      lock.unlock();
      std::vector<std::string> replies;
      for (auto& [handler, frame] : calls)
        for (std::string& bytes : handler(frame)) replies.push_back(std::move(bytes));
      lock.lock();
      // Replies go behind steps already queued, in the order their frames arrived.
      for (std::string& bytes : replies) script_.push_back(Step{StepKind::Bytes, std::move(bytes)});
    }
    playScriptLocked(Clock::now());
    writeLocked();
    changed_.notify_all();
  }
  changed_.notify_all();
}

// When several clients are waiting, the newest stays and the others are dropped. The script is not
// cleared, so its remaining steps go to the new connection.
void FakeGameServer::acceptLocked() {
  for (;;) {
    const int fd = ::accept(listen_, nullptr, nullptr);
    if (fd < 0) return;
    if (client_ >= 0) dropClientLocked(false);
    // On Linux an accepted socket does not inherit O_NONBLOCK from the listener.
    setNonBlocking(fd);
    client_ = fd;
    writeBuf_.clear();
    connections_.emplace_back();
  }
}

void FakeGameServer::readLocked(std::vector<ReceivedFrame>& arrived) {
  if (client_ < 0 || !reading_) return;
  // While a client is connected, its record is the last one. Dropping the client leaves the record
  // in place, so the reference stays good below.
  Connection& connection = connections_.back();
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::recv(client_, buffer, sizeof buffer, 0);
    if (n > 0) {
      connection.received.append(buffer, static_cast<size_t>(n));
      connection.pending.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
    connection.peerClosed = true;  // orderly close or reset by the client
    dropClientLocked(false);
    break;
  }
  // Cut after the reading loop, so that frames sent just before a close are still recorded and
  // answered.
  std::string& pending = connection.pending;
  size_t at = 0;
  while (pending.size() - at >= 2) {
    // With a count of 21 the frame needs 23 bytes; if only 20 are there, they stay in pending for
    // the next read.
    const size_t need = u16At(pending, at) + 2;
    if (pending.size() - at < need) break;
    ReceivedFrame frame;
    frame.connection = connections_.size() - 1;
    frame.bytes = pending.substr(at, need);
    // A bad frame is still skipped by its own count, at least 2 bytes, so the loop always
    // advances.
    if (!decodeFrame(frame.bytes, &frame.typeName, &frame.payload)) frame.typeName = "(malformed)";
    arrived.push_back(std::move(frame));
    at += need;
  }
  pending.erase(0, at);
}

void FakeGameServer::playScriptLocked(Clock::time_point now) {
  while (!script_.empty() && client_ >= 0) {
    Step& step = script_.front();
    switch (step.kind) {
      case StepKind::Bytes:
        if (!writeBuf_.empty()) return;  // the previous chunk goes out alone
        writeBuf_ = std::move(step.bytes);
        script_.pop_front();
        writeLocked();
        break;
      case StepKind::Pause:
        if (!writeBuf_.empty()) return;
        // The time starts when the pause reaches the front with all earlier output written, not
        // when it was queued.
        if (!step.started) {
          step.started = true;
          step.until = now + step.duration;
        }
        if (now < step.until) return;
        script_.pop_front();
        break;
      case StepKind::Close:
        if (!writeBuf_.empty()) return;
        dropClientLocked(false);
        script_.pop_front();
        break;
      case StepKind::Reset:
        // Unlike the other steps it does not wait for writeBuf_, whose rest is thrown away by the
        // drop.
        dropClientLocked(true);
        script_.pop_front();
        break;
    }
  }
  // Without a connection, a close or reset has nothing to act on.
  while (client_ < 0 && !script_.empty() &&
         (script_.front().kind == StepKind::Close || script_.front().kind == StepKind::Reset))
    script_.pop_front();
}

void FakeGameServer::writeLocked() {
  while (client_ >= 0 && !writeBuf_.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // could end the test process.
    const ssize_t n = ::send(client_, writeBuf_.data(), writeBuf_.size(), MSG_NOSIGNAL);
    if (n > 0) {
      writeBuf_.erase(0, static_cast<size_t>(n));
      continue;
    }
    // What could not be sent stays in writeBuf_, and run then polls for POLLOUT.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    connections_.back().peerClosed = true;
    dropClientLocked(false);
  }
}

void FakeGameServer::dropClientLocked(bool abortive) {
  if (client_ < 0) return;
  if (abortive) {
    // Lingering for zero seconds makes close send an RST and discard unsent data.
    linger off{1, 0};
    ::setsockopt(client_, SOL_SOCKET, SO_LINGER, &off, sizeof off);
  } else {
    ::shutdown(client_, SHUT_RDWR);
  }
  ::close(client_);
  client_ = -1;
  writeBuf_.clear();
}

}  // namespace ghtest
