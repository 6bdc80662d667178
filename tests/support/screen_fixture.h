#pragma once
// What the screen tests share: the shipped resources (GH_RESOURCES_DIR, defined by the test target),
// a clean Director, a key-value store of the test's own, the short layout (640 x 960) unless asked for
// the tall one, the game state as a new process has it with every screen registered, a player who
// has finished the course, and a MessageCenter whose requests a recording transport keeps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScreenRegistry.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenLinks.h"
#include "core/TipsLabel.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Probe.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/TouchDispatcher.h"
#include "engine/UserDefault.h"
#include "net/MessageCenter.h"
#include "support/Delivery.h"
#include "support/RecordingTransport.h"
#include "support/stage_fixture.h"
#include "support/temp_dir.h"

namespace ghtest {

// The player of the screen tests.
constexpr int kPlayerUid = 1001;

class ScreenTest : public stage_test::StageTest {
 protected:
  static void SetUpTestSuite() {
    stage::FileUtils::getInstance()->setResourceRoot(GH_RESOURCES_DIR);
    stage::LogCapture quiet;
    GameManager::getInstance();  // the tables, read once for the suite
  }

  void SetUp() override { setUpLayout(false); }

  // A clean stage on the short (640 x 960) or the tall (640 x 1136) layout, and the state reset.
  void setUpLayout(bool tall) {
    StageTest::SetUp();
    stage::FileUtils::getInstance()->setResourceRoot(GH_RESOURCES_DIR);
    stage::UserDefault* defaults = stage::UserDefault::getInstance();
    defaults->setFilePath(store.file("UserDefault.json"));
    defaults->setIntegerForKey("SCREEN_TYPE", tall ? 5 : 4);
    director()->setFrameSize(640, tall ? 1136 : 960);
    director()->setDesignResolutionSize(640, tall ? 1136 : 960);
    gm = GameManager::getInstance();
    resetState();
  }

  void TearDown() override {
    director()->reset();
    resetState();
    gm->m_messageCenter.reset();
    ScreenLinks::clear();
    stage::UserDefault::getInstance()->flush();  // while its folder is still there
    StageTest::TearDown();
  }

  // The game state of a new process, every screen registered, the course done, a new MessageCenter
  // over the recording transport. A fixture that adds to it calls this first.
  virtual void resetState() {
    stage::LogCapture quiet;
    gm->restoreDefaults();
    ScreenLinks::clear();
    registerScreens();
    gm->m_courseFlag = 1;
    gm->m_playerInfo.uid = kPlayerUid;
    gm->m_messageCenter = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&transport));
    transport.clear();
  }

  // --- time and input
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) director()->step(1.0f / 60);
  }
  void advance(double seconds) { director()->advance(seconds); }
  stage::Node* named(const std::string& name) const {
    return stage::inspect::findByName(stage::Director::getInstance()->getRunningScene(), name);
  }
  bool reachable(const std::string& name) const { return stage::inspect::isReachable(named(name)); }
  std::string text(const std::string& name) const { return stage::inspect::textOf(named(name)); }
  // Taps the named node through the touch dispatcher (false when it is not reachable), then a frame.
  bool tap(const std::string& name) {
    if (!stage::inspect::tapNode(named(name))) return false;
    step();
    return true;
  }
  // A tap at a point (design points), then a frame.
  void tapAt(const stage::Point& point) {
    director()->getTouchDispatcher()->tap(point);
    step();
  }
  // The centre of a node in the window.
  static stage::Point centreOf(const stage::Node* node) { return stage::inspect::centreInWorld(node); }
  template <typename Reply>
  void deliver(const Reply& reply) {
    deliverReply(reply);
  }
  // The shared waiting overlay is shown.
  bool overlayShown() const {
    NewWorkConnection* overlay = gm->getConnectWaitingView();
    return overlay != nullptr && overlay->isShown();
  }
  // The first child of the running scene of that kind.
  template <typename T>
  T* screenOfKind() const {
    return stage::inspect::childOfKind<T>(stage::Director::getInstance()->getRunningScene());
  }
  // The button clicks the sound engine has played since it was last reset.
  static size_t clicks() {
    size_t n = 0;
    for (const std::string& call : stage::SoundEngine::getInstance()->calls())
      n += call.rfind("playEffect ui_button.mp3", 0) == 0 ? 1 : 0;
    return n;
  }
  // The hints shown on a node (direct children); none on a null one.
  static size_t hintsOn(const stage::Node* node) {
    size_t n = 0;
    if (node != nullptr)
      for (stage::Node* child : node->getChildren()) n += dynamic_cast<TipsLabel*>(child) != nullptr ? 1 : 0;
    return n;
  }

  // --- what was sent
  std::vector<std::string> sentNames() const { return transport.requestNames(); }
  size_t sentCount(const std::string& name) const { return transport.count(name); }
  template <typename T>
  T lastSent() const {
    return transport.lastOf<T>();
  }

  GameManager* gm = nullptr;
  RecordingTransport transport;
  testsupport::TempDir store;  // the key-value store's folder
};

}  // namespace ghtest
