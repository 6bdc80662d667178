#include "net/SocketAgent.h"

#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"
#include "engine/NotificationCenter.h"

namespace {

// The pause of both threads between two passes.
constexpr std::chrono::microseconds kPass{100};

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
}

SocketAgent::~SocketAgent() {
  endConnection();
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
}

bool SocketAgent::Send(FramePtr frame) {
  if (!frame || frame->getLength() == 0) return false;
  if (!m_connected) return false;
  std::lock_guard<std::mutex> lock(m_sendMutex);
  s_SendQueue.push_back(std::move(frame));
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
  m_cutter.feed(data, size, [this](const char* bytes, int) {
    FramePtr frame = makeFrame("");
    if (!frame->DeCode(bytes)) return;
    std::lock_guard<std::mutex> lock(m_recvMutex);
    s_RecvQueue.push_back(std::move(frame));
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
      continue;
    } else if (SocketClient::hasError(error)) {
      connectionBroke();
      continue;
    }
    std::this_thread::sleep_for(kPass);
  }
  std::lock_guard<std::mutex> lock(m_recvMutex);
  s_RecvQueue.clear();
}

void SocketAgent::sendLoop() {
  while (!need_quit) {
    {
      std::lock_guard<std::mutex> lock(m_sendMutex);
      if (!s_SendQueue.empty()) {
        SessionProtocol* head = s_SendQueue.front().get();
        stage::log("send  *****************%s", head->typeName().c_str());
        int written = 0;
        int error = 0;
        const int result = m_client->Send(head->ToCharArray() + m_headWritten,
                                          head->getLength() - m_headWritten, 0, &written, &error);
        if (result >= 0) {
          s_SendQueue.pop_front();
          m_headWritten = 0;
        } else {
          m_headWritten += written;
          if (SocketClient::hasError(error)) connectionBroke();
          stage::log("Send Failed!!!!!");
        }
      }
    }
    std::this_thread::sleep_for(kPass);
  }
  stage::log("!!!!Send Thread Quit!!!!");
  std::lock_guard<std::mutex> lock(m_sendMutex);
  s_SendQueue.clear();
  m_headWritten = 0;
}
