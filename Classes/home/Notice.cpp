#include "home/Notice.h"

#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "home/HomeRules.h"
#include "home/HomeTouch.h"
#include "home/NoticeCell.h"

namespace {

constexpr float kViewWidth = 640;
constexpr float kViewHeight = 790;

}  // namespace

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
  for (const Bulletin& bulletin : bulletins) heights.push_back(NoticeCell::contentHeight(bulletin.content));
  const HomeRules::BoardLayout layout = HomeRules::boardLayout(heights);

  if (m_scrollView) m_scrollView->removeFromParent();
  m_container = stage::Layer::create();
  m_container->setContentSize(stage::Size(kViewWidth, layout.height));
  m_container->setAnchorPoint(stage::Point(0, 0));
  m_container->setPosition(0, kViewHeight - layout.height);
  m_scrollView = stage::ScrollView::create(stage::Size(kViewWidth, kViewHeight), m_container.get());
  m_scrollView->setDirection(stage::ScrollDirection::Vertical);
  m_scrollView->setAnchorPoint(stage::Point(0, 0));
  m_scrollView->setPosition(-320, -420);
  m_scrollView->setDelegate(this);
  m_scrollView->setTouchPriority(kScrollPriority);
  addChild(m_scrollView.get(), kScrollZ);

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
  if (stage::Layer* view = m_gameManager->getCurrentView()) view->setTouchEnabled(true);
  if (stage::Node* scene = getParent())
    if (stage::Node* mask = scene->getChildByTag(HomeTouch::kTag)) mask->setVisible(false);
}
