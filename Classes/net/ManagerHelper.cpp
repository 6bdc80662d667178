/*
 * Runs the connection from one scheduled callback. While the SocketAgent does not ask to quit, a
 * tick pumps the installed MessageCenter and then sends the heartbeat; otherwise the tick is taken
 * off the scheduler, the agent disconnects and the restart hook runs.
 */
#include "net/ManagerHelper.h"

#include <utility>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "net/MessageCenter.h"
#include "net/SocketAgent.h"

ManagerHelper* ManagerHelper::m_gameHelperInstance = nullptr;

namespace {

std::function<void()>& restartHook() {
  static std::function<void()> hook;
  return hook;
}

stage::Scheduler* scheduler() {
  return stage::Director::getInstance()->getScheduler();
}

}  // namespace

ManagerHelper* ManagerHelper::getInstance() {
  if (m_gameHelperInstance == nullptr) m_gameHelperInstance = new ManagerHelper();
  return m_gameHelperInstance;
}

void ManagerHelper::startOrOffConnect(bool on) {
  if (on) {
    scheduler()->schedule(STAGE_SEL_SCHEDULE(ManagerHelper::update), this, kTickSeconds, false);
  } else {
    scheduler()->unschedule(STAGE_SEL_SCHEDULE(ManagerHelper::update), this);
  }
}

bool ManagerHelper::isTicking() const {
  return scheduler()->isScheduled(STAGE_SEL_SCHEDULE(ManagerHelper::update),
                                  const_cast<ManagerHelper*>(this));
}

void ManagerHelper::setMessageCenter(MessageCenter* center) {
  m_messageCenter = center;
}

void ManagerHelper::setRestartHook(std::function<void()> hook) {
  restartHook() = std::move(hook);
}

void ManagerHelper::update(float) {
  // The pump comes before the quit check, so a frame that has already arrived can still be
  // delivered on the tick that ends the connection.
  if (m_messageCenter) m_messageCenter->UpdateSession();
  SocketAgent* agent = SocketAgent::getInstance();
  if (!agent->needQuit()) {
    if (m_messageCenter) m_messageCenter->sendHeartBeat(0.0f);
    return;
  }
  // Unscheduling comes first, so a hook that calls startOrOffConnect(true) is not undone by this
  // tick afterwards.
  startOrOffConnect(false);
  agent->Disconnect();
  if (restartHook()) {
    restartHook()();
  } else {
    stage::log("connection lost: no start scene to restart at");
  }
}
