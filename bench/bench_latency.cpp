// Receive latency over loopback: the time from a reply's last byte written by the server to its
// frame queued for delivery, over many replies (default 1,000).
//
// A small server of its own (one thread, blocking socket) writes each reply but its last byte,
// waits a random 0-300 us (so that the replies fall on every phase of the client's threads), takes
// the time and writes the last byte. The main thread watches the receive queue without sleeping,
// takes the time when the frame is there, and takes the frame off before the next reply. The replies
// are a mix of a heartbeat (tiny), a battle round report and a 150-card bag (several reads).
//
//   bench_latency [--replies N] [--stderr]
//
// The log lines are kept in memory (a LogCapture) as in bench_receive; with --stderr they go to
// standard error as in the desktop host (run it with 2>/dev/null or 2>FILE).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "net/SessionProtocol.h"
#include "net/SocketAgent.h"
#include "proto/Glimmerhold.pb.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t nowNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

std::string frameOf(const google::protobuf::Message& message) {
  const std::string payload = message.SerializePartialAsString();
  SessionProtocol frame(message.GetTypeName());
  frame.EnCode(payload.data(), static_cast<int>(payload.size()));
  return std::string(frame.ToCharArray(), static_cast<size_t>(frame.getLength()));
}

std::vector<std::string> replies() {
  GH::Heartbeat_res heartbeat;
  heartbeat.set_ret(0);
  GH::FightMessage_res round;
  for (int p = 0; p < 5; ++p) {
    auto* hit = round.add_fightnormalmessage();
    hit->set_fightinfo_playerid(1000 + p);
    for (int t = 0; t < 3; ++t) {
      hit->add_fightinfo_targetid(t);
      hit->add_fightinfo_effectvalue(350 + 17 * t);
    }
  }
  round.set_round(3);
  GH::GetCardsBagInfo_res bag;
  for (int i = 0; i < 150; ++i) {
    auto* card = bag.add_carddata();
    card->set_id(10001 + i % 97);
    card->set_lv(1 + i % 60);
    card->set_exp(1000 + 37 * i);
    card->set_cardindex(2000000 + i);
  }
  return {frameOf(heartbeat), frameOf(round), frameOf(bag)};
}

bool sendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 1000;
  bool toStderr = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--replies") == 0 && i + 1 < argc) count = std::max(1, std::atoi(argv[++i]));
    if (std::strcmp(argv[i], "--stderr") == 0) toStderr = true;
  }
  std::unique_ptr<stage::LogCapture> capture;
  if (!toStderr) capture = std::make_unique<stage::LogCapture>();

  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    std::fprintf(stderr, "bench_latency: no listening socket\n");
    return 1;
  }

  const std::vector<std::string> mix = replies();
  std::atomic<int64_t> lastByteAt{0};
  std::atomic<int> taken{0};  // replies the main thread has taken off the queue
  std::atomic<bool> serverFailed{false};
  std::thread server([&] {
    const int fd = ::accept(listener, nullptr, nullptr);
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> gap(0, 300);
    for (int i = 0; i < count && !serverFailed; ++i) {
      const std::string& frame = mix[static_cast<size_t>(i) % mix.size()];
      if (!sendAll(fd, frame.data(), frame.size() - 1)) serverFailed = true;
      std::this_thread::sleep_for(std::chrono::microseconds(gap(random)));
      lastByteAt = nowNanos();
      if (!sendAll(fd, frame.data() + frame.size() - 1, 1)) serverFailed = true;
      while (taken.load() <= i && !serverFailed) {
      }
    }
    ::close(fd);
  });

  SocketAgent agent;
  if (!agent.create("127.0.0.1", ntohs(address.sin_port))) {
    std::fprintf(stderr, "bench_latency: no connection\n");
    serverFailed = true;
    server.join();
    return 1;
  }
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count && !serverFailed; ++i) {
    while (agent.receivedCount() == 0 && !serverFailed) {
    }
    const int64_t queuedAt = nowNanos();
    micros.push_back(static_cast<double>(queuedAt - lastByteAt.load()) / 1e3);
    agent.Recv();
    if (capture) capture->clear();
    taken = i + 1;
  }
  server.join();
  agent.Disconnect();
  ::close(listener);
  if (serverFailed || micros.size() != static_cast<size_t>(count)) {
    std::fprintf(stderr, "bench_latency: the exchange broke off after %zu replies\n", micros.size());
    return 1;
  }

  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  const auto at = [&](double q) {
    const size_t k = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(k, sorted.size() - 1)];
  };
  double sum = 0;
  for (double v : sorted) sum += v;
  std::printf("latency, last byte written to frame queued, %d replies (log to %s):\n", count,
              toStderr ? "standard error" : "memory");
  std::printf("  median %.1f us, p99 %.1f us, min %.1f us, mean %.1f us, max %.1f us\n", at(0.5), at(0.99),
              sorted.front(), sum / static_cast<double>(sorted.size()), sorted.back());
  return 0;
}
