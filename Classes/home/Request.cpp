/*
 * Shows one friend application as a row and sends the player's answer. init binds the label and
 * the three buttons, then initData fills the row for one applicant. Both answer buttons end in
 * answer and differ only in the request type they pass; the profile button goes through
 * askForDetail instead.
 */
#include "home/Request.h"

#include "core/ClassFactory.h"
#include "core/FriendHelpers.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "net/MessageCenter.h"

bool Request::init() {
  bindNameAndLevel();
  GH_BIND_MEMBER("playerLastTime", m_playerLastTime);
  bindMenuHandler("friendAgree", STAGE_SEL_NOTIFY(Request::agreeCallback));
  bindMenuHandler("friendRefuse", STAGE_SEL_NOTIFY(Request::refuseCallback));
  bindMenuHandler("playerInfoView", STAGE_SEL_NOTIFY(Request::detailCallback));
  setBecomesCurrentView(false);
  setShared(true);
  return true;
}

void Request::initData(const std::string& name, const std::string& headIconName, int level, int friendId,
                       int applyTime, int, int mainCardId) {
  fillPlayer("Request  friend  head  %s", headIconName, mainCardId, kHeadX, friendId, level, name, "request");
  if (m_playerLastTime) m_playerLastTime->setString(lastLoginText(applyTime, kRowMonthMinutes));
}

void Request::onStageEntered() {
  // The menu sits two levels down, inside the node of tag kMenuTag, so without that node there is
  // nothing to raise.
  if (stage::Node* holder = getChildByTag(kMenuTag)) raiseMenu(holder->getChildByTag(kInnerMenuTag));
}

// requestType is 3 to accept and 4 to refuse; the overlay goes up before the request is sent.
void Request::answer(int requestType) {
  playButtonSound();
  showWaitingOverlay(true);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->sendManagerFriendInfo(m_gameManager->m_playerInfo.uid, m_friendId, requestType);
}

void Request::agreeCallback(stage::Ref*) {
  answer(3);
}

void Request::refuseCallback(stage::Ref*) {
  answer(4);
}

void Request::detailCallback(stage::Ref*) {
  playButtonSound();
  askForDetail();
}

Request* CreateRequestItem::createRequestListItem() {
  return dynamic_cast<Request*>(ClassFactory::produceViewNode("friendListQuest.ccbi", "friendListQuest",
                                                              CardRequestNodeLoader::loader()));
}
