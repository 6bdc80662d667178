#pragma once
// The one connection to the game server and its two threads.
//
// The main thread connects (create, Reconnect), queues frames for writing (Send) and takes at most
// one received frame per call (Recv), which it posts on the notification centre under its type name.
// The receive thread reads the stream in chunks of at most 2,048 bytes, cuts and decodes the frames
// and queues them; the send thread writes the queued frames, continuing a frame whose write stopped
// part-way at its first unwritten byte, so that every frame reaches the stream whole and once.
//
// Ownership: the descriptor belongs to the main thread. A thread that sees the connection break only
// raises the stop flag, clears the connected flag and shuts the socket down; the main thread closes
// it after both threads have ended (Disconnect), and a new connection starts its threads only after
// the old ones have been joined, with the kept bytes and both queues emptied. Frames change threads
// only as FramePtrs handed over under the queues' mutexes.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Ref.h"
#include "net/FrameCutter.h"
#include "net/SessionProtocol.h"
#include "net/SessionTransport.h"
#include "net/SocketClient.h"

class SocketAgent : public stage::Ref, public SessionTransport {
 public:
  // The read size of the receive thread.
  static constexpr size_t kReadSize = 2048;

  // The process's agent, made on first use. Its connection is ended when the process exits.
  static SocketAgent* getInstance();

  // An agent of its own (tests and tools); the client uses getInstance().
  SocketAgent();
  ~SocketAgent() override;

  // First connection: connects on the calling (main) thread and, when that worked, remembers the
  // address and starts both threads. An earlier connection of this agent is ended first. Returns the
  // connected flag.
  bool create(const char* ip, uint16_t port);
  // Queues the frame when connected, drops it otherwise. Returns the connected flag.
  bool Send(FramePtr frame) override;
  // Posts the oldest received frame, if any, under its type name; one frame per call. A frame with
  // an empty type name is dropped unposted. A call made from inside an observer returns at once.
  // Nothing is delivered once the connection has broken. Returns 0.
  int Recv() override;
  // Stops both threads, waits for them, closes the socket and empties both queues. Returns 1.
  int Disconnect();
  // When not connected: ends what is left of the old connection and connects again to the address
  // of the last successful create; on success starts the send thread and then the receive thread.
  // Returns the connected flag.
  bool Reconnect();
  SocketClient* getSocketClient() { return m_client.get(); }

  // What the receive thread does with every chunk it reads: cut the frames, decode each and queue
  // the well-formed ones. Only one thread at a time: the receive thread, or a caller (tests,
  // benchmarks) while no connection runs.
  void receiveBytes(const char* data, size_t size);

  bool isConnected() const { return m_connected.load(); }
  bool needQuit() const { return need_quit.load(); }
  // Main thread: whether connection threads exist (running or waiting to be joined).
  bool hasThreads() const { return m_recvThread.joinable() || m_sendThread.joinable(); }
  size_t receivedCount() const;
  size_t sendingCount() const;
  const std::string& address() const { return m_ip; }
  uint16_t port() const { return m_port; }

 private:
  void startThreads(bool sendFirst);
  void endConnection();
  void connectionBroke();
  void recvLoop();
  void sendLoop();

  std::atomic<bool> need_quit{false};
  std::atomic<bool> m_connected{false};
  std::unique_ptr<SocketClient> m_client;

  mutable std::mutex m_recvMutex;
  std::deque<FramePtr> s_RecvQueue;
  mutable std::mutex m_sendMutex;
  std::deque<FramePtr> s_SendQueue;
  int m_headWritten = 0;  // bytes of the send queue's head already written (under the send mutex)

  std::string m_ip;
  uint16_t m_port = 0;

  char recvBuff[kReadSize];
  FrameCutter m_cutter;  // the kept bytes of an unfinished frame

  std::thread m_recvThread;
  std::thread m_sendThread;
  bool m_delivering = false;  // main thread: a post of Recv is running
};
