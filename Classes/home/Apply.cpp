/*
 * Fills one row of the friend search and sends an application or a profile request for the player
 * it shows. initData has to run before the buttons are used, as it supplies the friend id.
 */
#include "home/Apply.h"

#include "core/ClassFactory.h"
#include "core/FriendHelpers.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "net/MessageCenter.h"

bool Apply::init() {
  bindNameAndLevel();
  GH_BIND_MEMBER("playerLastTime", m_playerLastTime);
  GH_BIND_MEMBER("iconFriend", m_iconFriend);
  GH_BIND_MEMBER("typeApply", m_typeApply);
  bindMenuHandler("friendApply", STAGE_SEL_NOTIFY(Apply::friendApplyCallback));
  bindMenuHandler("playerInfoView", STAGE_SEL_NOTIFY(Apply::detailCallback));
  setBecomesCurrentView(false);
  setShared(true);
  return true;
}

void Apply::initData(const std::string& name, const std::string& headIconName, int level, int friendId,
                     int leftTime, int friendMarker, int mainCardId) {
  fillPlayer(" Apply  friend  head  %s", headIconName, mainCardId, kHeadX, friendId, level, name, "apply");
  if (m_playerLastTime) m_playerLastTime->setString(lastLoginText(leftTime, kRowMonthMinutes));
  // A marker of 0 or less changes nothing, so icon and menu keep the visibility they had. Hiding
  // the menu takes the buttons in it away together, with no need to handle each one.
  if (friendMarker > 0) {
    setShown(m_iconFriend, true);
    if (stage::Node* menu = getChildByTag(kMenuTag)) menu->setVisible(false);
  }
}

void Apply::onStageEntered() {
  raiseMenu(getChildByTag(kMenuTag));
}

void Apply::friendApplyCallback(stage::Ref*) {
  playButtonSound();
  // Action 0 applies for friendship, where the row of a sent application uses 2 to withdraw.
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->sendManagerFriendInfo(m_gameManager->m_playerInfo.uid, m_friendId, 0);
  showWaitingOverlay(true);
}

void Apply::detailCallback(stage::Ref*) {
  playButtonSound();
  askForDetail();
}

Apply* CreateApplyItem::createApplyListItem() {
  return dynamic_cast<Apply*>(ClassFactory::produceViewNode("friendListSearch.ccbi", "friendListSearch",
                                                            CardApplyNodeLoader::loader()));
}
