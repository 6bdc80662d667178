/*
 * Lays out a list of bulletins in one scroll area, measuring the texts before a cell is made
 * because the area needs its full height up front. init sets the touch mode and priority, but
 * touches are switched on by showBulletins. Closing hides the board without removing it or its
 * cells.
 */
#include "home/Notice.h"

#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "home/HomeRules.h"
#include "home/HomeTouch.h"
#include "home/NoticeCell.h"

Notice* CreateNoticeNode::createNoticeNode() {
  return dynamic_cast<Notice*>(
      ClassFactory::produceViewNode("notice.ccbi", "notice", NoticeNodeLoader::loader()));
}

bool Notice::init() {
  bindMenuHandler("buttonClose", STAGE_SEL_NOTIFY(Notice::closeCallBack));
  setBecomesCurrentView(false);
  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  return true;
}

void Notice::showBulletins(const std::vector<Bulletin>& bulletins) {
  std::vector<float> heights;
  // Heights go in list order, because the loop below takes layout.cellY[i] as the place of
  // bulletins[i].
  for (const Bulletin& bulletin : bulletins) heights.push_back(NoticeCell::contentHeight(bulletin.content));
  const HomeRules::BoardLayout layout = HomeRules::boardLayout(heights);

  BulletinScrollArea area = addBulletinScrollArea(this, this, layout.height, m_scrollView.get());
  m_container = area.container;
  m_scrollView = area.view;

  setTouchEnabled(true);

  for (size_t i = 0; i < bulletins.size(); ++i) {
    NoticeCell* cell = NoticeCell::create(bulletins[i].title, bulletins[i].content);
    cell->setPosition(320, layout.cellY[i]);
    m_container->addChild(cell);
  }
}

bool Notice::onTouchBegan(stage::Touch*) {
  return true;
}

void Notice::closeCallBack(stage::Ref*) {
  playButtonSound();
  setVisible(false);
  setTouchEnabled(false);
  // init keeps the board from becoming the current view, so this reaches the screen beneath it.
  if (stage::Layer* view = m_gameManager->getCurrentView()) view->setTouchEnabled(true);
  if (stage::Node* scene = getParent())
    if (stage::Node* mask = scene->getChildByTag(HomeTouch::kTag)) mask->setVisible(false);
}
