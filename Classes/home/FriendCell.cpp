/*
 * Shows one friend in a row and answers its three buttons. initData fills the row and starts the
 * blink, whose state lives in m_blinking so that onStageEntered can start it again. The chat
 * button hands the friend's id over through GameManager, while the delete button only opens the
 * panel of the friends screen around the row.
 */
#include "home/FriendCell.h"

#include "core/ClassFactory.h"
#include "core/FriendHelpers.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "home/ChatView.h"
#include "home/Friend.h"
#include "net/MessageCenter.h"

bool FriendCell::init() {
  bindNameAndLevel();
  GH_BIND_MEMBER("playerLastTime", m_playerLastTime);
  bindMenuHandler("sendMessage", STAGE_SEL_NOTIFY(FriendCell::chatCallback));
  bindMenuHandler("deleteFriend", STAGE_SEL_NOTIFY(FriendCell::deleteCallback));
  bindMenuHandler("playerInfoView", STAGE_SEL_NOTIFY(FriendCell::detailCallback));
  setBecomesCurrentView(false);
  setShared(true);  // moved from cell to cell: keeps its children off stage
  return true;
}

void FriendCell::initData(const std::string& name, const std::string& headIconName, int level, int friendId,
                          int leftTime, int hasMessage, int mainCardId) {
  fillPlayer(" friend  head  %s", headIconName, mainCardId, kHeadX, friendId, level, name, "friend");
  // Has to follow fillPlayer, which replaces the head that the fade runs on.
  if (hasMessage > 0) glint(false);
  if (m_playerLastTime) m_playerLastTime->setString(lastLoginText(leftTime, kFriendMonthMinutes));
}

void FriendCell::onStageEntered() {
  if (m_blinking) glint(false);
  if (stage::Node* holder = getChildByTag(kMenuTag)) raiseMenu(holder->getChildByTag(kInnerMenuTag));
}

void FriendCell::glint(bool stop) {
  // Set before the head check, so a row without a picture still counts as blinking.
  m_blinking = !stop;
  if (!m_head) return;
  // Without this a repeated call would leave two fades working against each other on the same
  // head.
  m_head->stopAllActions();
  if (stop) {
    // The blink can be cut off while the head is half faded, so a very short fade brings it back
    // to full opacity.
    m_head->runAction(stage::FadeIn::create(0.01f));
  } else {
    m_head->runAction(stage::RepeatForever::create(
        stage::Sequence::create({stage::FadeOut::create(0.4f), stage::FadeIn::create(0.4f)})));
  }
}

void FriendCell::chatCallback(stage::Ref*) {
  playButtonSound();
  stage::log("chat ");
  // Stored before the chat scene is made, so the partner is already known while that scene is
  // built.
  m_gameManager->m_chatPartnerId = m_friendId;
  SceneFactory::make<GotoChatView>()->runGotoChatView();
  glint(true);
}

void FriendCell::deleteCallback(stage::Ref*) {
  playButtonSound();
  stage::log("delete");
  if (Friend* screen = Friend::screenOf(this)) screen->setDeleteFrame(true, m_friendId);
}

void FriendCell::detailCallback(stage::Ref*) {
  playButtonSound();
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getFriendDetail(m_gameManager->m_playerInfo.uid, m_friendId);
}

FriendCell* CreateFriendItem::createFriendListItem() {
  return dynamic_cast<FriendCell*>(
      ClassFactory::produceViewNode("friendList1.ccbi", "friendList1", CardFriendViewLoader::loader()));
}
