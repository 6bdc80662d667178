#pragma once
// A thin wrapper of one non-blocking IPv4 stream socket.
//
// The descriptor is opened and closed on the main thread only, while no connection thread runs; the
// two connection threads use it at the same time (one reads, one writes) and may shut it down, which
// the operating system allows.

#include <sys/types.h>

#include <cstdint>

class SocketClient {
 public:
  // How long a connect may wait for the server's answer on the main thread.
  static constexpr int kConnectTimeoutSeconds = 5;

  SocketClient() = default;
  ~SocketClient();
  SocketClient(const SocketClient&) = delete;
  SocketClient& operator=(const SocketClient&) = delete;

  // socket(domain, type, protocol), SO_REUSEADDR, non-blocking. 1 on success; 0 on failure, with
  // the descriptor closed again.
  int Create(int domain, int type, int protocol);
  // Connects to the dotted IPv4 address, waiting at most kConnectTimeoutSeconds. 1 when the
  // connection is up; 0 when it was refused, failed or timed out (the socket is then closed).
  int Connect(const char* ip, uint16_t port);

  // Writes length bytes, calling send until all are out. Returns length, or -1 when a send call
  // returned 0 or -1 first; *written then holds the bytes written before that call and *error the
  // failing call's errno (0 when it wrote nothing without an error). Never raises SIGPIPE.
  int Send(const char* data, int length, int flags, int* written, int* error);
  // One recv call; its result as it is, and *error the errno of a failed call.
  ssize_t Recv(char* buffer, size_t size, int flags, int* error);

  // Waits until the socket is ready for events (POLLIN or POLLOUT), has an error or a hang-up, or
  // wakeFd (when not -1) becomes readable; timeoutMs -1 waits as long as it takes. 1: the socket is
  // ready (its next call tells how); 0: woken, timed out or interrupted; -1: the wait itself failed.
  int Wait(short events, int wakeFd, int timeoutMs) const;

  // True when error is a real failure rather than "not ready yet" (EAGAIN, EWOULDBLOCK, EINTR,
  // EINPROGRESS) or no error at all (0).
  static bool hasError(int error);

  // Shuts both directions down and keeps the descriptor (safe while the threads still use it).
  void Shutdown();
  // Shuts down and closes; then there is no descriptor. Harmless without one.
  void Close();

  int getSocket() const { return m_socket; }
  bool hasSocket() const { return m_socket >= 0; }

  int Init() { return 0; }
  int Clean() { return 0; }

 private:
  int m_socket = -1;
};
