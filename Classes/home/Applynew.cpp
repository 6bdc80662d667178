/*
 * Shows a teammate with praise and step counts and lets the player vote or apply for friendship. A
 * vote is sent with its type and remembered in m_lastAction; the reply then raises the matching
 * count. Both reply handlers compare the player in the reply with m_friendId, so initData must
 * have filled the row before replies can be matched.
 */
#include "home/Applynew.h"

#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "core/TipsLabel.h"
#include "engine/Log.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

bool Applynew::init() {
  bindNameAndLevel();
  GH_BIND_MEMBER("iconFriend", m_iconFriend);
  GH_BIND_MEMBER("typeApply", m_typeApply);
  GH_BIND_MEMBER("buttonApply", m_buttonApply);
  GH_BIND_MEMBER("buttonPraise", m_buttonPraise);
  GH_BIND_MEMBER("buttonStep", m_buttonStep);
  GH_BIND_MEMBER("praiseNumber", m_praiseNumber);
  GH_BIND_MEMBER("stepNumber", m_stepNumber);
  bindMenuHandler("friendApply", STAGE_SEL_NOTIFY(Applynew::friendApplyCallback));
  bindMenuHandler("playerInfoView", STAGE_SEL_NOTIFY(Applynew::detailCallback));
  bindMenuHandler("buttonPraise", STAGE_SEL_NOTIFY(Applynew::praise));
  bindMenuHandler("buttonStep", STAGE_SEL_NOTIFY(Applynew::step));
  observe(&Applynew::getgoodCallBack);
  observe(&Applynew::sendManagedFriendCallBack);
  setBecomesCurrentView(false);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getTeammate(m_gameManager->m_playerInfo.uid);
  return true;
}

void Applynew::initData(const std::string& name, const std::string& headIconName, int level, int friendId,
                        int mainCardId, int prise, int deprise, int isFriend) {
  fillPlayer(" Apply  friend  head  %s", headIconName, mainCardId, kHeadX, friendId, level, name, "teammate");
  // The counts are kept as numbers beside the labels, so a later vote can add to them without
  // parsing text.
  m_praiseCount = prise;
  m_stepCount = deprise;
  if (m_praiseNumber) m_praiseNumber->setString(std::to_string(prise));
  if (m_stepNumber) m_stepNumber->setString(std::to_string(deprise));
  // Just the value 1 counts as a friend: the apply button is then hidden and disabled, and the
  // friend icon takes over.
  if (isFriend == 1) {
    setShown(m_buttonApply, false);
    setUsable(m_buttonApply, false);
    setShown(m_iconFriend, true);
  }
}

void Applynew::onStageEntered() {
  raiseMenu(getChildByTag(kMenuTag));
}

void Applynew::friendApplyCallback(stage::Ref*) {
  playButtonSound();
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->sendManagerFriendInfo(m_gameManager->m_playerInfo.uid, m_friendId, 0);
  showWaitingOverlay(true);
}

void Applynew::detailCallback(stage::Ref*) {
  playButtonSound();
  askForDetail();
}

// Shared by both votes: 1 for praise, -1 for step. The type is stored because the reply handler
// takes the direction from m_lastAction and not from the reply.
void Applynew::sendGood(int goodType) {
  playButtonSound();
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->sendgood(m_gameManager->m_playerInfo.uid, m_friendId, goodType);
  showWaitingOverlay(true);
  m_lastAction = goodType;
}

void Applynew::praise(stage::Ref*) {
  sendGood(1);
}

void Applynew::step(stage::Ref*) {
  sendGood(-1);
}

void Applynew::getgoodCallBack(const GH::SendGood_res& reply) {
  showWaitingOverlay(false);
  // Here a result of 0 means the vote did not count, unlike the friend reply below, where failure
  // is negative. The overlay is already down by then.
  if (reply.ret() == 0 || reply.targetplayer() != m_friendId) return;
  // One accepted vote disables both buttons, so the row takes no second vote of either kind.
  setUsable(m_buttonPraise, false);
  setUsable(m_buttonStep, false);
  if (m_lastAction == 1) {
    // The new count is worked out locally: 12 praises become 13 without asking for the list again.
    ++m_praiseCount;
    if (m_praiseNumber) m_praiseNumber->setString(std::to_string(m_praiseCount));
  } else if (m_lastAction == -1) {
    ++m_stepCount;
    if (m_stepNumber) m_stepNumber->setString(std::to_string(m_stepCount));
  }
}

void Applynew::sendManagedFriendCallBack(const GH::SendManagedFriendInfo_res& reply) {
  // Failure is handled before the friend id is looked at, so the limit hint appears whichever
  // player the reply concerns.
  if (reply.ret() < 0) {
    stage::log("managedFriend Failed~~~");
    m_gameManager->addhint(friendLimitHint(reply.maxnum(), reply.highlightmaxnum()), nullptr, 0);
    showWaitingOverlay(false);
    return;
  }
  if (reply.friendid() != m_friendId) return;
  // The apply button stays visible but can no longer be pressed, which prevents a second
  // application from this row.
  setUsable(m_buttonApply, false);
  m_gameManager->addhint(
      TipsLabel::serverText(reply.content_1(), reply.highlightcontent(), reply.content_2()), nullptr, 0);
  showWaitingOverlay(false);
}

Applynew* CreateApplynewItem::createApplynewListItem() {
  return dynamic_cast<Applynew*>(ClassFactory::produceViewNode("friendListBattle.ccbi", "friendListBattle",
                                                               CardApplynewNodeLoader::loader()));
}
