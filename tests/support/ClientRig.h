#pragma once
// The client in-process on stepped time, against the loopback stand-ins of the user system and the
// game server. See tests/support/README.md.
//
//   ghtest::ClientRig rig;                       // stand-ins started, the client's state fresh
//   rig.launch();                                // the application object's launch
//   ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
//   ASSERT_TRUE(rig.tap(GameLogo::kStartButtonName));
//
// Time: the Director runs frames of 1/60 s of its own clock. The connection's threads, the HTTP
// worker and the stand-ins run in real time, so every wait steps one frame, checks its condition,
// and gives the threads a short real pause (ClientRigOptions::framePause) before the next frame. A
// wait gives up after its deadline in frames (kDefaultFrames unless given).
//
// Fresh state: the constructor brings the process-wide client state back to what a new process has
// (Director, main-thread queue, HTTP worker, connection and MessageCenter, SDK bridge and framework,
// KxParams login entries, sound, the whole game state through GameManager::restoreDefaults, and the
// screen registrations: ScreenLinks cleared, then registerScreens() as at launch) and gives the
// key-value store a file of its own in a temporary folder. Registrations a test makes after the
// constructor stay (the launch registers nothing again). The destructor takes it all down again.
// The configuration tables are loaded once per process. One rig at a time; main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Probe.h"
#include "engine/Scene.h"
#include "support/FakeGameServer.h"
#include "support/FakeUserSystem.h"
#include "support/LoginFixture.h"

class GameApplication;
class GameLogo;

namespace testsupport {
class TempDir;
}

namespace ghtest {

struct ClientRigOptions {
  // The shipped resources (the build passes the repository's Resources folder).
  std::string resourceRoot;
  float frameWidth = 640;
  float frameHeight = 1136;

  // The signing secret the client and the user-system stand-in share (dummy values).
  std::string secretFirst = "rig-first";
  std::string secretSecond = "rig-second";
  // What the user system hands out for the login: "guid" and "osuserid".
  std::string guid = "g-77";
  int64_t osuserid = 4242;

  // The SDK stand-in (auto mode): the user id a login brings, its channel, frames until it succeeds.
  std::string sdkUserId = "u123";
  std::string channelId = "000255";
  int loginDelayFrames = 3;
  // The installation UUID the Java side hands out.
  std::string uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

  // The game-server stand-in answers every request of the reply table (ReplyTable.h: the login chain
  // and each subsystem's requests) for this player when serveGame is set; otherwise the test answers
  // (gameServer().send) or installs handlers itself. A test's own gameServer().on or reply replaces
  // the table's answer of that request.
  PlayerFixture player;
  bool serveGame = true;

  // The user-system requests' connect and read time-outs (real seconds).
  double httpTimeoutSeconds = 6;
  // The real pause between the frames of a wait.
  std::chrono::microseconds framePause{500};
};

class ClientRig {
 public:
  // 200 s of the Director's clock.
  static constexpr int kDefaultFrames = 12000;

  ClientRig();
  explicit ClientRig(ClientRigOptions options);
  ~ClientRig();
  ClientRig(const ClientRig&) = delete;
  ClientRig& operator=(const ClientRig&) = delete;

  const ClientRigOptions& options() const { return options_; }
  FakeUserSystem& userSystem() { return *userSystem_; }
  FakeGameServer& gameServer() { return *gameServer_; }

  // The application object's launch (screen layout, start scene, channel, SDK plug-ins), then one
  // frame, so that the start scene is on stage.
  void launch();

  // --- time
  // Frames of 1/60 s, each followed by the real pause.
  void step(int frames = 1);
  // Steps until the condition holds (checked before each frame); false when the deadline passed.
  bool waitUntil(const std::function<bool()>& condition, int maxFrames = kDefaultFrames);
  // A node of that name or kind is reachable in the running scene (stage::inspect::reachOf: on the
  // running scene, visible with its ancestors, its centre inside the frame and inside every scroll
  // view, table view, clipping node or list band that holds it, enabled with its menu when it is a
  // button or a control).
  bool waitForNode(const std::string& nameOrKind, int maxFrames = kDefaultFrames);
  // The running scene is, or directly holds, a node of that name or kind ("GameLogo", "homePage").
  bool waitForScene(const std::string& nameOrKind, int maxFrames = kDefaultFrames);
  // The same, for a scene that came on stage after the count of scene switches given (sceneSwitches()
  // read before the step that leaves the scene).
  bool waitForNewScene(const std::string& nameOrKind, uint64_t switchesBefore,
                       int maxFrames = kDefaultFrames);
  // How many scenes have come on stage so far (the Director's count, which only grows).
  uint64_t sceneSwitches() const;
  // The game-server stand-in has received that many frames of the type ("GH.Connection_req").
  bool waitForRequest(const std::string& typeName, size_t count = 1, int maxFrames = kDefaultFrames);
  // The user-system stand-in has received that many requests on the path.
  bool waitForHttpRequest(const std::string& path, size_t count = 1, int maxFrames = kDefaultFrames);

  // --- what the player does (each is followed by one frame)
  // Taps the centre of the first reachable node of that name or kind through the touch dispatcher, as
  // a finger would; false when none is reachable.
  bool tap(const std::string& nameOrKind);
  // Waits until the node is reachable and the waiting overlay is not shown (as a player waits for the
  // sign to go), then taps it; false when the deadline passed first.
  bool tapWhenIdle(const std::string& nameOrKind, int maxFrames = kDefaultFrames);
  // Types into the named edit box (editing begins if needed) and, when asked, presses return; false
  // when no such edit box is reachable.
  bool typeText(const std::string& editBoxName, const std::string& text, bool pressReturn = true);
  // Drags a finger from one point to another (design points) through the touch dispatcher in equal
  // moves, one frame after each, then lifts it and runs one frame more.
  void drag(const stage::Point& from, const stage::Point& to, int steps = 10);
  // The same from the centre of the first reachable node of that name or kind, by the given distance;
  // false when none is reachable.
  bool drag(const std::string& nameOrKind, const stage::Point& by, int steps = 10);
  // Scrolls the list that holds the node (stage::inspect::ScrollTo) until it is reachable; false,
  // with the reason in lastScrollFailure(), when scrolling gives up or the deadline passes.
  bool scrollTo(const std::string& nameOrKind, int maxFrames = kDefaultFrames);
  const std::string& lastScrollFailure() const { return scrollFailure_; }

  // --- what the screen shows
  stage::Scene* scene() const;
  // The first reachable node of that name or kind in the running scene, else the first one at all
  // (a hidden label's text can still be read), or null.
  stage::Node* find(const std::string& nameOrKind) const;
  template <typename T>
  T* findAs(const std::string& name) const {
    return dynamic_cast<T*>(find(name));
  }
  // The running scene's first child of that kind (a screen), or null.
  template <typename T>
  T* screenOfKind() const {
    return stage::inspect::childOfKind<T>(scene());
  }
  // Some node of that name or kind is reachable.
  bool isReachable(const std::string& nameOrKind) const;
  // The shared waiting overlay is shown.
  bool waitingOverlayShown() const;
  // The label's text / the sprite's image of the named node (empty when none).
  std::string textOf(const std::string& name) const;
  // The running scene's tree (stage::inspect::dumpTree), for failure messages.
  std::string tree() const;
  // The start scene on stage, or null.
  GameLogo* startScene() const;

  // --- what the servers were sent
  // The type names the game server received, in order, without heartbeats; connection -1: all.
  std::vector<std::string> requestNames(int connection = -1) const;
  // The last request of type T the game server received, parsed (partially: requests may leave
  // required fields unset); empty when none came.
  template <typename T>
  T lastRequest() const {
    T request;
    for (const ReceivedFrame& frame : gameServer_->frames())
      if (frame.typeName == T::descriptor()->full_name()) request.ParsePartialFromString(frame.payload);
    return request;
  }
  // The paths the user system received, in order.
  std::vector<std::string> httpPaths() const;

 private:
  void resetClientState();
  void takeDownConnection();

  ClientRigOptions options_;
  std::unique_ptr<testsupport::TempDir> storeDir_;
  std::unique_ptr<FakeGameServer> gameServer_;
  std::unique_ptr<FakeUserSystem> userSystem_;
  std::unique_ptr<GameApplication> application_;
  std::string scrollFailure_;
};

}  // namespace ghtest
