#pragma once
// What the home folder's view tests share: the shipped resources, a key-value store of their own on
// the short layout (640 x 960), the game state as a new process has it with the screens registered,
// a player who has finished the course, and a MessageCenter whose requests a recording transport
// keeps.

#include <string>

#include "app/ScreenRegistry.h"
#include "core/GameManager.h"
#include "core/ScreenLinks.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "net/MessageCenter.h"
#include "support/RecordingTransport.h"
#include "support/stage_fixture.h"
#include "support/temp_dir.h"

namespace home_test {

class HomeStageTest : public stage_test::StageTest {
 protected:
  static void SetUpTestSuite() {
    stage::FileUtils::getInstance()->setResourceRoot(GH_RESOURCES_DIR);
    stage::LogCapture quiet;
    GameManager::getInstance();
  }
  void SetUp() override {
    StageTest::SetUp();
    stage::FileUtils::getInstance()->setResourceRoot(GH_RESOURCES_DIR);
    stage::UserDefault::getInstance()->setFilePath(store.file("UserDefault.json"));
    stage::UserDefault::getInstance()->setIntegerForKey("SCREEN_TYPE", 4);
    director()->setFrameSize(640, 960);
    director()->setDesignResolutionSize(640, 960);
    gm = GameManager::getInstance();
    reset();
  }
  void TearDown() override {
    director()->reset();
    reset();
    gm->m_messageCenter.reset();
    stage::UserDefault::getInstance()->flush();  // while its folder is still there
    StageTest::TearDown();
  }
  virtual void reset() {
    stage::LogCapture quiet;
    gm->restoreDefaults();
    ScreenLinks::clear();
    registerScreens();
    gm->m_courseFlag = 1;
    gm->m_playerInfo.uid = 1001;
    gm->m_messageCenter = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&transport));
    transport.clear();
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) director()->step(1.0f / 60);
  }
  // The requests of that type the transport has kept.
  size_t requests(const std::string& type) const {
    size_t n = 0;
    for (const auto& sent : transport.sent()) n += sent.typeName == type ? 1 : 0;
    return n;
  }

  GameManager* gm = nullptr;
  ghtest::RecordingTransport transport;
  testsupport::TempDir store;
};

}  // namespace home_test
