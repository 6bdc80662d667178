#pragma once
// What the screen benchmarks share: the shipped resources (GH_RESOURCES_DIR, defined by the target),
// a key-value store in a temporary folder of its own, a clean Director on the short layout (640 x
// 960), and the game state of a new process with every screen registered and the course done. The
// destructor takes it all down and removes the folder.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ScreenRegistry.h"
#include "core/GameManager.h"
#include "core/ScreenLinks.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace benchsupport {

class ScreenStage {
 public:
  ScreenStage() {
    stage::FileUtils::getInstance()->setResourceRoot(GH_RESOURCES_DIR);
    char pattern[] = "/tmp/bench-screens-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) dir_ = pattern;
    stage::UserDefault::getInstance()->setFilePath(dir_ + "/UserDefault.json");
    stage::UserDefault::getInstance()->setIntegerForKey("SCREEN_TYPE", 4);
    stage::Director* director = stage::Director::getInstance();
    director->reset();
    director->setFrameSize(640, 960);
    director->setDesignResolutionSize(640, 960);
    GameManager* gm = GameManager::getInstance();
    gm->restoreDefaults();
    ScreenLinks::clear();
    registerScreens();
    gm->m_courseFlag = 1;
  }

  ~ScreenStage() {
    stage::Director::getInstance()->reset();
    GameManager::getInstance()->restoreDefaults();
    ScreenLinks::clear();
    if (!dir_.empty()) {
      std::remove((dir_ + "/UserDefault.json").c_str());
      std::remove(dir_.c_str());
    }
  }

  ScreenStage(const ScreenStage&) = delete;
  ScreenStage& operator=(const ScreenStage&) = delete;

 private:
  std::string dir_;
};

}  // namespace benchsupport
