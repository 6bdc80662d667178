#include "net/SocketAgent.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"
#include "engine/NotificationCenter.h"

namespace {

// Without a wake descriptor the threads look at the stop flag this often while they wait.
constexpr int kNoWakeMillis = 10;

void nameThread(const char* name) {
  pthread_setname_np(pthread_self(), name);
}

}  // namespace

SocketAgent* SocketAgent::getInstance() {
  static SocketAgent* agent = [] {
    auto* made = new SocketAgent();
    // No connection thread may outlive the process's own teardown.
    std::atexit([] { SocketAgent::getInstance()->Disconnect(); });
    return made;
  }();
  return agent;
}

SocketAgent::SocketAgent() : m_client(std::make_unique<SocketClient>()) {
  std::memset(recvBuff, 0, sizeof recvBuff);
  m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (m_wakeFd < 0) stage::log("no wake descriptor: the connection threads poll their stop flag");
}

SocketAgent::~SocketAgent() {
  endConnection();
  if (m_wakeFd >= 0) ::close(m_wakeFd);
}

bool SocketAgent::create(const char* ip, uint16_t port) {
  if (hasThreads() || m_client->hasSocket()) Disconnect();
  m_connected = false;
  // A socket that could not be made is never connected.
  if (!m_client->Create(AF_INET, SOCK_STREAM, 0)) return false;
  if (!m_client->Connect(ip, port)) return false;
  m_connected = true;
  m_port = port;
  m_ip = ip;
  startThreads(false);
  stage::log("Start Thread Recv Send!!");
  return true;
}

bool SocketAgent::Reconnect() {
  if (m_connected) return true;
  endConnection();
  if (m_ip.empty()) return false;
  if (!m_client->Create(AF_INET, SOCK_STREAM, 0)) return false;
  if (!m_client->Connect(m_ip.c_str(), m_port)) return false;
  m_connected = true;
  startThreads(true);
  stage::log("Start Thread Recv Send!!");
  return true;
}

int SocketAgent::Disconnect() {
  endConnection();
  return 1;
}

void SocketAgent::endConnection() {
  m_connected = false;
  need_quit = true;
  wakeThreads();
  if (m_recvThread.joinable()) m_recvThread.join();
  if (m_sendThread.joinable()) m_sendThread.join();
  m_client->Close();
  {
    std::lock_guard<std::mutex> lock(m_recvMutex);
    s_RecvQueue.clear();
  }
  std::lock_guard<std::mutex> lock(m_sendMutex);
  s_SendQueue.clear();
  m_headWritten = 0;
}

void SocketAgent::startThreads(bool sendFirst) {
  // Nothing of an earlier connection may reach this one.
  m_cutter.clear();
  {
    std::lock_guard<std::mutex> lock(m_recvMutex);
    s_RecvQueue.clear();
  }
  {
    std::lock_guard<std::mutex> lock(m_sendMutex);
    s_SendQueue.clear();
    m_headWritten = 0;
  }
  // The old threads are gone: the wake descriptor's stop request is spent.
  if (m_wakeFd >= 0) {
    uint64_t requests = 0;
    [[maybe_unused]] ssize_t n = ::read(m_wakeFd, &requests, sizeof requests);
  }
  need_quit = false;
  if (sendFirst) {
    m_sendThread = std::thread(&SocketAgent::sendLoop, this);
    m_recvThread = std::thread(&SocketAgent::recvLoop, this);
  } else {
    m_recvThread = std::thread(&SocketAgent::recvLoop, this);
    m_sendThread = std::thread(&SocketAgent::sendLoop, this);
  }
}

void SocketAgent::connectionBroke() {
  need_quit = true;
  m_connected = false;
  m_client->Shutdown();
  wakeThreads();
}

void SocketAgent::wakeThreads() {
  if (m_wakeFd >= 0) {
    const uint64_t request = 1;
    [[maybe_unused]] ssize_t n = ::write(m_wakeFd, &request, sizeof request);
  }
  // Taking the mutex orders the raised stop flag before the send thread's next look at it, so that
  // the notification cannot fall between its look and its wait.
  { std::lock_guard<std::mutex> lock(m_sendMutex); }
  m_sendWork.notify_all();
}

void SocketAgent::waitForSocket(short events) {
  const int timeout = m_wakeFd >= 0 ? -1 : kNoWakeMillis;
  if (m_client->Wait(events, m_wakeFd, timeout) < 0) {
    // Not a state of the socket: the wait itself cannot be made, and every pass would fail alike.
    stage::log("connection wait failed");
    connectionBroke();
  }
}

bool SocketAgent::Send(FramePtr frame) {
  if (!frame || frame->getLength() == 0) return false;
  if (!m_connected) return false;
  {
    std::lock_guard<std::mutex> lock(m_sendMutex);
    s_SendQueue.push_back(std::move(frame));
  }
  m_sendWork.notify_one();
  return true;
}

int SocketAgent::Recv() {
  if (m_delivering) return 0;
  if (need_quit) return 0;
  FramePtr frame;
  {
    std::lock_guard<std::mutex> lock(m_recvMutex);
    if (s_RecvQueue.empty()) return 0;
    frame = std::move(s_RecvQueue.front());
    s_RecvQueue.pop_front();
  }
  stage::log("Start Recv~~~~~start");
  if (const char* name = frame->GetProtocolName()) {
    struct Delivering {
      bool& flag;
      explicit Delivering(bool& f) : flag(f) { flag = true; }
      ~Delivering() { flag = false; }
    } delivering(m_delivering);
    stage::NotificationCenter::getInstance()->postNotification(name, frame.get());
  }
  frame.reset();
  stage::log("Start Recv~~~~~end");
  return 0;
}

void SocketAgent::receiveBytes(const char* data, size_t size) {
  m_cutter.feed(data, size, [this](const char* bytes, int length) {
    // Once the connection has broken nothing more is queued (it would never be delivered).
    if (need_quit) return;
    FramePtr frame = makeFrame("");
    if (!frame->DeCode(bytes)) return;
    size_t frames = 0;
    size_t queued = 0;
    {
      std::lock_guard<std::mutex> lock(m_recvMutex);
      frames = s_RecvQueue.size();
      queued = s_RecvQueue.bytes();
      if (frames < kMaxQueuedFrames && queued + static_cast<size_t>(length) <= kMaxQueuedBytes) {
        s_RecvQueue.push_back(std::move(frame));
        return;
      }
    }
    stage::log("receive queue full (%zu frames, %zu bytes): connection dropped", frames, queued);
    connectionBroke();
  });
}

size_t SocketAgent::receivedCount() const {
  std::lock_guard<std::mutex> lock(m_recvMutex);
  return s_RecvQueue.size();
}

size_t SocketAgent::sendingCount() const {
  std::lock_guard<std::mutex> lock(m_sendMutex);
  return s_SendQueue.size();
}

void SocketAgent::recvLoop() {
  nameThread("gh-recv");
  for (;;) {
    if (need_quit) {
      stage::log("!!!!Recv Thread Quit!!!!");
      break;
    }
    std::memset(recvBuff, 0, sizeof recvBuff);
    int error = 0;
    const ssize_t n = m_client->Recv(recvBuff, sizeof recvBuff, 0, &error);
    if (n > 0) {
      stage::log("------------------------------------------------");
      stage::log("receive id ***  result %d  ", static_cast<int>(n));
      receiveBytes(recvBuff, static_cast<size_t>(n));
      stage::log("m_SocketClient Recv\n");
    } else if (n == 0) {
      stage::log("Connection closed\n");
      connectionBroke();
    } else if (SocketClient::hasError(error)) {
      connectionBroke();
    } else {
      // Nothing to read: sleep until there is, or until a stop request.
      waitForSocket(POLLIN);
    }
  }
  std::lock_guard<std::mutex> lock(m_recvMutex);
  s_RecvQueue.clear();
}

void SocketAgent::sendLoop() {
  nameThread("gh-send");
  std::unique_lock<std::mutex> lock(m_sendMutex);
  for (;;) {
    m_sendWork.wait(lock, [this] { return need_quit || !s_SendQueue.empty(); });
    if (need_quit) break;
    SessionProtocol* head = s_SendQueue.front().get();
    stage::log("send  *****************%s", head->typeName().c_str());
    int written = 0;
    int error = 0;
    const int result = m_client->Send(head->ToCharArray() + m_headWritten, head->getLength() - m_headWritten,
                                      0, &written, &error);
    if (result >= 0) {
      s_SendQueue.pop_front();
      m_headWritten = 0;
      continue;
    }
    // The frame stays at the head with the count of its bytes already written: the next pass goes
    // on from its first unwritten byte.
    m_headWritten += written;
    const bool broke = SocketClient::hasError(error);
    lock.unlock();
    if (broke) connectionBroke();
    stage::log("Send Failed!!!!!");
    // The peer takes no more bytes for now: sleep until it does, or until a stop request.
    if (!broke) waitForSocket(POLLOUT);
    lock.lock();
  }
  lock.unlock();
  stage::log("!!!!Send Thread Quit!!!!");
  lock.lock();
  s_SendQueue.clear();
  m_headWritten = 0;
}
