/*
 * Keeps a combatant's status effects in two maps, buffs by type and animations by id, and ages
 * both in rounds. addBuff and addAnimation fill them; buffUpdate and animationUpdate take one
 * round off per call and drop what runs out. Drawing buffs is left to the subclass through
 * refreshBuff, while an animation plays on the parent it is given.
 */
#include "battle/FightObjectParent.h"

#include "core/GameManager.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

FightObjectParent::~FightObjectParent() {
  removeAllAnimations();
}

void FightObjectParent::removeEffect(PlayingGameEffect* effect) {
  effect->stopAnimationEffect();
  effect->removeSelf();
}

void FightObjectParent::removeAllAnimations() {
  stage::RefIntMap<PlayingGameEffect> going;
  // The member map is emptied before the first effect is stopped, and the local one holds the
  // references until the loop is done.
  std::swap(going, m_animations);
  for (const auto& entry : going) removeEffect(entry.second.get());
}

void FightObjectParent::addBuff(int buffId) {
  GameManager* gm = GameManager::getInstance();
  BuffModel* buff = gm->m_buffTable.get(buffId);
  if (buff == nullptr) {
    stage::log("buff %d has no record; nothing is shown", buffId);
    return;
  }
  std::string icon;
  if (AnimationElementModel* animation = gm->m_animationTable.get(buff->action)) {
    if (animation->ccbFile == "null") {
      icon = animation->imageName;
    } else {
      stage::log("buff %d: animation %d has a scene file and no icon image; the buff gets no icon", buffId,
                 buff->action);
    }
  } else if (buff->action != -1) {
    stage::log("buff %d: animation %d has no record; the buff gets no icon", buffId, buff->action);
  }
  // The word floats up even if the buff is not kept afterwards, either because its action is -1 or
  // because a kept buff outranks it.
  if (buff->word != "null") buffBarrage(buff->word, getBarragePos());
  if (buff->action == -1) return;

  BuffObject* kept = m_buffs.get(buff->buff_type);
  // The smaller number wins: a kept buff of priority 1 stays against a new one of 2, with its
  // rounds unchanged. A new buff of equal or smaller number replaces it and brings fresh rounds.
  if (kept != nullptr && kept->priority < buff->priority) {
    refreshBuff();
    return;
  }
  m_buffs.erase(buff->buff_type);
  auto object = stage::RefPtr<BuffObject>::adopt(new BuffObject());
  object->ID = buff->ID;
  object->rounds = buff->effect_round;
  object->buffType = buff->buff_type;
  object->priority = buff->priority;
  if (!icon.empty()) {
    object->icon1 = stage::Sprite::create(icon);
    object->icon2 = stage::Sprite::create(icon);
  }
  m_buffs.set(buff->buff_type, object.get());
  refreshBuff();
}

void FightObjectParent::buffUpdate() {
  bool removed = false;
  for (int key : m_buffs.keys()) {
    BuffObject* buff = m_buffs.get(key);
    // A buff with 3 rounds drops to 2, then to 1, and goes on the third call. One with 0 rounds or
    // fewer matches neither branch and stays until it is removed or replaced.
    if (buff->rounds == 1) {
      m_buffs.erase(key);
      removed = true;
    } else if (buff->rounds > 0) {
      --buff->rounds;
    }
  }
  if (removed) refreshBuff();
}

void FightObjectParent::removeBuff(int buffType) {
  m_buffs.erase(buffType);
  refreshBuff();
}

void FightObjectParent::buffBarrage(const std::string& text, const stage::Point& point) {
  stage::Layer* view = GameManager::getInstance()->getCurrentView();
  if (view == nullptr) return;
  using namespace stage;
  LabelTTF* label = LabelTTF::create(text, "TimesNewRomanPS-BoldItalicMT", 25);
  label->setPosition(point);
  view->addChild(label, 1000);
  label->runAction(
      Sequence::create({MoveBy::create(1.0f, Point(0, 70)), FadeOut::create(0.5f), RemoveSelf::create()}));
}

void FightObjectParent::animationUpdate() {
  for (int key : m_animations.keys()) {
    PlayingGameEffect* effect = m_animations.get(key);
    if (effect->getRoundsLeft() == 1) {
      // Erasing drops the map's reference, which may be the last one; this one keeps the effect
      // alive for removeEffect.
      stage::RefPtr<PlayingGameEffect> keep(effect);
      m_animations.erase(key);
      removeEffect(effect);
    } else if (effect->getRoundsLeft() > 0) {
      effect->setRoundsLeft(effect->getRoundsLeft() - 1);
    }
  }
}

void FightObjectParent::addAnimation(int animationId, stage::Node* parent, const stage::Point& point,
                                     const stage::Point& second, int rounds) {
  // The new call's rounds, parent and points are ignored: an effect made with 3 rounds goes back
  // to 3 even when 5 is passed.
  if (PlayingGameEffect* kept = m_animations.get(animationId)) {
    kept->setRoundsLeft(kept->getRoundsTotal());
    return;
  }
  if (parent == nullptr) {
    stage::log("lasting animation %d has no view to play on; left out", animationId);
    return;
  }
  auto effect = stage::RefPtr<PlayingGameEffect>::adopt(
      new PlayingGameEffect(animationId, parent, point, second, rounds));
  if (effect->getRoot() == nullptr) return;  // no record: logged by the effect
  m_animations.set(animationId, effect.get());
}

void FightObjectParent::initBuffInfo(int attBuf, int defBuf, int coma, int silent, int absorb,
                                     stage::Node* node) {
  const stage::Point origin(0, 0);
  // A count of 0 means the enemy lacks the effect. It has to be skipped, because animationUpdate
  // would never count down an animation made with 0 rounds.
  for (int rounds : {attBuf, defBuf, absorb})
    if (rounds != 0) addAnimation(43, getBuffParent(), origin, origin, rounds);
  if (coma != 0) addAnimation(43, node, origin, stage::Point(10, 120), coma);
  if (silent != 0) addAnimation(44, node, origin, stage::Point(10, 120), silent);
}
