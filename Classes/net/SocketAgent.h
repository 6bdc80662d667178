#pragma once
// The one connection to the game server and its two threads.
//
// The main thread connects (create, Reconnect), queues frames for writing (Send) and takes at most
// one received frame per call (Recv), which it posts on the notification centre under its type name.
// The receive thread reads the stream in chunks of at most 2,048 bytes, cuts and decodes the frames
// and queues them; the send thread writes the queued frames, continuing a frame whose write stopped
// part-way at its first unwritten byte, so that every frame reaches the stream whole and once.
//
// Neither thread runs while there is nothing to do: the receive thread waits until the socket is
// readable, the send thread until a frame is queued (and, while the peer takes no more bytes, until
// the socket is writable again). A stop request (Disconnect, Reconnect, the destructor, or one thread
// seeing the connection break) wakes both at once through a wake descriptor and the send queue's
// condition variable.
//
// The receive queue is capped (kMaxQueuedFrames, kMaxQueuedBytes): the main thread takes one frame
// per rendered frame, so a peer that sends faster than that for long is not a game server the client
// can follow. Past the cap the connection is dropped as if the peer had closed it.
//
// Ownership: the descriptor belongs to the main thread. A thread that sees the connection break only
// raises the stop flag, clears the connected flag and shuts the socket down; the main thread closes
// it after both threads have ended (Disconnect), and a new connection starts its threads only after
// the old ones have been joined, with the kept bytes and both queues emptied. Frames change threads
// only as FramePtrs handed over under the queues' mutexes.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Ref.h"
#include "net/FrameCutter.h"
#include "net/FrameQueue.h"
#include "net/SessionProtocol.h"
#include "net/SessionTransport.h"
#include "net/SocketClient.h"

class SocketAgent : public stage::Ref, public SessionTransport {
 public:
  // The read size of the receive thread.
  static constexpr size_t kReadSize = 2048;
  // The most the receive queue holds. A session keeps a handful of frames queued, rarely more than a
  // few hundred kilobytes (the largest reply, a full card bag, is tens of kilobytes). The caps lie
  // far above that and still bound what a peer can make the client hold: 16 MiB, where 3,000 frames
  // of the largest size would be 200 MB.
  static constexpr size_t kMaxQueuedFrames = 16384;
  static constexpr size_t kMaxQueuedBytes = 16 * 1024 * 1024;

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
  // the well-formed ones. A frame that would take the queue past its cap is not queued: the
  // connection is then broken (the stop flag raised, a log line), and nothing more is queued until a
  // new connection starts. Only one thread at a time: the receive thread, or a caller (tests,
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
  // Raises the stop flag, clears the connected flag, shuts the socket down and wakes both threads.
  // Never called with the send mutex held.
  void connectionBroke();
  // Wakes both threads wherever they wait (the stop flag is already raised).
  void wakeThreads();
  // Waits until the socket is ready for events or a stop request comes.
  void waitForSocket(short events);
  void recvLoop();
  void sendLoop();

  std::atomic<bool> need_quit{false};
  std::atomic<bool> m_connected{false};
  std::unique_ptr<SocketClient> m_client;

  mutable std::mutex m_recvMutex;
  FrameQueue s_RecvQueue;
  mutable std::mutex m_sendMutex;
  std::condition_variable m_sendWork;  // a frame was queued, or a stop request came
  std::deque<FramePtr> s_SendQueue;
  int m_headWritten = 0;  // bytes of the send queue's head already written (under the send mutex)

  // Readable from a stop request until new threads start (an eventfd; -1 if none could be made,
  // and then the threads look at the stop flag every kNoWakeMillis).
  int m_wakeFd = -1;

  std::string m_ip;
  uint16_t m_port = 0;

  char recvBuff[kReadSize];
  FrameCutter m_cutter;  // the kept bytes of an unfinished frame

  std::thread m_recvThread;
  std::thread m_sendThread;
  bool m_delivering = false;  // main thread: a post of Recv is running
};
