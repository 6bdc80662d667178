#pragma once
// What an enemy view (BossAI) and a seat view (Comrades) share: the combatant's status effects.
// Buffs are blinking icons, at most one per buff type; lasting animations are effects of the
// animation table kept for a number of server rounds, at most one per animation id. The round
// playback tells the views what to show; the end of every playback counts their effects down.
// The view is an engine node that is never on stage itself: its parts are.

#include <string>

#include "battle/BattleRecords.h"
#include "core/PlayingGameEffect.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/RefContainers.h"

class FightObjectParent : public stage::Node {
 public:
  ~FightObjectParent() override;

  // A buff by its record (players only; enemies get lasting animations instead). An id the buff
  // table lacks shows nothing (a log line); a buff whose animation has a scene file is kept without
  // an icon (a log line).
  virtual void addBuff(int buffId);
  virtual void addBuff(const stage::RefVector<stage::Ref>&) {}
  // End of a playback: a buff with 1 round left goes, the others lose one.
  virtual void buffUpdate();
  virtual void removeBuff(int buffType);
  // The text floats up from the point and fades out.
  virtual void buffBarrage(const std::string& text, const stage::Point& point);
  virtual void refreshBuff() = 0;
  virtual stage::Point getBarragePos() = 0;
  virtual stage::Node* getBuffParent() = 0;
  // End of a playback: an animation with 1 round left goes, the others with rounds left lose one
  // (one made with 0 rounds stays until the view goes).
  virtual void animationUpdate();
  virtual void removeAnimation(int) {}
  // A lasting animation on the parent (first point or second by the record); the same id again only
  // restarts its round count. Nothing without a parent or for an id without a record.
  virtual void addAnimation(int animationId, stage::Node* parent, const stage::Point& point,
                            const stage::Point& second, int rounds);
  virtual void initBuff(int, int) {}
  // The five status effects an enemy enters with, as lasting animations on the node.
  virtual void initBuffInfo(int attBuf, int defBuf, int coma, int silent, int absorb, stage::Node* node);

  const stage::RefIntMap<BuffObject>& getBuffs() const { return m_buffs; }
  const stage::RefIntMap<PlayingGameEffect>& getAnimations() const { return m_animations; }
  // Every lasting animation leaves the screen (the view is going).
  void removeAllAnimations();

 protected:
  FightObjectParent() = default;
  static void removeEffect(PlayingGameEffect* effect);

  stage::RefIntMap<BuffObject> m_buffs;
  stage::RefIntMap<PlayingGameEffect> m_animations;
};
