/*
 * Builds short effects as children of the current view at z 99 and lets their own action sequences
 * move them and end in RemoveSelf. Experience and gold go through flyReward, which calls back on
 * arrival; the callback looks the view up again and hands it the amount if it is a
 * BattleEffectTarget. The shout, coins, card and damage number run their own sequences and report
 * nothing back.
 */
#include "core/EffectHelper.h"

#include <string>

#include "core/BattleEffectTarget.h"
#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/LabelAtlas.h"
#include "engine/LabelTTF.h"
#include "engine/Random.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

namespace {

using namespace stage;

Layer* currentView() {
  return GameManager::getInstance()->getCurrentView();
}

// Null when there is no view or the view is not a battle target; callers then drop the amount and
// the effect is purely visual.
BattleEffectTarget* rewardTarget() {
  return dynamic_cast<BattleEffectTarget*>(currentView());
}

ParticleSystem* particle(const std::string& file, bool additive) {
  ParticleSystem* system = ParticleSystem::create(file);
  system->setBlendAdditive(additive);
  return system;
}

BezierConfig path(const Point& c1, const Point& c2, const Point& end) {
  BezierConfig config;
  config.controlPoint1 = c1;
  config.controlPoint2 = c2;
  config.endPosition = end;
  return config;
}

// A reward flying from a point: scale 0 at first, growing after the delay, then along the path to
// the end point; `arrived` runs when it gets there, then it is removed.
void flyReward(ParticleSystem* system, const Point& from, const Point& to, float flight, float delay,
               std::function<void()> arrived) {
  Layer* view = currentView();
  if (view == nullptr) return;
  system->setPosition(from);
  system->setScale(0);
  view->addChild(system, 99);
  // One point serves as both control points, so the path bends once towards height 400.
  const Point control = EffectHelper::rewardControlPoint(from);
  system->runAction(Sequence::create({DelayTime::create(delay), ScaleTo::create(1.0f, 1.0f)}));
  // Runs beside the growth above and waits one second longer than it, so the flight starts at full
  // size. With delay 0.5 and flight 1.0 the growth ends at 1.5 s and the arrival is at 2.5 s. The
  // callback comes before RemoveSelf, which ends the node.
  system->runAction(
      Sequence::create({DelayTime::create(delay + 1.0f), BezierTo::create(flight, path(control, control, to)),
                        CallFunc::create(std::move(arrived)), RemoveSelf::create()}));
}

}  // namespace

// A start at (200, 100) gives (300, 400), one at (500, 100) gives (470, 400); x 300 itself takes
// the second branch.
Point EffectHelper::rewardControlPoint(const Point& from) {
  return from.x < 300 ? Point(from.x + 100, 400) : Point(from.x - 30, 400);
}

// The test is strict: y 500 stays as it is, y 501 becomes 601.
Point EffectHelper::damageNumberStart(const Point& point) {
  return point.y > 500 ? Point(point.x, point.y + 100) : point;
}

void EffectHelper::playBarrageAction(int seat, const std::string& text, const Color3B& colour) {
  Layer* view = currentView();
  if (view == nullptr) return;
  Color3B shown = colour;
  switch (seat) {
    case 0:
      shown = Color3B(255, 255, 0);
      break;
    case 1:
      shown = Color3B(0, 255, 0);
      break;
    case 3:
      shown = Color3B(0, 255, 255);
      break;
    case 4:
      shown = Color3B(255, 0, 255);
      break;
    default:
      break;
  }
  LabelTTF* label = LabelTTF::create(text, "TimesNewRomanPS-BoldItalicMT", 30);
  label->setColor(shown);
  // Seats are 128 wide and the label sits at the middle of its seat: seat 2 gives x 320.
  label->setPosition(static_cast<float>(seat * 128 + 64), 420);
  view->addChild(label, 99);
  const Size win = Director::getInstance()->getWinSize();
  label->runAction(
      Spawn::create({ScaleTo::create(1.0f, 1.5f), MoveTo::create(2.0f, Point(win.width / 2, win.height + 50)),
                     FadeOut::create(3.0f)}));
  // The wait equals the fade, the longest of the three parallel actions, so the label goes just as
  // it becomes invisible. Change both times together.
  label->runAction(Sequence::create({DelayTime::create(3.0f), RemoveSelf::create()}));
}

void EffectHelper::playbetAction() {
  Layer* view = currentView();
  if (view == nullptr) return;
  Node* coin = Sprite::createWithSpriteFrameName("icon_gold.png");
  Node* sparks = particle("sfx_gold_bet.plist", true);
  // Coin and sparks are separate nodes given identical paths and times, so they travel as one;
  // each removes itself.
  for (Node* node : {coin, sparks}) {
    node->setPosition(65, 65);
    view->addChild(node, 99);
    node->runAction(
        Sequence::create({BezierTo::create(0.5f, path(Point(110, 110), Point(220, 300), Point(345, 310))),
                          RemoveSelf::create()}));
  }
}

void EffectHelper::playBetClearingAction() {
  Layer* view = currentView();
  if (view == nullptr) return;
  Node* coin = Sprite::createWithSpriteFrameName("icon_gold.png");
  Node* sparks = particle("sfx_gold_bet.plist", true);
  for (Node* node : {coin, sparks}) {
    node->setPosition(345, 310);
    node->setScale(0);
    view->addChild(node, 99);
    // The coin grows in 0.3 s and the sparks in 0.5 s, so the coin lands at 1.1 s and the sparks
    // follow at 1.3 s. The control points are those of playbetAction in reverse order.
    node->runAction(
        Sequence::create({ScaleTo::create(node == coin ? 0.3f : 0.5f, 1.0f), DelayTime::create(0.5f),
                          BezierTo::create(0.3f, path(Point(220, 300), Point(110, 110), Point(30, 65))),
                          RemoveSelf::create()}));
  }
}

void EffectHelper::playGetEXP(const Point& point, int amount, float delay) {
  flyReward(particle("sfx_exp_collect02.plist", true), point, Point(320, 55), 1.0f, delay, [amount] {
    if (BattleEffectTarget* target = rewardTarget()) target->playEXPIncrease(amount);
  });
}

void EffectHelper::playGetMoney(const Point& point, int amount, float delay) {
  // The flight is shorter than that of experience: with delay 0 the gold is counted after 1.3 s,
  // experience after 2 s.
  flyReward(particle("sfx_gold_bet.plist", true), point, Point(65, 65), 0.3f, delay, [amount] {
    if (BattleEffectTarget* target = rewardTarget()) target->playGoldIncrease(amount);
  });
}

void EffectHelper::playGetCard(const Point& point, int, float delay) {
  Layer* view = currentView();
  if (view == nullptr) return;
  ParticleSystem* tail = particle("sfx_card_tail.plist", false);
  tail->setPosition(point);
  tail->setScale(0);
  view->addChild(tail, 99);
  // Plays at once, not after the delay that holds back the tail.
  SoundEngine::getInstance()->playEffect("lizixiaoguo.mp3");
  const Point control = rewardControlPoint(point);
  // A single sequence, so growth and flight follow each other: the tail is gone 0.4 s after the
  // delay.
  tail->runAction(Sequence::create({DelayTime::create(delay), ScaleTo::create(0.1f, 1.0f),
                                    BezierTo::create(0.3f, path(control, control, Point(555, 65))),
                                    RemoveSelf::create()}));
}

void EffectHelper::playDemageNumber(int amount, const Point& point, int kind, float delay) {
  Layer* view = currentView();
  if (view == nullptr) return;
  // The colon follows '9' in ASCII, so with '0' as the atlas's first character it selects the cell
  // after the ten digits, the eleventh in the strip.
  LabelAtlas* digits = kind == 0
                           ? LabelAtlas::create(":" + std::to_string(amount), "num.png", 28, 30, '0')
                           : LabelAtlas::create(":" + std::to_string(amount), "bloodAddNum.png", 31, 30, '0');
  digits->setAnchorPoint(Point(0.5f, 0.5f));
  // Keeps the number hidden during the delay; the zero-length FadeIn then shows it in one step.
  digits->setOpacity(0);
  digits->setScale(2.0f);
  digits->setPosition(damageNumberStart(point));
  view->addChild(digits, 99);
  // Scales the draw to a sideways shift around zero: a draw of 1610612736 is 0.75 of the divisor
  // and gives 10, one of 1073741824 gives 0.
  const float dx = static_cast<float>((static_cast<double>(Random::next()) / 2147483648.0 * 2 - 1) * 20);
  // Both moves use the same dx, so the number keeps drifting one way while it rises 100 and drops
  // 50, ending 2 x dx aside and 50 above its start.
  digits->runAction(Sequence::create(
      {DelayTime::create(delay), FadeIn::create(0), MoveBy::create(0.2f, Point(dx, 100)),
       MoveBy::create(0.2f, Point(dx, -50)), FadeOut::create(0.1f), RemoveSelf::create(true)}));
}

ParticleSystem* EffectHelper::produceParticle(int id) {
  return ParticleSystem::create(std::to_string(id) + ".plist");
}
