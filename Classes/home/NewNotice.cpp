/*
 * Asks the server for one event text when the popup is created and builds the scroll area only
 * once the reply arrives, so until then getContainer, getScrollView and getEntry return null. A
 * further reply rebuilds the area: the previous view and entry are taken off first, through the
 * members that hold them.
 */
#include "home/NewNotice.h"

#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "home/SpecialEvent.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

NewNotice* CreateNewNoticeNode::createNewNoticeNode() {
  return dynamic_cast<NewNotice*>(
      ClassFactory::produceViewNode("notice.ccbi", "notice", NewNoticeNodeLoader::loader()));
}

bool NewNotice::init() {
  bindMenuHandler("buttonClose", STAGE_SEL_NOTIFY(NewNotice::closeCallBack));
  setBecomesCurrentView(false);
  m_contentHeight = kBaseHeight;
  // Registered before the request goes out, so the handler is in place whenever the reply comes.
  observe(&NewNotice::getContentCallBack);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getEventNotice(m_gameManager->m_playerInfo.uid);
  return true;
}

void NewNotice::getContentCallBack(const GH::getEventBulletin_res& reply) {
  if (reply.ret() < 0) return;  // the popup stays empty
  // An empty text takes no line.
  m_contentHeight = kBaseHeight + (reply.content().empty() ? 0 : NoticeCell::contentHeight(reply.content()));

  BulletinScrollArea area = addBulletinScrollArea(this, this, m_contentHeight, m_scrollView.get());
  m_container = area.container;
  m_scrollView = area.view;

  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);

  if (m_entry && m_entry->getParent() != nullptr) m_entry->removeFromParent();
  m_entry = NoticeCell::create(reply.title(), reply.content());
  m_entry->setName("eventNotice");
  m_container->addChild(m_entry.get());
  // A text 300 high gives a container of 495 and puts the cell at y 300: title at 450, text from
  // 380 down to 80.
  m_entry->setPosition(320, m_contentHeight - kBaseHeight);
}

bool NewNotice::onTouchBegan(stage::Touch*) {
  return true;
}

void NewNotice::closeCallBack(stage::Ref*) {
  playButtonSound();
  SceneFactory::make<gotoSpecialEvent>()->createSpecialEventView();
}
