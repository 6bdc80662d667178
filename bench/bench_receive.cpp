// The connection's hot paths.
//
//  - Receive path: bytes as the receive thread reads them (chunks of 2,048) to observers called, for
//    a mix of replies: one 150-card bag, one friend list of 50, four battle round reports and two
//    heartbeats, with one or two typed handlers per reply (as a screen and the shared player frame
//    may both observe one reply). A handler reads a field of the frame's parsed message, which is
//    parsed once however many handlers the post reaches.
//  - Receive to queue: the same bytes to frames queued and taken off again, no observer (the
//    connection's own share of the receive path).
//  - Bare parse: ParseFromArray of the same payloads into their typed messages, nothing else; and
//    the same into messages on an arena, as delivery parses them.
//  - Send path: a builder call to the frame queued, per request.
//
// The log lines of both paths are formatted and kept in memory (a LogCapture), not written out.
// After the runs the program prints the receive path's cost per message against the bare parse's.

#include <benchmark/benchmark.h>
#include <google/protobuf/arena.h>

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "net/MessageCenter.h"
#include "net/ReplyObserver.h"
#include "net/SessionProtocol.h"
#include "net/SocketAgent.h"
#include "proto/Glimmerhold.pb.h"

namespace {

GH::GetCardsBagInfo_res cardBag() {
  GH::GetCardsBagInfo_res bag;
  bag.set_ret(0);
  for (int i = 0; i < 150; ++i) {
    auto* card = bag.add_carddata();
    card->set_id(10001 + i % 97);
    card->set_lv(1 + i % 60);
    card->set_skill_lv(1 + i % 5);
    card->set_exp(1000 + 37 * i);
    card->set_cardindex(2000000 + i);
  }
  return bag;
}

GH::GetFriendBag_res friendList() {
  GH::GetFriendBag_res list;
  list.set_requesttype(0);
  list.set_ret(0);
  for (int i = 0; i < 50; ++i) {
    auto* f = list.add_frienddata();
    f->set_friendid(300000 + i);
    f->set_level(10 + i);
    f->set_name("Player" + std::to_string(i));
    f->set_headiconname("head_" + std::to_string(i % 20) + ".png");
    f->set_lefttime(i * 13);
    f->set_hasmessage(i % 3 == 0);
    f->set_maincardid(10001 + i);
    f->set_fightcapacity(5000 + 111 * i);
  }
  return list;
}

GH::FightMessage_res roundReport() {
  GH::FightMessage_res round;
  round.set_combinationtype(2);
  for (int p = 0; p < 5; ++p) {
    auto* hit = round.add_fightnormalmessage();
    hit->set_fightinfo_playerid(p < 2 ? -1 - p : 1000 + p);
    hit->set_fightinfo_isskill(p % 2);
    for (int t = 0; t < 3; ++t) {
      hit->add_fightinfo_targetid(t);
      hit->add_fightinfo_effectvalue(350 + 17 * t);
      hit->add_fightinfo_effectresult(1);
      hit->add_fightinfo_gold(20);
      hit->add_fightinfo_exp(15);
      hit->add_fightinfo_isdropcard(0);
    }
  }
  for (int b = 0; b < 3; ++b) {
    auto* hit = round.add_bossmessage();
    hit->set_fightinfo_playerid(b);
    hit->set_fightinfo_isskill(0);
    hit->add_fightinfo_targetid(1000 + b);
    hit->add_fightinfo_effectvalue(900);
    hit->add_fightinfo_effectresult(1);
  }
  round.set_spadd(12);
  round.set_betmultiple(1);
  round.set_betgold(0);
  round.set_winstatus(-1);
  round.set_round(3);
  return round;
}

struct Reply {
  std::string typeName;
  std::string payload;
  std::function<bool(const char*, int)> bareParse;
  std::function<bool(const char*, int)> bareArenaParse;
};

template <typename T>
Reply replyOf(const T& message) {
  return Reply{message.GetTypeName(), message.SerializeAsString(),
               [](const char* data, int size) {
                 T parsed;
                 bool ok = parsed.ParseFromArray(data, size);
                 benchmark::DoNotOptimize(parsed);
                 return ok;
               },
               [](const char* data, int size) {
                 google::protobuf::ArenaOptions options;
                 options.start_block_size = 4096;
                 google::protobuf::Arena arena(options);
                 T* parsed = google::protobuf::Arena::CreateMessage<T>(&arena);
                 bool ok = parsed->ParseFromArray(data, size);
                 benchmark::DoNotOptimize(parsed);
                 return ok;
               }};
}

const std::vector<Reply>& mix() {
  static const std::vector<Reply> replies = [] {
    std::vector<Reply> r;
    r.push_back(replyOf(cardBag()));
    r.push_back(replyOf(friendList()));
    for (int i = 0; i < 4; ++i) r.push_back(replyOf(roundReport()));
    GH::Heartbeat_res heartbeat;
    heartbeat.set_ret(0);
    for (int i = 0; i < 2; ++i) r.push_back(replyOf(heartbeat));
    return r;
  }();
  return replies;
}

std::string frameBytes(const Reply& reply) {
  SessionProtocol frame(reply.typeName);
  frame.EnCode(reply.payload.data(), static_cast<int>(reply.payload.size()));
  return std::string(frame.ToCharArray(), static_cast<size_t>(frame.getLength()));
}

// Typed reply handlers as the screens write them.
struct Handler : stage::Ref {
  int64_t seen = 0;
  template <typename Reply>
  void onReply(const Reply& reply) {
    ++seen;
    benchmark::DoNotOptimize(&reply);
  }
  void observe() {
    observeReply(this, &Handler::onReply<GH::GetCardsBagInfo_res>);
    observeReply(this, &Handler::onReply<GH::GetFriendBag_res>);
    observeReply(this, &Handler::onReply<GH::FightMessage_res>);
    observeReply(this, &Handler::onReply<GH::Heartbeat_res>);
  }
};

void BM_ReceivePath(benchmark::State& state) {
  stage::LogCapture log;
  std::string stream;
  for (const Reply& r : mix()) stream += frameBytes(r);
  SocketAgent agent;
  stage::RefPtr<MessageCenter> center = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&agent));
  std::vector<Handler> handlers(static_cast<size_t>(state.range(0)));
  for (Handler& handler : handlers) handler.observe();
  auto* centre = stage::NotificationCenter::getInstance();
  // The friend list and the heartbeat reply already have the MessageCenter's own observers besides.

  const size_t messages = mix().size();
  size_t logLines = 0;
  for (auto _ : state) {
    for (size_t at = 0; at < stream.size(); at += SocketAgent::kReadSize) {
      agent.receiveBytes(stream.data() + at, std::min(SocketAgent::kReadSize, stream.size() - at));
    }
    for (size_t i = 0; i < messages; ++i) center->UpdateSession();
    if (logLines == 0) logLines = log.lines().size();
    log.clear();
  }
  state.counters["log_lines"] = static_cast<double>(logLines);
  for (Handler& handler : handlers) {
    centre->removeAllObservers(&handler);
    if (handler.seen != static_cast<int64_t>(state.iterations() * messages))
      state.SkipWithError("lost replies");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(messages));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_ReceivePath)->Arg(1)->Arg(2)->ArgName("observers");

// The connection's own share of the receive path: the same bytes cut, decoded, queued and taken off
// the queue one per pump, with no observer registered (nothing is parsed).
void BM_ReceiveToQueue(benchmark::State& state) {
  stage::LogCapture log;
  std::string stream;
  for (const Reply& r : mix()) stream += frameBytes(r);
  SocketAgent agent;
  const size_t messages = mix().size();
  for (auto _ : state) {
    for (size_t at = 0; at < stream.size(); at += SocketAgent::kReadSize) {
      agent.receiveBytes(stream.data() + at, std::min(SocketAgent::kReadSize, stream.size() - at));
    }
    for (size_t i = 0; i < messages; ++i) agent.Recv();
    log.clear();
  }
  if (agent.receivedCount() != 0) state.SkipWithError("frames left behind");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(messages));
}
BENCHMARK(BM_ReceiveToQueue);

void BM_BareParse(benchmark::State& state) {
  const size_t messages = mix().size();
  for (auto _ : state) {
    for (const Reply& r : mix()) {
      benchmark::DoNotOptimize(r.bareParse(r.payload.data(), static_cast<int>(r.payload.size())));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(messages));
}
BENCHMARK(BM_BareParse);

// The same into messages on an arena (as delivery parses), for the share of the allocations.
void BM_BareArenaParse(benchmark::State& state) {
  const size_t messages = mix().size();
  for (auto _ : state) {
    for (const Reply& r : mix()) {
      benchmark::DoNotOptimize(r.bareArenaParse(r.payload.data(), static_cast<int>(r.payload.size())));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(messages));
}
BENCHMARK(BM_BareArenaParse);

// One log line as the receive path writes them, for the share of the log in the figures above.
void BM_LogLine(benchmark::State& state) {
  stage::LogCapture log;
  int n = 0;
  for (auto _ : state) {
    stage::log("m_iSessionLen = %d, dataLen =%d", 3120, 5909 - (n & 7));
    if ((++n & 63) == 0) log.clear();
  }
}
BENCHMARK(BM_LogLine);

// The send queue as SocketAgent keeps it, without the thread that empties it.
class QueueTransport : public SessionTransport {
 public:
  bool Send(FramePtr frame) override {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(frame));
    if (queue_.size() >= 1024) queue_.clear();
    return true;
  }
  int Recv() override { return 0; }

 private:
  std::mutex mutex_;
  std::deque<FramePtr> queue_;
};

void BM_SendPath(benchmark::State& state) {
  stage::LogCapture log;
  QueueTransport transport;
  stage::RefPtr<MessageCenter> center = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&transport));
  const std::vector<int> materials = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
  for (auto _ : state) {
    center->getMission(1001);
    center->sendMePlayingCardInfo(1001, 2000017, -1);
    center->cardStrength(1001, materials, 2000001);
    center->sendMessageToFriend(1001, 300007, "see you in the dungeon");
    log.clear();
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_SendPath);

// Keeps the time per iteration of each run for the closing comparison.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions, the median stands for the benchmark.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      nanosPerIteration[name] = run.GetAdjustedRealTime();
      auto lines = run.counters.find("log_lines");
      if (lines != run.counters.end()) logLines = lines->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nanosPerIteration;
  double logLines = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& t = reporter.nanosPerIteration;
  auto bare = t.find("BM_BareParse");
  auto bareArena = t.find("BM_BareArenaParse");
  auto send = t.find("BM_SendPath");
  const double messages = static_cast<double>(mix().size());
  auto line = t.find("BM_LogLine");
  for (const char* observers : {"1", "2"}) {
    auto receive = t.find(std::string("BM_ReceivePath/observers:") + observers);
    if (receive == t.end() || bare == t.end()) continue;
    std::printf(
        "%s observer(s) a reply: receive path %.0f ns per message, bare parse %.0f ns per message, "
        "ratio %.2f\n",
        observers, receive->second / messages, bare->second / messages, receive->second / bare->second);
    if (bareArena != t.end())
      std::printf("  against a bare parse on an arena (%.0f ns per message): ratio %.2f\n",
                  bareArena->second / messages, receive->second / bareArena->second);
    if (line != t.end()) {
      const double logNanos = reporter.logLines * line->second;
      std::printf(
          "of which %.0f log lines per mix, about %.0f ns per message; without them the ratio is about "
          "%.2f\n",
          reporter.logLines, logNanos / messages, (receive->second - logNanos) / bare->second);
    }
  }
  auto queue = t.find("BM_ReceiveToQueue");
  if (queue != t.end() && bare != t.end()) {
    std::printf(
        "of the receive path, bytes to frames queued and taken off: %.0f ns per message (%.2f of the bare "
        "parse)\n",
        queue->second / messages, queue->second / bare->second);
  }
  if (send != t.end()) std::printf("send path %.0f ns per request\n", send->second / 4.0);
  benchmark::Shutdown();
  return 0;
}
