#include "support/ClientRig.h"

#include <thread>
#include <utility>

#include "app/GameApplication.h"
#include "app/ScreenRegistry.h"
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
#include "engine/MainThreadQueue.h"
#include "engine/Probe.h"
#include "engine/SoundEngine.h"
#include "engine/UserDefault.h"
#include "net/ManagerHelper.h"
#include "net/MessageCenter.h"
#include "net/SocketAgent.h"
#include "platform/JavaHost.h"
#include "platform/KxDevice.h"
#include "platform/KxJniHelper.h"
#include "platform/KxParams.h"
#include "platform/KxUser.h"
#include "platform/KxUtils.h"
#include "platform/PluginChannel.h"
#include "platform/sdk/Framework.h"
#include "support/ReplyTable.h"
#include "support/temp_dir.h"

#ifndef GH_RIG_RESOURCES_DIR
// Lets the code compile when the build names no folder; the resource root then stays empty unless
// the options set one.
#define GH_RIG_RESOURCES_DIR ""
#endif

namespace ghtest {

namespace {

// KxParams is shared by the whole process, so these entries are deleted for each rig; otherwise
// one test's login would still be there in the next.
const char* const kLoginEntries[] = {"canStartGame", "any_uid",  "playerId",   "playerName",
                                     "playerLevel",  "serverId", "serverName", "playerYuanbo"};

// The Java side's text getters, registered once: the device record asks them when it is first made.
void registerJavaGetters(const std::string& uuid) {
  static bool registered = false;
  static std::string s_uuid;
  // Stored before the early return, because the registered getter reads this static on each call.
  // A later rig's UUID is thus handed out without registering again.
  s_uuid = uuid;
  if (registered) return;
  registered = true;
  JavaHost::registerStringMethod(KxJniHelper::kClassName, "getAppVersionName",
                                 [] { return std::string("1.0.3"); });
  JavaHost::registerStringMethod(KxJniHelper::kClassName, "getCurrentAndroidVersion",
                                 [] { return std::string("4.4.2"); });
  JavaHost::registerStringMethod(KxJniHelper::kClassName, "getUuid", [] { return s_uuid; });
}

}  // namespace

ClientRig::ClientRig() : ClientRig(ClientRigOptions()) {}

ClientRig::ClientRig(ClientRigOptions options) : options_(std::move(options)) {
  if (options_.resourceRoot.empty()) options_.resourceRoot = GH_RIG_RESOURCES_DIR;
  storeDir_ = std::make_unique<testsupport::TempDir>();

  // Made before the user system, whose options need the port this server listens on.
  gameServer_ = std::make_unique<FakeGameServer>();
  if (options_.serveGame) serveGame(*gameServer_, options_.player);

  FakeUserSystem::Options userOptions;
  userOptions.secretFirst = options_.secretFirst;
  userOptions.secretSecond = options_.secretSecond;
  userOptions.gameServerIp = "127.0.0.1";
  userOptions.gameServerPort = gameServer_->port();
  userOptions.guid = options_.guid;
  userOptions.osuserid = options_.osuserid;
  userSystem_ = std::make_unique<FakeUserSystem>(userOptions);
  userSystem_->start();

  // Comes last because it copies the user system's settings into the client.
  resetClientState();
}

ClientRig::~ClientRig() {
  {
    // The inner block limits the log capture to taking down the client.
    stage::LogCapture quiet;
    stage::Director::getInstance()->reset();
    stage::HttpClient::destroyInstance();
    stage::MainThreadQueue::instance().clear();
    takeDownConnection();
    GameManager::getInstance()->restoreDefaults();
    application_.reset();
    PluginChannel::purge();
    sdk::Framework::instance().reset();
    // The steps since the first reset run client code, the application's destructor among it, so
    // the Director is cleared once more of what they may have left.
    stage::Director::getInstance()->reset();
  }
  userSystem_->stop();
  gameServer_.reset();
  KxUtils::setUserSystemSettings(UserSystemSettings());
  Network::setTimeoutSeconds(Network::kDefaultTimeoutSeconds);
}

// Runs at the start of each rig as well as at its end, so it is also called when no connection was
// ever opened.
void ClientRig::takeDownConnection() {
  ManagerHelper::getInstance()->startOrOffConnect(false);
  SocketAgent::getInstance()->Disconnect();
}

void ClientRig::resetClientState() {
  stage::LogCapture quiet;
  stage::Director* director = stage::Director::getInstance();
  director->reset();
  stage::HttpClient::destroyInstance();
  stage::MainThreadQueue::instance().clear();
  stage::SoundEngine::getInstance()->reset();

  stage::FileUtils::getInstance()->setResourceRoot(options_.resourceRoot);
  // Both paths lead into this rig's temporary folder, so stored values do not pass from one test
  // to the next.
  stage::FileUtils::getInstance()->setWritablePath(storeDir_->path());
  stage::UserDefault::getInstance()->setFilePath(storeDir_->file("UserDefault.json"));
  // Must come before KxDevice::getInstance(), which asks these getters when the record is first
  // made. The UUID is also set on KxUser below, for each rig.
  registerJavaGetters(options_.uuid);
  KxDevice::getInstance();
  KxUser::getInstance()->setUUID(options_.uuid);

  KxUtils::setUserSystemSettings(userSystem_->clientSettings());
  Network::setTimeoutSeconds(options_.httpTimeoutSeconds);

  // The SDK: a new bridge over a new framework in auto mode.
  PluginChannel::purge();
  sdk::Framework& framework = sdk::Framework::instance();
  framework.reset();
  sdk::Profile profile;
  profile.autoMode = true;
  profile.userId = options_.sdkUserId;
  profile.channelId = options_.channelId;
  profile.loginDelayFrames = options_.loginDelayFrames;
  profile.userFunctions = {"submitLoginGameRole"};
  profile.payPlugins = {"rigpay"};  // one payment plug-in: a payment goes to it at once
  profile.deviceId = "rig-device";
  framework.setProfile(profile);
  SdkSettings sdkSettings;
  sdkSettings.appKey = "00000000-0000-0000-0000-000000000000";
  sdkSettings.appSecret = "00000000000000000000000000000000";
  sdkSettings.privateKey = "00000000000000000000000000000000";
  sdkSettings.loginCheckUrl = userSystem_->clientSettings().baseUrl() + "/user/any/login/check/";
  PluginChannel::setSettings(sdkSettings);
  sdk::CallLog::instance().clear();
  KxParams* params = KxParams::getInstance();
  for (const char* key : kLoginEntries) params->deleteKey(key);

  // The game state as a new process has it (its tables stay: they never change), and every screen
  // subsystem registered as at launch.
  takeDownConnection();
  GameManager::getInstance()->restoreDefaults();
  ScreenLinks::clear();
  registerScreens();

  director->setFrameSize(options_.frameWidth, options_.frameHeight);
}

// A repeated launch builds the new application before the old one is destroyed, because
// make_unique runs before the assignment.
void ClientRig::launch() {
  application_ = std::make_unique<GameApplication>();
  application_->launchFinished();
  step(1);
}

// The Director's clock moves by a fixed amount per frame, however long the frame really takes.
// With the default pause of 500 microseconds, 12000 frames are 200 s for the client but may take
// little more than 6 s in reality.
void ClientRig::step(int frames) {
  stage::Director* director = stage::Director::getInstance();
  for (int i = 0; i < frames; ++i) {
    director->step(stage::Director::kFrameSeconds);
    if (options_.framePause.count() > 0) std::this_thread::sleep_for(options_.framePause);
  }
}

bool ClientRig::waitUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (condition()) return true;
    step(1);
  }
  // A last check after the final frame, so that its effect counts. With maxFrames 3 the condition
  // is tested up to four times, and with 0 it is tested once and nothing steps.
  return condition();
}

bool ClientRig::waitForNode(const std::string& nameOrKind, int maxFrames) {
  return waitUntil([&] { return isReachable(nameOrKind); }, maxFrames);
}

uint64_t ClientRig::sceneSwitches() const {
  return stage::Director::getInstance()->getSceneSwitchCount();
}

bool ClientRig::waitForScene(const std::string& nameOrKind, int maxFrames) {
  return waitUntil(
      [&] {
        stage::Scene* running = scene();
        if (running == nullptr) return false;
        if (stage::inspect::hasNameOrKind(running, nameOrKind)) return true;
        // Looks one level down only; a node deeper in the tree does not identify the scene.
        for (stage::Node* child : running->getChildren())
          if (stage::inspect::hasNameOrKind(child, nameOrKind)) return true;
        return false;
      },
      maxFrames);
}

// The two waits each get the full deadline, so with 12000 frames the call can run for up to 24000.
bool ClientRig::waitForNewScene(const std::string& nameOrKind, uint64_t switchesBefore, int maxFrames) {
  // The count, not the old scene's address: a freed scene's address can be the new one's.
  if (!waitUntil([&] { return sceneSwitches() > switchesBefore; }, maxFrames)) return false;
  return waitForScene(nameOrKind, maxFrames);
}

// The count is the total received so far, not since this call: an earlier request satisfies a
// count of 1 at once, and waiting for a second one needs 2.
bool ClientRig::waitForRequest(const std::string& typeName, size_t count, int maxFrames) {
  return waitUntil([&] { return gameServer_->frameCount(typeName) >= count; }, maxFrames);
}

bool ClientRig::waitForHttpRequest(const std::string& path, size_t count, int maxFrames) {
  return waitUntil([&] { return userSystem_->requestCount(path) >= count; }, maxFrames);
}

// Runs a single frame after the touch and does not wait for what the tap sets off; a reply or a
// new scene needs a wait of its own.
bool ClientRig::tap(const std::string& nameOrKind) {
  if (!stage::inspect::tapNode(stage::inspect::findReachable(scene(), nameOrKind))) return false;
  step(1);
  return true;
}

bool ClientRig::tapWhenIdle(const std::string& nameOrKind, int maxFrames) {
  // Both conditions must hold in the same check, and no frame runs between that check and the tap,
  // so the overlay can't come up in between.
  if (!waitUntil([&] { return isReachable(nameOrKind) && !waitingOverlayShown(); }, maxFrames)) return false;
  return tap(nameOrKind);
}

bool ClientRig::waitingOverlayShown() const {
  NewWorkConnection* overlay = GameManager::getInstance()->getConnectWaitingView();
  // An overlay that has not been made yet counts as not shown.
  return overlay != nullptr && overlay->isShown();
}

bool ClientRig::typeText(const std::string& editBoxName, const std::string& text, bool pressReturn) {
  // The cast gives null for a missing node and for one that is not an edit box, so both end in
  // false.
  auto* box = dynamic_cast<stage::EditBox*>(stage::inspect::findReachable(scene(), editBoxName));
  if (box == nullptr) return false;
  box->typeText(text);
  if (pressReturn) box->pressReturn();
  step(1);
  return true;
}

// Runs one frame per touch event, so the client sees the finger move over time instead of in one
// jump.
void ClientRig::drag(const stage::Point& from, const stage::Point& to, int steps) {
  stage::inspect::Drag finger(from, to, steps);
  while (finger.next()) step(1);
}

bool ClientRig::drag(const std::string& nameOrKind, const stage::Point& by, int steps) {
  stage::Node* node = stage::inspect::findReachable(scene(), nameOrKind);
  if (node == nullptr) return false;
  // The position is copied before the drag starts; the node is not used afterwards, as the frames
  // may move or free it.
  const stage::Point from = stage::inspect::centreInWorld(node);
  drag(from, from + by, steps);
  return true;
}

bool ClientRig::scrollTo(const std::string& nameOrKind, int maxFrames) {
  // Drops the reason of an earlier call, so that after a success lastScrollFailure() is empty.
  scrollFailure_.clear();
  // One object serves the whole loop because it keeps its progress between frames.
  stage::inspect::ScrollTo scrolling(nameOrKind);
  for (int frame = 0; frame < maxFrames; ++frame) {
    switch (scrolling.next(scene())) {
      case stage::inspect::ScrollTo::State::Reached:
        return true;
      case stage::inspect::ScrollTo::State::GaveUp:
        scrollFailure_ = scrolling.reason();
        return false;
      case stage::inspect::ScrollTo::State::Scrolling:
        step(1);
        break;
    }
  }
  scrollFailure_ = "the deadline passed";
  return false;
}

stage::Scene* ClientRig::scene() const {
  return stage::Director::getInstance()->getRunningScene();
}

stage::Node* ClientRig::find(const std::string& nameOrKind) const {
  stage::Node* reachable = stage::inspect::findReachable(scene(), nameOrKind);
  // A reachable node wins over a hidden one of the same name that comes earlier in the tree.
  return reachable != nullptr ? reachable : stage::inspect::findByNameOrKind(scene(), nameOrKind);
}

bool ClientRig::isReachable(const std::string& nameOrKind) const {
  return stage::inspect::findReachable(scene(), nameOrKind) != nullptr;
}

std::string ClientRig::textOf(const std::string& name) const {
  return stage::inspect::textOf(find(name));
}

std::string ClientRig::tree() const {
  stage::Scene* running = scene();
  return running != nullptr ? stage::inspect::dumpTree(running) : std::string("(no running scene)");
}

GameLogo* ClientRig::startScene() const {
  return findAs<GameLogo>(GameLogo::kLayerName);
}

std::vector<std::string> ClientRig::requestNames(int connection) const {
  std::vector<std::string> names;
  for (const ReceivedFrame& frame : gameServer_->frames()) {
    // Heartbeats depend on how long a test runs, so leaving them out keeps the list comparable.
    if (frame.typeName == "GH.Heartbeat_req") continue;
    // The sign is tested before the cast, since -1 as size_t would be a huge number that matches
    // no connection.
    if (connection >= 0 && frame.connection != static_cast<size_t>(connection)) continue;
    names.push_back(frame.typeName);
  }
  return names;
}

std::vector<std::string> ClientRig::httpPaths() const {
  std::vector<std::string> paths;
  for (const UserSystemRequest& request : userSystem_->requests()) paths.push_back(request.path);
  return paths;
}

}  // namespace ghtest
