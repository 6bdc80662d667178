#pragma once
// The shared waiting overlay: a dimmed screen with the animated waiting sign of "actionConnection.ccbi",
// shown while a request is outstanding. While shown it claims every touch (one at a time, priority
// -128, swallowing), so nothing below it reacts.
//
// Menus take touches at the same priority, and at equal priority the handler registered last is asked
// first. Showing the overlay therefore registers it anew, so that it is asked before every menu that
// was on stage when it was shown, whichever registered first.
//
// One overlay lives for the process (GameManager::getConnectWaitingViewInit) and moves from scene to
// scene. A missing or unreadable scene file leaves the overlay without its sign (and a log line); it
// still dims and blocks.

#include "engine/AnimationManager.h"
#include "engine/Layer.h"

class NewWorkConnection : public stage::Layer {
 public:
  static constexpr int kTouchPriority = -128;
  static constexpr int kSignTag = 99;
  static constexpr const char* kSceneFile = "actionConnection.ccbi";
  static constexpr const char* kTimeline = "actionConnection";

  static NewWorkConnection* create();

  // 1 shows it (touches on, visible, the timeline "actionConnection" played once); 0 hides it (the
  // sign's actions stopped, hidden, touches off).
  void setNetWorkConnection(int on);
  bool isShown() const { return isVisible() && isTouchEnabled(); }

  bool onTouchBegan(stage::Touch* touch) override;

  stage::Node* getWaitingSign() const { return m_waitingSign.get(); }
  stage::AnimationManager* getAnimationManager() const { return m_animationManager.get(); }

 private:
  NewWorkConnection() = default;
  bool init();

  stage::RefPtr<stage::Node> m_waitingSign;
  stage::RefPtr<stage::AnimationManager> m_animationManager;
};
