/*
 * Fills one row of the player's sent applications and turns its two buttons into requests. The
 * list creates the row, then calls initData, which must come before a button is used because the
 * requests need the friend id.
 */
#include "home/Applied.h"

#include "core/ClassFactory.h"
#include "core/FriendHelpers.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/Log.h"
#include "net/MessageCenter.h"

bool Applied::init() {
  bindNameAndLevel();
  GH_BIND_MEMBER("playerLastTime", m_playerLastTime);
  bindMenuHandler("cancelApply", STAGE_SEL_NOTIFY(Applied::cancelCallback));
  bindMenuHandler("playerInfoView", STAGE_SEL_NOTIFY(Applied::detailCallback));
  setBecomesCurrentView(false);
  setShared(true);
  return true;
}

void Applied::initData(const std::string& name, const std::string& headIconName, int level, int friendId,
                       int applyTime, int, int mainCardId) {
  fillPlayer("Applied  friend  head  %s", headIconName, mainCardId, kHeadX, friendId, level, name, "applied");
  // The label is optional; applyTime goes through the same text helper as a last login.
  if (m_playerLastTime) m_playerLastTime->setString(lastLoginText(applyTime, kRowMonthMinutes));
}

void Applied::onStageEntered() {
  // The menu lies two levels down, so the holder is checked before its child is asked for.
  if (stage::Node* holder = getChildByTag(kMenuTag)) raiseMenu(holder->getChildByTag(kInnerMenuTag));
}

void Applied::cancelCallback(stage::Ref*) {
  playButtonSound();
  // Action 2 withdraws the application. The row does not remove itself here.
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->sendManagerFriendInfo(m_gameManager->m_playerInfo.uid, m_friendId, 2);
  showWaitingOverlay(true);
  stage::log("delete");
}

void Applied::detailCallback(stage::Ref*) {
  playButtonSound();
  askForDetail();
}

Applied* CreateAppliedItem::createAppliedListItem() {
  return dynamic_cast<Applied*>(ClassFactory::produceViewNode("friendListApply.ccbi", "friendListApply",
                                                              CardAppliedNodeLoader::loader()));
}
