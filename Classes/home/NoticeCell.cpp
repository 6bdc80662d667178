/*
 * Builds bulletin cells and the scroll area that holds them. Popups first measure a text with
 * contentHeight, then pass the resulting height to addBulletinScrollArea, and then add cells to
 * the returned container. Measuring and showing share makeContentLabel, so a height computed in
 * advance matches the label later put in the cell.
 */
#include "home/NoticeCell.h"

NoticeCell* NoticeCell::create(const std::string& title, const std::string& content) {
  NoticeCell* cell = stage::autoreleased(new NoticeCell());
  cell->init(title, content);
  return cell;
}

stage::LabelTTF* NoticeCell::makeContentLabel(const std::string& content) {
  // The width is fixed and the height given as 0, so the label's height follows from the wrapped
  // text.
  return stage::LabelTTF::create(content, "Arial", kContentFontSize, stage::Size(kContentWidth, 0),
                                 stage::TextHAlignment::Left);
}

void NoticeCell::init(const std::string& title, const std::string& content) {
  stage::Sprite* frame = stage::Sprite::createWithSpriteFrameName(kFrameName);
  frame->setPosition(0, 150);
  addChild(frame);

  m_title = stage::LabelTTF::create(title, "Arial", kTitleFontSize);
  m_title->setName("noticeTitle");
  m_title->setPosition(0, 150);
  addChild(m_title.get());

  m_content = makeContentLabel(content);
  m_content->setName("noticeContent");
  // Anchored at its top edge, so a longer text grows downwards and keeps clear of the title.
  m_content->setAnchorPoint(stage::Point(0.5f, 1));
  m_content->setPosition(0, 80);
  addChild(m_content.get());
}

float NoticeCell::getCellHeight() const {
  return m_content->getContentSize().height;
}

float NoticeCell::contentHeight(const std::string& content) {
  return makeContentLabel(content)->getContentSize().height;
}

BulletinScrollArea addBulletinScrollArea(stage::Node* popup, stage::ScrollViewDelegate* delegate,
                                         float height, stage::ScrollView* old) {
  constexpr float kViewWidth = 640;
  constexpr float kViewHeight = 790;
  if (old != nullptr) old->removeFromParent();
  BulletinScrollArea area;
  area.container = stage::Layer::create();
  area.container->setContentSize(stage::Size(kViewWidth, height));
  area.container->setAnchorPoint(stage::Point(0, 0));
  // Puts the container's top at the view's top: height 1000 gives y -210, height 495 gives y 295.
  area.container->setPosition(0, kViewHeight - height);
  area.view = stage::ScrollView::create(stage::Size(kViewWidth, kViewHeight), area.container.get());
  area.view->setDirection(stage::ScrollDirection::Vertical);
  area.view->setAnchorPoint(stage::Point(0, 0));
  area.view->setPosition(-320, -420);
  area.view->setDelegate(delegate);
  area.view->setTouchPriority(BulletinScrollArea::kTouchPriority);
  popup->addChild(area.view.get(), BulletinScrollArea::kZ);
  return area;
}
