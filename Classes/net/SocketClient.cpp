/*
 * Takes one non-blocking socket through its life: Create makes the descriptor, Connect waits for
 * the handshake, and Send, Recv and Wait then serve the connection until Shutdown and Close. The
 * only state is m_socket, where -1 means no descriptor. Send and Recv hand back errno, which
 * hasError sorts into real failures and reasons to wait and retry.
 */
#include "net/SocketClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Log.h"

SocketClient::~SocketClient() {
  Close();
}

int SocketClient::Create(int domain, int type, int protocol) {
  Close();
  m_socket = ::socket(domain, type, protocol);
  if (m_socket < 0) {
    m_socket = -1;
    stage::log("socket create error ");
    return 0;
  }
  int on = 1;
  if (::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
    stage::log("s_SocketClient\tbind fail\n");
    Close();
    return 0;
  }
  const int flags = ::fcntl(m_socket, F_GETFL, 0);
  if (flags < 0 || ::fcntl(m_socket, F_SETFL, flags | O_NONBLOCK) != 0) {
    stage::log("socket create error ");
    Close();
    return 0;
  }
  stage::log("socket create OK ");
  return 1;
}

int SocketClient::Connect(const char* ip, uint16_t port) {
  if (m_socket < 0) return 0;
  sockaddr_in address;
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = ::inet_addr(ip);
  address.sin_port = htons(port);

  if (::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    // A non-blocking connect normally reports EINPROGRESS, and an interrupted one also carries on
    // in the background, so neither is a failure yet.
    if (error != EINPROGRESS && error != EINTR) {
      Close();
      return 0;
    }
    // The connection is on its way: wait until the socket is writable, then ask it how it went.
    pollfd waitFor{m_socket, POLLOUT, 0};
    int ready;
    do {
      ready = ::poll(&waitFor, 1, kConnectTimeoutSeconds * 1000);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
      Close();
      return 0;
    }
    // A refused connection makes the socket writable too; only a pending error of 0 means success.
    int pending = 0;
    socklen_t size = sizeof pending;
    if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &pending, &size) != 0 || pending != 0) {
      Close();
      return 0;
    }
  }
  // No lingering: closing lets the system deliver what is still queued in the background, so the
  // main thread never waits in close.
  return 1;
}

int SocketClient::Send(const char* data, int length, int flags, int* written, int* error) {
  stage::log("Send************,%d", length);
  int done = 0;
  *error = 0;
  // Example: of 100 bytes the system takes 60, then reports EAGAIN. *written is 60 and the result
  // -1, so SocketAgent::sendLoop resumes with the remaining 40.
  while (done < length) {
    const ssize_t n = ::send(m_socket, data + done, static_cast<size_t>(length - done), flags | MSG_NOSIGNAL);
    if (n <= 0) {
      *error = n < 0 ? errno : 0;
      *written = done;
      return -1;
    }
    done += static_cast<int>(n);
  }
  *written = done;
  return done;
}

ssize_t SocketClient::Recv(char* buffer, size_t size, int flags, int* error) {
  const ssize_t n = ::recv(m_socket, buffer, size, flags);
  *error = n < 0 ? errno : 0;
  return n;
}

int SocketClient::Wait(short events, int wakeFd, int timeoutMs) const {
  pollfd fds[2] = {{m_socket, events, 0}, {wakeFd, POLLIN, 0}};
  const nfds_t count = wakeFd >= 0 ? 2 : 1;
  const int ready = ::poll(fds, count, timeoutMs);
  if (ready < 0) return errno == EINTR ? 0 : -1;
  // poll reports POLLERR and POLLHUP unasked, so a broken socket also gives 1. The wake descriptor
  // is left unread, so one stop request can wake both threads.
  return fds[0].revents != 0 ? 1 : 0;
}

bool SocketClient::hasError(int error) {
  return error != 0 && error != EAGAIN && error != EWOULDBLOCK && error != EINTR && error != EINPROGRESS;
}

// The descriptor number stays taken until Close, so the other thread cannot hit an unrelated file
// that was given the same number.
void SocketClient::Shutdown() {
  if (m_socket >= 0) ::shutdown(m_socket, SHUT_RDWR);
}

void SocketClient::Close() {
  if (m_socket < 0) return;
  ::shutdown(m_socket, SHUT_RDWR);
  ::close(m_socket);
  m_socket = -1;
}
