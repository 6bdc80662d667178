/*
 * Keeps one seat's bar, buff icons and shake in step with the fight. create hangs the HP bar in
 * the seat's frame, while the icons go on the current view, so refreshBuff works out their places
 * from the seat number.
 */
#include "battle/Comrades.h"

#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/IntervalActions.h"

Comrades* Comrades::create(int seat, stage::LabelTTF* name, stage::LabelTTF* level, stage::LabelTTF* bet,
                           stage::Sprite* frame) {
  auto* view = stage::autoreleased(new Comrades());
  view->m_seat = seat;
  view->m_nameLabel = name;
  view->m_levelLabel = level;
  view->m_betLabel = bet;
  view->m_frame = frame;
  view->m_hpBar = leftFillingBar(stage::Sprite::createWithSpriteFrameName("newBattlePlayerYellow.png"));
  view->m_hpBar->setPosition(81, 17);
  view->m_hpBar->setPercentage(100);
  if (frame != nullptr) frame->addChild(view->m_hpBar.get());
  return view;
}

void Comrades::setHp(int percent) {
  m_hpBar->setPercentage(static_cast<float>(percent));
}

void Comrades::refreshBuff() {
  using namespace stage;
  Node* view = getBuffParent();
  int k = 0;
  // k counts only the buffs that have an icon, so the others leave no gap. Seat 2 puts its second
  // icon at x = 260 + 20 + 40 = 320.
  for (const auto& entry : m_buffs) {
    if (k >= kMaxBuffIcons) break;
    BuffObject* buff = entry.second.get();
    if (!buff->icon1) continue;
    const Point place(static_cast<float>(130 * m_seat + 20 + 40 * k), 400);
    ++k;
    buff->icon1->setPosition(place);
    buff->icon2->setPosition(place);
    // Icons already on a view are just moved, which closes the row after a buff has gone; running
    // their actions again would pile up endless copies.
    if (buff->icon1->getParent() != nullptr || view == nullptr) continue;
    view->addChild(buff->icon1.get(), 99);
    view->addChild(buff->icon2.get(), 100);
    buff->icon1->setScale(0.3f);
    buff->icon1->runAction(
        RepeatForever::create(Sequence::create({FadeOut::create(0.25f), FadeIn::create(0.25f)})));
    // The width first runs from 0.3 through zero to -0.7, which mirrors the icon and makes it seem
    // to flip over.
    buff->icon1->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.5f, -0.7f, 0.7f), ScaleTo::create(0.5f, 0.4f)})));
    buff->icon2->setScale(0.6f);
    // The fades run opposite to those of icon1, so the two pictures alternate.
    buff->icon2->runAction(
        RepeatForever::create(Sequence::create({FadeIn::create(0.25f), FadeOut::create(0.25f)})));
    buff->icon2->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.5f, 0.7f), ScaleTo::create(0.5f, 0.6f)})));
  }
}

stage::Point Comrades::getBarragePos() {
  return m_frame ? m_frame->getPosition() : stage::Point();
}

stage::Node* Comrades::getBuffParent() {
  return GameManager::getInstance()->getCurrentView();
}

void Comrades::playDabbed(float delay) {
  if (!m_frame) return;
  using namespace stage;
  // The four moves add up to zero: 10 - 10 - 10 + 10 across and 5 - 15 + 20 - 10 up.
  m_frame->runAction(Sequence::create(
      {DelayTime::create(delay), MoveBy::create(0.05f, Point(10, 5)), MoveBy::create(0.05f, Point(-10, -15)),
       MoveBy::create(0.05f, Point(-10, 20)), MoveBy::create(0.05f, Point(10, -10))}));
}
