// The desktop host: does at launch what the phone application does, then runs the frame loop at 60
// frames a second until the loop ends.
//
//   glimmerhold-desktop --settings FILE [--frame WxH] [--dump-scenes] [--quit-after N] [--quit-on NAME]
//                       [--open NAME] [--tap NAME]... [--type NAME=TEXT]... [--drag NAME=DX,DY]...
//                       [--scroll-to NAME]... [--quit-after-walk]
//
//   --settings FILE   the settings file (see HostSettings.h)
//   --frame WxH       the frame size in pixels (default 640x1136)
//   --dump-scenes     print the running scene's node tree to standard output on each scene change
//   --quit-after N    end the loop after N frames
//   --quit-on NAME    end the loop once a node of that name or kind is reachable (after the walk, if
//                     any)
//
// Walking, as a person would, one step after another in the order given. NAME is a node's name or
// its kind, anywhere in the running scene; a step acts on the first reachable one in tree order.
// Reachable (stage::inspect::reachOf): on the running scene, it and its ancestors visible, its centre
// inside the frame and inside every scroll view, table view, clipping node or list band that holds
// it, and, for a button or a control, a size and it and its menu enabled.
//   --open NAME       once the start button is reachable, open the scene registered under NAME
//                     (ScreenLinks) in the start button's place
//   --tap NAME        tap the node's centre once it is reachable and has stopped moving (or has
//                     moved for two seconds)
//   --type NAME=TEXT  type TEXT into the edit box once it is reachable, then press return
//   --drag NAME=DX,DY press on the node's centre once it is reachable and has stopped moving (as
//                     for a tap), move by (DX, DY) design points (y up) in steps over a few frames,
//                     and lift the finger
//   --scroll-to NAME  drag the list that holds NAME (or, while NAME is not in the tree, the scene's
//                     first list) until NAME is reachable; gives up, and the walk stops there, when
//                     the list no longer moves
//   (every step also waits while the waiting overlay is shown, as a person would)
//   --quit-after-walk end the loop one second after the last step (or once the walk has stopped)
// Each step is printed ("== --tap NAME done"); the next waits at least one frame. When the loop
// ends before the walk is over, the host says which step it was waiting for and why (not found,
// hidden, clipped, disabled, covered by the waiting overlay, ...).
//
// The log goes to standard error. SIGINT and SIGTERM end the loop after the current frame.
// Exit status: 0; 1 when --quit-on was given and its node was not reached, or a walking step was not
// done; 2 for bad arguments or settings.

#include <sys/utsname.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "HostSettings.h"
#include "app/GameApplication.h"
#include "core/GameLogo.h"
#include "core/GameManager.h"
#include "core/Network.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenLinks.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Probe.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "net/SocketAgent.h"
#include "platform/JavaHost.h"
#include "platform/KxJniHelper.h"
#include "platform/KxUtils.h"
#include "platform/PluginChannel.h"
#include "platform/sdk/Framework.h"

namespace {

const char* const kHostVersion = "1.0.0";
const char* const kActivityClass = "com/vorune/sdks/sdkActivity";

std::atomic<bool> g_stopAsked{false};

void onStopSignal(int) {
  g_stopAsked.store(true);
}

// One step of a walk.
struct WalkStep {
  enum Kind { Open, Tap, Type, Drag, ScrollTo } kind;
  std::string name;
  std::string text;  // what --type types, what --drag moves by as given
  stage::Point by;   // what --drag moves by

  std::string describe() const {
    switch (kind) {
      case Open:
        return "--open " + name;
      case Tap:
        return "--tap " + name;
      case Type:
        return "--type " + name + "=" + text;
      case Drag:
        return "--drag " + name + "=" + text;
      default:
        return "--scroll-to " + name;
    }
  }
};

struct Options {
  std::string settingsFile;
  int width = 640;
  int height = 1136;
  bool dumpScenes = false;
  uint64_t quitAfter = 0;
  std::string quitOn;
  std::vector<WalkStep> walk;
  bool quitAfterWalk = false;
};

void usage() {
  std::fprintf(stderr,
               "usage: glimmerhold-desktop --settings FILE [--frame WxH] [--dump-scenes] [--quit-after N] "
               "[--quit-on NAME] [--open NAME] [--tap NAME]... [--type NAME=TEXT]... [--drag NAME=DX,DY]... "
               "[--scroll-to NAME]... [--quit-after-walk]\n");
}

bool parseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--settings") {
      if (!value(&o->settingsFile)) return false;
    } else if (arg == "--frame") {
      if (!value(&v) || std::sscanf(v.c_str(), "%dx%d", &o->width, &o->height) != 2 || o->width <= 0 ||
          o->height <= 0)
        return false;
    } else if (arg == "--dump-scenes") {
      o->dumpScenes = true;
    } else if (arg == "--quit-after") {
      if (!value(&v)) return false;
      char* end = nullptr;
      o->quitAfter = std::strtoull(v.c_str(), &end, 10);
      if (end == v.c_str() || *end != '\0' || o->quitAfter == 0) return false;
    } else if (arg == "--quit-on") {
      if (!value(&o->quitOn) || o->quitOn.empty()) return false;
    } else if (arg == "--open" || arg == "--tap" || arg == "--scroll-to") {
      if (!value(&v) || v.empty()) return false;
      const WalkStep::Kind kind =
          arg == "--open" ? WalkStep::Open : (arg == "--tap" ? WalkStep::Tap : WalkStep::ScrollTo);
      o->walk.push_back({kind, v, "", stage::Point()});
    } else if (arg == "--drag") {
      const size_t equals = value(&v) ? v.rfind('=') : std::string::npos;
      if (equals == std::string::npos || equals == 0) return false;
      const std::string by = v.substr(equals + 1);
      float dx = 0, dy = 0;
      char end = 0;
      if (std::sscanf(by.c_str(), "%f,%f%c", &dx, &dy, &end) != 2) return false;
      o->walk.push_back({WalkStep::Drag, v.substr(0, equals), by, stage::Point(dx, dy)});
    } else if (arg == "--type") {
      const size_t equals = value(&v) ? v.find('=') : std::string::npos;
      if (equals == std::string::npos || equals == 0) return false;
      o->walk.push_back({WalkStep::Type, v.substr(0, equals), v.substr(equals + 1), stage::Point()});
    } else if (arg == "--quit-after-walk") {
      o->quitAfterWalk = true;
    } else {
      return false;
    }
  }
  return !o->settingsFile.empty();
}

// A random (version 4) UUID: the installation UUID the phone's Java side would hand out.
std::string newUuid() {
  std::random_device device;
  std::mt19937_64 random(static_cast<uint64_t>(device()) << 32 ^ device());
  unsigned char bytes[16];
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0f];
  }
  return text;
}

std::string systemVersion() {
  utsname name{};
  if (uname(&name) != 0) return "desktop";
  return std::string(name.sysname) + " " + name.release;
}

// What the library's load entry does that matters without a Java VM: the Java side's methods that
// the client calls, as functions of this host.
void registerJavaSide() {
  JavaHost::registerStringMethod(KxJniHelper::kClassName, "getUuid", [] { return newUuid(); });
  JavaHost::registerStringMethod(KxJniHelper::kClassName, "getAppVersionName",
                                 [] { return std::string(kHostVersion); });
  JavaHost::registerStringMethod(KxJniHelper::kClassName, "getCurrentAndroidVersion",
                                 [] { return systemVersion(); });
  JavaHost::registerVoidMethod(
      kActivityClass, "Exit", [](const std::vector<std::string>&) { stage::Director::getInstance()->end(); });
  JavaHost::registerVoidMethod(kActivityClass, "showDialogx", [](const std::vector<std::string>& args) {
    stage::logTagged("host", "dialog: %s: %s", args.size() > 0 ? args[0].c_str() : "",
                     args.size() > 1 ? args[1].c_str() : "");
  });
  JavaHost::registerVoidMethod(kActivityClass, "showTipDialog", [](const std::vector<std::string>&) {
    stage::logTagged("host", "tip dialog");
  });
  JavaHost::registerVoidMethod(kActivityClass, "ChoosePayMode", [](const std::vector<std::string>& names) {
    stage::logTagged("host", "payment chooser with %zu payment plug-ins", names.size());
  });
}

// The shared waiting overlay is on stage and shown.
bool waitingOverlayShown() {
  NewWorkConnection* overlay = GameManager::getInstance()->getConnectWaitingView();
  return overlay != nullptr && overlay->isShown() && overlay->isVisibleOnStage();
}

// Watches every frame (scheduled directly on the scheduler, never on stage): prints the new scene's
// tree, walks, and ends the loop when asked to.
class Watcher : public stage::Ref, public stage::Updatable {
 public:
  explicit Watcher(const Options& options) : options_(options) {}

  void update(float) override {
    stage::Director* director = stage::Director::getInstance();
    stage::Scene* scene = director->getRunningScene();
    // Scenes are told apart by the Director's count of switches, never by address: a new scene can
    // be given the freed address of the old.
    if (director->getSceneSwitchCount() != seenSwitches_) {
      seenSwitches_ = director->getSceneSwitchCount();
      if (options_.dumpScenes && scene != nullptr) {
        std::printf("== scene %llu (frame %llu)\n%s", static_cast<unsigned long long>(seenSwitches_),
                    static_cast<unsigned long long>(director->getTotalFrames()),
                    stage::inspect::dumpTree(scene).c_str());
        std::fflush(stdout);
      }
    }
    walk(scene, director->getTotalFrames());
    // With a walk, the node to quit on is looked for once the walk is over.
    if (!options_.quitOn.empty() && !reached_ && pendingStep() == nullptr &&
        stage::inspect::findReachable(scene, options_.quitOn) != nullptr) {
      reached_ = true;
      std::printf("== reached \"%s\" (frame %llu)\n", options_.quitOn.c_str(),
                  static_cast<unsigned long long>(director->getTotalFrames()));
      if (options_.dumpScenes && scene != nullptr) std::printf("%s", stage::inspect::dumpTree(scene).c_str());
      std::fflush(stdout);
      director->end();
    }
    if (g_stopAsked.load()) director->end();
  }

  bool reached() const { return reached_; }
  // The first step not done, or null when the walk is over.
  const WalkStep* pendingStep() const {
    return nextStep_ < options_.walk.size() && !stopped_ ? &options_.walk[nextStep_] : nullptr;
  }
  // The step the walk stopped at or still waits for (null when it is over), and why.
  const WalkStep* unfinishedStep() const {
    return nextStep_ < options_.walk.size() ? &options_.walk[nextStep_] : nullptr;
  }
  const std::string& waitingFor() const { return why_; }

 private:
  // Does the next step once it can be done; at most one step a frame (a drag or a scroll spans
  // frames: one touch event each).
  void walk(stage::Scene* scene, uint64_t frame) {
    if (stopped_) {
      if (options_.quitAfterWalk) stage::Director::getInstance()->end();
      return;
    }
    if (frame <= lastStepFrame_ && lastStepFrame_ != 0) return;
    const WalkStep* step = pendingStep();
    if (step == nullptr) {
      if (options_.quitAfterWalk && frame >= lastStepFrame_ + kWalkLingerFrames)
        stage::Director::getInstance()->end();
      return;
    }
    bool done = false;
    if (drag_) {
      // A finger is down: one touch event a frame until it is lifted.
      done = !drag_->next();
      if (done) drag_.reset();
    } else if (scroll_) {
      switch (scroll_->next(scene)) {
        case stage::inspect::ScrollTo::State::Reached:
          done = true;
          scroll_.reset();
          break;
        case stage::inspect::ScrollTo::State::GaveUp:
          why_ = scroll_->reason();
          stopped_ = true;
          std::printf("== %s stopped: %s (frame %llu)\n", step->describe().c_str(), why_.c_str(),
                      static_cast<unsigned long long>(frame));
          std::fflush(stdout);
          scroll_.reset();
          return;
        case stage::inspect::ScrollTo::State::Scrolling:
          return;
      }
    } else if (!start(*step, scene)) {
      return;
    } else {
      done = step->kind != WalkStep::Drag && step->kind != WalkStep::ScrollTo;
    }
    if (!done) return;
    why_.clear();
    std::printf("== %s done (frame %llu)\n", step->describe().c_str(),
                static_cast<unsigned long long>(frame));
    std::fflush(stdout);
    ++nextStep_;
    lastStepFrame_ = frame;
  }

  // Begins the step when it can be done now (a tap, typing or an open is then done); false, with
  // the reason kept, while it waits.
  bool start(const WalkStep& step, stage::Scene* scene) {
    // A person waits while the waiting overlay is up: it would swallow the tap or the typing.
    if (step.kind != WalkStep::Open && waitingOverlayShown()) {
      why_ = "covered by the waiting overlay";
      return false;
    }
    if (step.kind == WalkStep::ScrollTo) {
      scroll_ = std::make_unique<stage::inspect::ScrollTo>(step.name);
      return true;
    }
    const std::string target = step.kind == WalkStep::Open ? GameLogo::kStartButtonName : step.name;
    stage::Node* node = stage::inspect::findReachable(scene, target);
    if (node == nullptr) {
      stillness_.reset();
      why_ = std::string(step.kind == WalkStep::Open ? "the start button is " : "") +
             stage::inspect::describeReach(stage::inspect::reachOfName(scene, target));
      return false;
    }
    switch (step.kind) {
      case WalkStep::Open:
        if (!ScreenLinks::openScene(step.name))
          std::printf("== no scene is registered as \"%s\"\n", step.name.c_str());
        return true;
      case WalkStep::Tap:
        if (!hasSettled(node)) return false;
        return stage::inspect::tapNode(node);
      case WalkStep::Type:
        if (auto* box = dynamic_cast<stage::EditBox*>(node)) {
          box->typeText(step.text);
          box->pressReturn();
          return true;
        }
        why_ = "not an edit box";
        return false;
      case WalkStep::Drag: {
        if (!hasSettled(node)) return false;
        const stage::Point from = stage::inspect::centreInWorld(node);
        drag_ = std::make_unique<stage::inspect::Drag>(from, from + step.by, kDragMoves);
        drag_->next();  // the finger goes down now
        return true;
      }
      default:
        return false;
    }
  }

  // A person taps or takes hold of a node once it has stopped moving (a row that flies in, a card
  // dealt): its centre has stayed put for kStillFrames frames. One that never stops (a bobbing
  // button) is taken after kMovingFrames frames all the same.
  bool hasSettled(const stage::Node* node) {
    if (stillness_.settled(node)) return true;
    why_ = "moving";
    return false;
  }

  static constexpr uint64_t kWalkLingerFrames = 60;
  static constexpr int kDragMoves = 10;
  static constexpr int kStillFrames = 6;     // a node held still this long has stopped moving
  static constexpr int kMovingFrames = 120;  // how long a person waits for a node to stop

  const Options& options_;
  uint64_t seenSwitches_ = 0;  // also the number of the scene on stage: one switch a frame at most
  bool reached_ = false;
  size_t nextStep_ = 0;
  uint64_t lastStepFrame_ = 0;
  bool stopped_ = false;  // a step gave up: the walk goes no further
  std::string why_;       // why the pending step waits (or stopped)
  std::unique_ptr<stage::inspect::Drag> drag_;
  std::unique_ptr<stage::inspect::ScrollTo> scroll_;
  stage::inspect::Stillness stillness_{kStillFrames, kMovingFrames};  // of the node to tap or drag
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, &options)) {
    usage();
    return 2;
  }
  HostSettings settings;
  std::string error;
  if (!HostSettings::load(options.settingsFile, &settings, &error)) {
    std::fprintf(stderr, "glimmerhold-desktop: %s\n", error.c_str());
    return 2;
  }
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);

  stage::FileUtils::getInstance()->setResourceRoot(settings.resourceRoot);
  stage::UserDefault::getInstance()->setFilePath(settings.storePath);
  KxUtils::setUserSystemSettings(settings.userSystem);
  Network::setTimeoutSeconds(settings.httpTimeoutSeconds);
  PluginChannel::setSettings(settings.sdk);
  sdk::Framework::instance().setProfile(settings.profile);
  registerJavaSide();

  // The renderer start-up entry, as the phone's surface would call it.
  GameApplication::startRenderer(options.width, options.height);

  auto watcher = stage::RefPtr<Watcher>::adopt(new Watcher(options));
  stage::Director* director = stage::Director::getInstance();
  director->getScheduler()->scheduleUpdate(watcher.get(), 0, false);
  director->mainLoop(options.quitAfter);

  director->getScheduler()->unscheduleUpdate(watcher.get());
  stage::HttpClient::destroyInstance();
  SocketAgent::getInstance()->Disconnect();
  stage::UserDefault::getInstance()->flush();
  PluginChannel::purge();
  GameApplication::destroyInstance();
  int status = 0;
  if (!options.quitOn.empty() && !watcher->reached()) {
    std::fprintf(stderr, "glimmerhold-desktop: \"%s\" was not reached\n", options.quitOn.c_str());
    status = 1;
  }
  if (const WalkStep* step = watcher->unfinishedStep()) {
    const std::string& why = watcher->waitingFor();
    std::fprintf(stderr, "glimmerhold-desktop: the walk stopped before %s%s%s\n", step->describe().c_str(),
                 why.empty() ? "" : ": ", why.c_str());
    status = 1;
  }
  return status;
}
