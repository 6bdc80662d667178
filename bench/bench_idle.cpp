// The connection at rest: CPU time of the client process while it is connected and idle.
//
// Starts the devserver (tools/devserver) as a child process, connects the process's SocketAgent to
// its game server, installs the 15-second tick and a per-frame pump (what the start scene does while
// it waits at its start button) and runs the frame loop at 60 frames a second. After a settling time
// it measures a window of wall time that contains one heartbeat tick and prints, per thread of this
// process, the CPU time spent per second of wall time and the wake-ups (context switches), then the
// whole process's figure.
//
//   bench_idle [--settle SECONDS] [--window SECONDS]     (defaults: 8 and 10)
//
// The log lines go to standard error as in the desktop host; run it with 2>/dev/null to keep the
// terminal quiet.

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "net/ManagerHelper.h"
#include "net/MessageCenter.h"
#include "net/SocketAgent.h"
#include "proto/Glimmerhold.pb.h"

namespace {

struct ThreadTimes {
  std::string name;
  double cpuSeconds = 0;   // user + system
  long long switches = 0;  // voluntary + involuntary context switches
};

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// CPU time of each thread from /proc/self/task/<tid>/schedstat (nanoseconds on the CPU), and its
// context switches from .../status.
std::map<int, ThreadTimes> sampleThreads() {
  std::map<int, ThreadTimes> out;
  DIR* dir = ::opendir("/proc/self/task");
  if (dir == nullptr) return out;
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const int tid = std::atoi(entry->d_name);
    const std::string base = std::string("/proc/self/task/") + entry->d_name;
    ThreadTimes t;
    t.name = readFile(base + "/comm");
    if (!t.name.empty() && t.name.back() == '\n') t.name.pop_back();
    unsigned long long onCpu = 0;
    if (std::sscanf(readFile(base + "/schedstat").c_str(), "%llu", &onCpu) == 1) t.cpuSeconds = onCpu / 1e9;
    std::istringstream status(readFile(base + "/status"));
    std::string line;
    while (std::getline(status, line)) {
      long long n = 0;
      if (std::sscanf(line.c_str(), "voluntary_ctxt_switches: %lld", &n) == 1 ||
          std::sscanf(line.c_str(), "nonvoluntary_ctxt_switches: %lld", &n) == 1)
        t.switches += n;
    }
    out[tid] = t;
  }
  ::closedir(dir);
  return out;
}

// The devserver as a child, its standard output read for the game server's port.
struct DevServer {
  pid_t pid = -1;
  uint16_t port = 0;

  bool start() {
    int out[2];
    if (::pipe(out) != 0) return false;
    pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::execl(GH_DEVSERVER, GH_DEVSERVER, "--settings", GH_DEVSERVER_SETTINGS, static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(out[1]);
    FILE* in = ::fdopen(out[0], "r");
    char line[512];
    while (port == 0 && std::fgets(line, sizeof line, in) != nullptr) {
      const char* at = std::strstr(line, "game server on 127.0.0.1:");
      if (at != nullptr)
        port = static_cast<uint16_t>(std::atoi(at + std::strlen("game server on 127.0.0.1:")));
    }
    // The devserver keeps writing to the pipe only at its end; it is left open until then.
    return port != 0;
  }

  void stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
  }
};

// What the start scene does every frame while it waits at its start button.
class Pump : public stage::Ref, public stage::Updatable {
 public:
  explicit Pump(MessageCenter* center) : center_(center) {}
  void update(float) override { center_->UpdateSession(); }

 private:
  MessageCenter* center_;
};

}  // namespace

int main(int argc, char** argv) {
  double settle = 8;
  double window = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--settle") == 0) settle = std::atof(argv[i + 1]);
    if (std::strcmp(argv[i], "--window") == 0) window = std::atof(argv[i + 1]);
  }

  DevServer server;
  if (!server.start()) {
    std::fprintf(stderr, "bench_idle: the devserver did not start\n");
    server.stop();
    return 1;
  }

  SocketAgent* agent = SocketAgent::getInstance();
  if (!agent->create("127.0.0.1", server.port)) {
    std::fprintf(stderr, "bench_idle: no connection to 127.0.0.1:%u\n", static_cast<unsigned>(server.port));
    server.stop();
    return 1;
  }
  auto center = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(agent));
  ManagerHelper::getInstance()->setMessageCenter(center.get());
  ManagerHelper::setRestartHook([] { SocketAgent::getInstance()->Reconnect(); });
  ManagerHelper::getInstance()->startOrOffConnect(true);
  // One exchange of the login chain, so that the connection has carried traffic both ways.
  center->CreatePlayer(1001);

  stage::Director* director = stage::Director::getInstance();
  auto pump = stage::RefPtr<Pump>::adopt(new Pump(center.get()));
  director->getScheduler()->scheduleUpdate(pump.get(), 0, false);

  const auto frames = [](double seconds) {
    return static_cast<uint64_t>(seconds / stage::Director::kFrameSeconds);
  };
  director->mainLoop(frames(settle));
  const auto before = sampleThreads();
  const auto wallStart = std::chrono::steady_clock::now();
  director->mainLoop(frames(window));
  const auto after = sampleThreads();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  std::printf("idle for %.2f s of wall time, connected, frame loop at 60 frames a second, tick running\n",
              wall);
  std::printf("%8s  %-16s %12s %10s %12s\n", "thread", "name", "cpu ms", "% core", "wake-ups/s");
  double total = 0;
  for (const auto& [tid, t] : after) {
    auto was = before.find(tid);
    const double cpu = t.cpuSeconds - (was != before.end() ? was->second.cpuSeconds : 0);
    const long long switches = t.switches - (was != before.end() ? was->second.switches : 0);
    total += cpu;
    std::printf("%8d  %-16s %12.2f %9.3f%% %12.1f\n", tid, t.name.c_str(), cpu * 1e3, 100 * cpu / wall,
                switches / wall);
  }
  std::printf("process: %.3f%% of one core\n", 100 * total / wall);
  std::fflush(stdout);

  director->getScheduler()->unscheduleUpdate(pump.get());
  ManagerHelper::getInstance()->startOrOffConnect(false);
  ManagerHelper::setRestartHook(nullptr);
  agent->Disconnect();
  server.stop();
  return 0;
}
