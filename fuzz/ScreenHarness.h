#pragma once
// The screens in-process for the screen targets. Once per process: the shipped resources, the tables
// and the key-value store (ClientHarness). For each input: the client state of a new process (every
// screen registered), a message centre over a transport of the harness's own that keeps the requests
// and sends nothing, the start scene with the login chain of the stand-in's player answered (the
// player has finished the first-time course), and then the screen the input's first byte picks,
// put on stage by its entry in the target's table. The rest of the input is a list of steps:
//
//   op % 8   what follows             what it does
//   0        index, u16 n, n bytes    a reply of the type at that index among the types something
//                                     observes now (then a few that nobody observes), its payload
//                                     the bytes parsed partially (missing required fields allowed)
//   1        name NUL, u16 n, bytes   the same for the type of that full name (a name outside the
//                                     schema: the bytes as they are)
//   2        index, u16 n, n bytes    the type as for 0, the bytes as they are
//   3        k                        1 + k % 60 frames of 1/60 s
//   4        k                        one long frame of (1 + k % 16) / 4 s (timers, long actions)
//   5        index                    a tap on the reachable named button at that index
//   6        name NUL                 a tap on the first reachable button of that name
//   7                                 the stand-in answers the requests sent so far
//
// Replies are framed and posted as the connection posts them (tests/support/Delivery.h). Taps go
// through the touch dispatcher at the node's centre, then a frame runs. An input runs at most
// kMaxSteps steps and kMaxFrames frames. Afterwards it is checked that a scene runs and holds one of
// the client's screens (the one put on stage, or another a path of the client led to), and that the
// frame loop still runs.
//
// Seeds: with GH_FUZZ_WRITE_SEEDS=<folder> in the environment the first input writes the target's
// seeds instead (fuzz/README.md): for each screen the stand-in's answers to what it asks on stage,
// then the same after each of its first ten buttons and after each of its first four rows and cells
// (nodes named by kind and id, tapped by name), and the same with every number at an int limit; with
// GH_FUZZ_WRITE_DICT=<file> also the dictionary. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/LoginFixture.h"

namespace ghtest {
class ReplyTable;
}

class GameManager;
namespace google {
namespace protobuf {
class Message;
}
}  // namespace google
namespace stage {
class Scene;
}

namespace ghfuzz {

class ScreenSession {
 public:
  static constexpr int kMaxSteps = 48;
  static constexpr int kMaxFrames = 600;
  static constexpr size_t kMaxPayload = 4096;

  // The login chain of this player (the stand-in's default player: one who has finished the course).
  explicit ScreenSession(const ghtest::PlayerFixture& player = ghtest::PlayerFixture());
  ~ScreenSession();
  ScreenSession(const ScreenSession&) = delete;
  ScreenSession& operator=(const ScreenSession&) = delete;

  GameManager* gm() const;
  const ghtest::PlayerFixture& player() const { return player_; }
  stage::Scene* scene() const;

  // --- what an entry does to put its screen on stage
  // n frames of 1/60 s.
  void frames(int n);
  // The scene opened by its name (ScreenLinks), then a frame.
  bool openScene(const char* name);
  // The scene built by a factory of its own (one no name opens), then a frame.
  template <typename Factory>
  void openWith(void (Factory::*build)()) {
    (Factory::template make<Factory>()->*build)();
    frames(1);
  }
  // The stand-in's answers (made on first use); an entry may replace some before it asks.
  ghtest::ReplyTable& table();
  // A reply posted as the connection posts one.
  void deliver(const google::protobuf::Message& reply);
  // Frames as the stand-in sends them (a maker's answer), delivered in order.
  void deliverAnswers(const std::vector<std::string>& frames);
  // The stand-in's answers to the requests sent so far, delivered, and then, a frame later each, to
  // what they made the client ask, for a few rounds.
  void serve();
  // The stand-in's answer frames to a request of the caller's own (not delivered).
  std::vector<std::string> ask(const google::protobuf::Message& request);
  // Frames until the named node is reachable (at most maxFrames), then a tap on it and a frame.
  bool tapWhenReachable(const std::string& name, int maxFrames = 120);

  // --- the steps (ScreenHarness.cpp)
  void runSteps(const uint8_t* data, size_t size);
  // The check after the steps.
  void checkStillRunning();

  // The seed writer's record of the steps that replay what happened since the last take.
  void setRecording(bool on) { recording_ = on; }
  std::string takeRecord();
  void recordFrames(int n);
  bool recordedTap(const std::string& name);
  // Every number of the replies the stand-in gives at an int limit from now on (seeds).
  void setStretched(bool on) { stretched_ = on; }
  // The names of the reachable buttons, in tree order.
  std::vector<std::string> reachableButtons() const;
  // The names of the reachable rows and cells (named by kind and id, "dungeon1"), in tree order.
  std::vector<std::string> reachableRows() const;
  // The message types something observes now.
  std::vector<std::string> observedTypes() const;

 private:
  struct State;
  void deliverFrame(const std::string& typeName, const std::string& payload);
  void deliverTyped(const std::string& typeName, const std::string& bytes);
  std::string chosenType(uint8_t index) const;

  ghtest::PlayerFixture player_;
  std::unique_ptr<State> state_;
  int framesRun_ = 0;
  bool recording_ = false;
  bool stretched_ = false;
  std::string record_;
};

struct ScreenEntry {
  const char* name;  // in seed names
  std::function<void(ScreenSession&)> open;
  // Changes to the stand-in's player before the login (none: the default player).
  std::function<void(ghtest::PlayerFixture&)> player = nullptr;
};

// The entry point of a screen target: the first byte picks the entry, the rest are steps.
int runScreenTarget(const std::vector<ScreenEntry>& screens, const uint8_t* data, size_t size);

}  // namespace ghfuzz
