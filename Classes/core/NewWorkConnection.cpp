/*
 * Runs the waiting overlay's life: create() builds it once through init(), and
 * setNetWorkConnection() then switches the same nodes on and off for each request. init() leaves
 * touches on, so a new overlay blocks until it is hidden.
 */
#include "core/NewWorkConnection.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/SceneReader.h"

NewWorkConnection* NewWorkConnection::create() {
  auto* overlay = new NewWorkConnection();
  if (!overlay->init()) {
    overlay->release();
    return nullptr;
  }
  return stage::autoreleased(overlay);
}

bool NewWorkConnection::init() {
  stage::RefPtr<stage::SceneReader> reader = stage::SceneReader::create(stage::NodeLoaderLibrary::create());
  m_waitingSign = reader->readFile(kSceneFile, this);
  m_animationManager = reader->getAnimationManager();
  if (m_waitingSign) {
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    const stage::Point origin = stage::Director::getInstance()->getVisibleOrigin();
    // Centres the sign in the visible area: 640 by 960 at origin (0, 0) gives (320, 480).
    m_waitingSign->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(m_waitingSign.get(), 0, kSignTag);
  } else {
    stage::log("the waiting overlay has no sign: \"%s\" gave no node", kSceneFile);
  }

  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);

  // Depth -1 puts the half-transparent black behind the sign, which sits at depth 0.
  addChild(stage::LayerColor::create(stage::Color4B(0, 0, 0, 128)), -1);
  return true;
}

void NewWorkConnection::setNetWorkConnection(int on) {
  if (on == 1) {
    // Registered anew: asked before the menus already on stage at the same priority.
    setTouchEnabled(false);
    setTouchEnabled(true);
    setVisible(true);
    // The sign's timeline plays once each time the overlay is shown.
    if (m_animationManager) m_animationManager->runTimeline(kTimeline);
    return;
  }
  // Every value but 1 lands here, so 2 hides the overlay just as 0 does.
  if (m_waitingSign) m_waitingSign->stopAllActions();
  setVisible(false);
  setTouchEnabled(false);
}

bool NewWorkConnection::onTouchBegan(stage::Touch*) {
  return isTouchEnabled();
}
