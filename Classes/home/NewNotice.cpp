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
  observe(&NewNotice::getContentCallBack);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getEventNotice(m_gameManager->m_playerInfo.uid);
  return true;
}

void NewNotice::getContentCallBack(const GH::getEventBulletin_res& reply) {
  if (reply.ret() < 0) return;  // the popup stays empty
  // An empty text takes no line.
  m_contentHeight = kBaseHeight + (reply.content().empty() ? 0 : NoticeCell::contentHeight(reply.content()));

  if (m_scrollView) m_scrollView->removeFromParent();
  m_container = stage::Layer::create();
  m_container->setContentSize(stage::Size(kViewWidth, m_contentHeight));
  m_container->setAnchorPoint(stage::Point(0, 0));
  m_container->setPosition(0, kViewHeight - m_contentHeight);
  m_scrollView = stage::ScrollView::create(stage::Size(kViewWidth, kViewHeight), m_container.get());
  m_scrollView->setDirection(stage::ScrollDirection::Vertical);
  m_scrollView->setAnchorPoint(stage::Point(0, 0));
  m_scrollView->setPosition(-320, -420);
  m_scrollView->setDelegate(this);
  m_scrollView->setTouchPriority(kScrollPriority);
  addChild(m_scrollView.get(), kScrollZ);

  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);

  if (m_entry && m_entry->getParent() != nullptr) m_entry->removeFromParent();
  m_entry = NoticeCell::create(reply.title(), reply.content());
  m_entry->setName("eventNotice");
  m_container->addChild(m_entry.get());
  m_entry->setPosition(320, m_contentHeight - kBaseHeight);
}

bool NewNotice::onTouchBegan(stage::Touch*) {
  return true;
}

void NewNotice::closeCallBack(stage::Ref*) {
  playButtonSound();
  SceneFactory::make<gotoSpecialEvent>()->createSpecialEventView();
}
