// The loopback stand-ins of the user system and the game server as one program, so that the desktop
// host can run against them on one machine. The game server answers every request of the stand-in's
// reply table (tests/support/ReplyTable.h: the login chain and each screen subsystem's requests) for a
// small player (tests/support/LoginFixture.h: a bag of cards of the shipped card table, a team, SP
// skills); the user system signs with the secret of the given settings file.
//
//   ghdevserver --settings IN [--write-settings OUT] [--bag N] [--new-player] [--unfinished-course]
//               [--show TYPE]... [-- COMMAND ARGS...]
//
//   --settings IN         a host settings file (apps/desktop/settings.example.json): its signing
//                         secret parts are the stand-in's; the rest is copied to OUT
//   --write-settings OUT  writes a settings file for the host: IN with the user system's address
//                         and the SDK's login-check endpoint pointing at the stand-in, and absolute
//                         paths (the store, unless IN names one, is UserDefault.json beside OUT)
//   --bag N               the player's bag holds N cards (more water cards after the fixture's own)
//   --new-player          the account has no player yet: the start button opens the first-time
//                         course; once the course's end has come the player exists and is done
//   --unfinished-course   the player exists but has not finished the first-time course: the start
//                         button opens the course's home step
//   --show TYPE           at the end, prints each request of that type ("GH.sendCard_req") that the
//                         game server received, with its fields
//   -- COMMAND ARGS...    runs the command (the host) and ends with it, with its exit status;
//                         without one, serves until SIGINT or SIGTERM
//
// Both stand-ins listen on 127.0.0.1 on ports of their own, printed at start. At the end it prints how
// many requests of each type the game server received ("ghdevserver: received 1 GH.sendCard_req").

#include <json/reader.h>
#include <json/writer.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/FakeGameServer.h"
#include "support/FakeUserSystem.h"
#include "support/LoginFixture.h"
#include "support/ReplyTable.h"

namespace {

void usage() {
  std::fprintf(stderr,
               "usage: ghdevserver --settings IN [--write-settings OUT] [--bag N] [--new-player] "
               "[--unfinished-course] [--show TYPE]... [-- COMMAND ARGS...]\n");
}

bool readJson(const std::string& file, Json::Value* out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  const std::string content = text.str();
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  return reader->parse(content.data(), content.data() + content.size(), out, &errors) && out->isObject();
}

std::string text(const Json::Value& v) {
  return v.isString() ? v.asString() : std::string();
}

std::string absolute(const std::filesystem::path& base, const std::string& path) {
  std::filesystem::path p(path);
  if (p.is_relative()) p = base / p;
  return p.lexically_normal().string();
}

bool writeSettings(const std::string& inFile, Json::Value settings, const std::string& outFile,
                   const std::string& userSystemBase, int userSystemPort) {
  const std::filesystem::path inBase = std::filesystem::absolute(inFile).parent_path();
  const std::filesystem::path outPath = std::filesystem::absolute(outFile);
  std::error_code ec;
  std::filesystem::create_directories(outPath.parent_path(), ec);

  settings["userSystem"]["host"] = "127.0.0.1";
  settings["userSystem"]["port"] = userSystemPort;
  settings["sdk"]["loginCheckUrl"] = userSystemBase + "/user/any/login/check/";
  if (settings["resourceRoot"].isString())
    settings["resourceRoot"] = absolute(inBase, settings["resourceRoot"].asString());
  if (settings["storePath"].isString() && !settings["storePath"].asString().empty()) {
    settings["storePath"] = absolute(inBase, settings["storePath"].asString());
  } else {
    settings["storePath"] = (outPath.parent_path() / "UserDefault.json").string();
  }

  Json::StreamWriterBuilder writer;
  writer["indentation"] = "  ";
  const std::string tmp = outPath.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << Json::writeString(writer, settings) << "\n";
    if (!out) return false;
  }
  std::filesystem::rename(tmp, outPath, ec);
  return !ec;
}

// Runs the command and waits for it; SIGINT and SIGTERM that reach this program are handed on to it.
int runCommand(const std::vector<std::string>& command, const sigset_t& stopSignals) {
  std::vector<char*> args;
  for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) {
    std::perror("ghdevserver: fork");
    return 1;
  }
  if (child == 0) {
    sigprocmask(SIG_UNBLOCK, &stopSignals, nullptr);
    execvp(args[0], args.data());
    std::perror("ghdevserver: exec");
    _exit(127);
  }
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
    if (done < 0 && errno != EINTR) return 1;
    timespec wait{0, 50 * 1000 * 1000};
    const int signal = sigtimedwait(&stopSignals, nullptr, &wait);
    if (signal > 0) kill(child, SIGTERM);
  }
}

// How many requests of each type came, and the fields of those of the types asked for.
void printReceived(const std::vector<ghtest::ReceivedFrame>& frames, const std::vector<std::string>& shown) {
  std::map<std::string, size_t> counts;
  for (const ghtest::ReceivedFrame& frame : frames) ++counts[frame.typeName];
  for (const auto& [type, count] : counts) std::printf("ghdevserver: received %zu %s\n", count, type.c_str());
  const google::protobuf::DescriptorPool* pool = google::protobuf::DescriptorPool::generated_pool();
  for (const ghtest::ReceivedFrame& frame : frames) {
    if (std::find(shown.begin(), shown.end(), frame.typeName) == shown.end()) continue;
    const google::protobuf::Descriptor* type = pool->FindMessageTypeByName(frame.typeName);
    if (type == nullptr) continue;
    std::unique_ptr<google::protobuf::Message> message(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
    message->ParsePartialFromString(frame.payload);
    std::printf("ghdevserver: %s { %s }\n", frame.typeName.c_str(), message->ShortDebugString().c_str());
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string inFile;
  std::string outFile;
  std::vector<std::string> command;
  ghtest::PlayerFixture player;
  std::vector<std::string> shown;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--settings" && i + 1 < argc) {
      inFile = argv[++i];
    } else if (arg == "--write-settings" && i + 1 < argc) {
      outFile = argv[++i];
    } else if (arg == "--show" && i + 1 < argc) {
      shown.emplace_back(argv[++i]);
    } else if (arg == "--bag" && i + 1 < argc) {
      char* end = nullptr;
      const unsigned long count = std::strtoul(argv[++i], &end, 10);
      if (end == argv[i] || *end != '\0' || count == 0 || count > 1000) {
        usage();
        return 2;
      }
      player.fillBag(count);
    } else if (arg == "--new-player") {
      player.createPlayerRet = 0;
    } else if (arg == "--unfinished-course") {
      player.courseFlag = 0;
    } else if (arg == "--") {
      for (++i; i < argc; ++i) command.emplace_back(argv[i]);
    } else {
      usage();
      return 2;
    }
  }
  Json::Value settings;
  if (inFile.empty() || !readJson(inFile, &settings)) {
    if (!inFile.empty()) std::fprintf(stderr, "ghdevserver: %s is no readable JSON object\n", inFile.c_str());
    usage();
    return 2;
  }

  // The stop signals wait for sigwait / sigtimedwait; blocked before any thread starts, so that the
  // stand-ins' threads never take them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  ghtest::FakeGameServer gameServer;
  ghtest::serveGame(gameServer, player);

  ghtest::FakeUserSystem::Options options;
  options.secretFirst = text(settings["userSystem"]["secretFirst"]);
  options.secretSecond = text(settings["userSystem"]["secretSecond"]);
  options.gameServerIp = "127.0.0.1";
  options.gameServerPort = gameServer.port();
  ghtest::FakeUserSystem userSystem(options);
  if (!userSystem.start()) {
    std::fprintf(stderr, "ghdevserver: the user system cannot listen\n");
    return 1;
  }
  const std::string base = userSystem.clientSettings().baseUrl();
  std::printf("ghdevserver: user system on %s, game server on 127.0.0.1:%u\n", base.c_str(),
              static_cast<unsigned>(gameServer.port()));

  if (!outFile.empty()) {
    if (!writeSettings(inFile, settings, outFile, base, userSystem.port())) {
      std::fprintf(stderr, "ghdevserver: cannot write %s\n", outFile.c_str());
      return 1;
    }
    std::printf("ghdevserver: host settings in %s\n", outFile.c_str());
  }
  std::fflush(stdout);

  int status = 0;
  if (!command.empty()) {
    status = runCommand(command, stopSignals);
  } else {
    int signal = 0;
    sigwait(&stopSignals, &signal);
  }
  userSystem.stop();
  std::printf("ghdevserver: %zu user-system requests, %zu game-server frames\n", userSystem.requestCount(),
              gameServer.frames().size());
  printReceived(gameServer.frames(), shown);
  return status;
}
