/*
 * Launches the game and handles its pauses. The host calls startRenderer once its surface exists;
 * that sets the Director's frame size, makes the one application object and hands over to
 * launchFinished. The object and the fact that a view exists are kept in two separate statics, so
 * destroyInstance drops the object without permitting a second launch.
 */
#include "app/GameApplication.h"

#include "app/ScreenRegistry.h"
#include "core/GameLogo.h"
#include "core/SceneSwitch.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/UserDefault.h"
#include "platform/KxDevice.h"
#include "platform/PluginChannel.h"

namespace {

std::unique_ptr<GameApplication> s_application;
bool s_viewExists = false;

}  // namespace

ScreenLayout ScreenLayout::forFrame(float width, float height) {
  ScreenLayout layout;
  // The width is tested first, so a zero width never divides and keeps the short defaults. 1136 /
  // 640 = 1.775 counts as tall, 960 / 640 = 1.5 does not.
  if (width > 0 && height / width >= 1.7f) {
    layout.screenType = kTall;
    layout.designHeight = 1136;
  }
  return layout;
}

GameApplication::~GameApplication() {
  stage::SoundEngine::getInstance()->stopBackgroundMusic();
}

bool GameApplication::launchFinished() {
  stage::Director* director = stage::Director::getInstance();
  const stage::Size frame = director->getFrameSize();
  const ScreenLayout layout = ScreenLayout::forFrame(frame.width, frame.height);
  stage::UserDefault* store = stage::UserDefault::getInstance();
  store->setIntegerForKey("SCREEN_TYPE", layout.screenType);
  store->flush();
  director->setDesignResolutionSize(layout.designWidth, layout.designHeight,
                                    stage::ResolutionPolicy::ShowAll);

  // Registration comes before the first scene, so ScreenLinks is filled by the time a scene can
  // use it.
  registerScreens();
  switchScene(GameLogo::scene());
  stage::log("@debug: launched with a %gx%g frame, SCREEN_TYPE %d", frame.width, frame.height,
             layout.screenType);

  KxDevice::getInstance()->setChannel(getChannelName());
  PluginChannel::getInstance()->loadPlugins();
  return true;
}

void GameApplication::enteredBackground() {
  stage::Director::getInstance()->stopAnimation();
  stage::SoundEngine::getInstance()->pauseBackgroundMusic();
}

void GameApplication::enteringForeground() {
  stage::Director::getInstance()->startAnimation();
  stage::SoundEngine::getInstance()->resumeBackgroundMusic();
}

bool GameApplication::startRenderer(int width, int height) {
  if (s_viewExists) return false;
  s_viewExists = true;
  // launchFinished reads the frame size back from the Director, so it has to be set before that
  // call.
  stage::Director::getInstance()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
  s_application = std::make_unique<GameApplication>();
  return s_application->launchFinished();
}

GameApplication* GameApplication::instance() {
  return s_application.get();
}

void GameApplication::destroyInstance() {
  s_application.reset();
}
