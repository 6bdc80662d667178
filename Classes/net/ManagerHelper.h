#pragma once
// The 15-second connection tick: a node that is never on stage and is scheduled directly on the
// Director's scheduler, not paused.
//
// Each tick pumps one received frame and sends the heartbeat; once the connection has broken (the
// stop flag is set) it stops itself, disconnects and restarts the client at the start scene through
// the installed restart hook.

#include <functional>

#include "engine/Node.h"
#include "engine/Ref.h"

class MessageCenter;

class ManagerHelper : public stage::Node {
 public:
  static constexpr float kTickSeconds = 15.0f;

  static ManagerHelper* getInstance();

  // true: schedule the tick every 15 s (again: only sets the interval again); false: unschedule it.
  void startOrOffConnect(bool on);
  bool isTicking() const;

  // The MessageCenter the tick pumps and sends the heartbeat with (retained; the game state installs
  // the one it keeps).
  void setMessageCenter(MessageCenter* center);
  MessageCenter* getMessageCenter() const { return m_messageCenter.get(); }

  // Restarts the client at the start scene after a broken connection. The start scene installs it;
  // until then a broken connection only disconnects and logs.
  static void setRestartHook(std::function<void()> hook);

  // The tick (the per-frame update of this node is replaced by it).
  void update(float dt) override;

  static ManagerHelper* m_gameHelperInstance;

 private:
  ManagerHelper() = default;
  stage::RefPtr<MessageCenter> m_messageCenter;
};
