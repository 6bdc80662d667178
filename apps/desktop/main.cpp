// The desktop host: does at launch what the phone application does, then runs the frame loop at 60
// frames a second until the loop ends.
//
//   glimmerhold-desktop --settings FILE [--frame WxH] [--dump-scenes] [--quit-after N] [--quit-on NAME]
//                       [--open NAME] [--tap NAME]... [--type NAME=TEXT]... [--quit-after-walk]
//
//   --settings FILE   the settings file (see HostSettings.h)
//   --frame WxH       the frame size in pixels (default 640x1136)
//   --dump-scenes     print the running scene's node tree to standard output on each scene change
//   --quit-after N    end the loop after N frames
//   --quit-on NAME    end the loop once a node (or scene layer) of that name or kind is reachable:
//                     on stage, visible, and enabled when it is a button (after the walk, if any)
//
// Walking, as a person would, one step after another in the order given:
//   --open NAME       once the start button is reachable, open the scene registered under NAME
//                     (ScreenLinks) in the start button's place
//   --tap NAME        tap the named node once it is reachable (several: in order)
//   --type NAME=TEXT  type TEXT into the named edit box once it is reachable, then press return
//   (a tap or typing also waits while the waiting overlay is shown, as a person would)
//   --quit-after-walk end the loop one second after the last step
// Each step is printed ("== tapped ..."); the next waits at least one frame.
//
// The log goes to standard error. SIGINT and SIGTERM end the loop after the current frame.
// Exit status: 0; 1 when --quit-on was given and its node was not reached, or a walking step was not
// done; 2 for bad arguments or settings.

#include <sys/utsname.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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
  enum Kind { Open, Tap, Type } kind;
  std::string name;
  std::string text;  // what --type types

  std::string describe() const {
    switch (kind) {
      case Open:
        return "--open " + name;
      case Tap:
        return "--tap " + name;
      default:
        return "--type " + name + "=" + text;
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
               "[--quit-on NAME] [--open NAME] [--tap NAME]... [--type NAME=TEXT]... [--quit-after-walk]\n");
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
    } else if (arg == "--open" || arg == "--tap") {
      if (!value(&v) || v.empty()) return false;
      o->walk.push_back({arg == "--open" ? WalkStep::Open : WalkStep::Tap, v, ""});
    } else if (arg == "--type") {
      const size_t equals = value(&v) ? v.find('=') : std::string::npos;
      if (equals == std::string::npos || equals == 0) return false;
      o->walk.push_back({WalkStep::Type, v.substr(0, equals), v.substr(equals + 1)});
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

bool isReachable(const stage::Node* node) {
  return stage::inspect::isReachable(node);
}

// The shared waiting overlay is on stage and shown.
bool waitingOverlayShown() {
  NewWorkConnection* overlay = GameManager::getInstance()->getConnectWaitingView();
  return overlay != nullptr && overlay->isShown() && overlay->isVisibleOnStage();
}

stage::Node* findReached(stage::Node* root, const std::string& name) {
  if (root == nullptr) return nullptr;
  if (name == root->kind() && isReachable(root)) return root;
  for (stage::Node* node : stage::inspect::findAllByName(root, name))
    if (isReachable(node)) return node;
  for (stage::Node* child : root->getChildren())
    if (name == child->kind() && isReachable(child)) return child;
  return nullptr;
}

// Watches every frame (scheduled directly on the scheduler, never on stage): prints the new scene's
// tree, and ends the loop when asked to.
class Watcher : public stage::Ref, public stage::Updatable {
 public:
  explicit Watcher(const Options& options) : options_(options) {}

  void update(float) override {
    stage::Director* director = stage::Director::getInstance();
    stage::Scene* scene = director->getRunningScene();
    if (scene != lastScene_.get()) {
      lastScene_ = scene;
      ++sceneCount_;
      if (options_.dumpScenes && scene != nullptr) {
        std::printf("== scene %d (frame %llu)\n%s", sceneCount_,
                    static_cast<unsigned long long>(director->getTotalFrames()),
                    stage::inspect::dumpTree(scene).c_str());
        std::fflush(stdout);
      }
    }
    walk(scene, director->getTotalFrames());
    // With a walk, the node to quit on is looked for once the walk is over.
    if (!options_.quitOn.empty() && !reached_ && pendingStep() == nullptr &&
        findReached(scene, options_.quitOn) != nullptr) {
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
    return nextStep_ < options_.walk.size() ? &options_.walk[nextStep_] : nullptr;
  }

 private:
  // Does the next step once it can be done; at most one step a frame.
  void walk(stage::Scene* scene, uint64_t frame) {
    if (frame <= lastStepFrame_ && lastStepFrame_ != 0) return;
    const WalkStep* step = pendingStep();
    if (step == nullptr) {
      if (options_.quitAfterWalk && frame >= lastStepFrame_ + kWalkLingerFrames)
        stage::Director::getInstance()->end();
      return;
    }
    // A person waits while the waiting overlay is up: it would swallow the tap or the typing.
    if (step->kind != WalkStep::Open && waitingOverlayShown()) return;
    bool done = false;
    switch (step->kind) {
      case WalkStep::Open:
        if (findReached(scene, GameLogo::kStartButtonName) != nullptr) {
          if (!ScreenLinks::openScene(step->name))
            std::printf("== no scene is registered as \"%s\"\n", step->name.c_str());
          done = true;
        }
        break;
      case WalkStep::Tap:
        done = stage::inspect::tapNode(findReached(scene, step->name));
        break;
      case WalkStep::Type:
        if (auto* box = dynamic_cast<stage::EditBox*>(findReached(scene, step->name))) {
          box->typeText(step->text);
          box->pressReturn();
          done = true;
        }
        break;
    }
    if (!done) return;
    std::printf("== %s done (frame %llu)\n", step->describe().c_str(),
                static_cast<unsigned long long>(frame));
    std::fflush(stdout);
    ++nextStep_;
    lastStepFrame_ = frame;
  }

  static constexpr uint64_t kWalkLingerFrames = 60;

  const Options& options_;
  stage::RefPtr<stage::Scene> lastScene_;  // kept, so that a new scene never takes its address
  int sceneCount_ = 0;
  bool reached_ = false;
  size_t nextStep_ = 0;
  uint64_t lastStepFrame_ = 0;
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
  if (const WalkStep* step = watcher->pendingStep()) {
    std::fprintf(stderr, "glimmerhold-desktop: the walk stopped before %s\n", step->describe().c_str());
    status = 1;
  }
  return status;
}
