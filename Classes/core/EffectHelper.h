#pragma once
// Short effects that build themselves on the screen on stage (GameManager's current view) and remove
// themselves when their actions end: a floating shout, the bet coin, collected rewards, damage
// numbers. Nothing is returned that the caller must keep. Without a current view nothing is shown.
// Main thread only.

#include <string>

#include "engine/Geometry.h"
#include "engine/ParticleSystem.h"

class EffectHelper {
 public:
  // A shout floating up from a seat: (seat x 128 + 64, 420), coloured by seat (0 yellow, 1 green,
  // 3 cyan, 4 magenta; seat 2 and any other value take the given colour).
  static void playBarrageAction(int seat, const std::string& text, const stage::Color3B& colour);
  // The bet coin flying to the pot, and the pot's coin flying back.
  static void playbetAction();
  static void playBetClearingAction();
  // Rewards collected from a point after the delay: experience to the experience bar, gold to the
  // gold label (the battle counts them when they arrive: BattleEffectTarget), a card to the drops.
  static void playGetEXP(const stage::Point& point, int amount, float delay);
  static void playGetMoney(const stage::Point& point, int amount, float delay);
  static void playGetCard(const stage::Point& point, int ignored, float delay);
  // A bouncing damage (kind 0) or heal (any other kind) number ":%d".
  static void playDemageNumber(int amount, const stage::Point& point, int kind, float delay);
  // A new particle system of "%d.plist"; the caller places and adds it.
  static stage::ParticleSystem* produceParticle(int id);
  static void playAnimationEffect(int) {}

  // The control point of the reward paths from a point: (x + 100, 400) left of x 300, else (x - 30, 400).
  static stage::Point rewardControlPoint(const stage::Point& from);
  // Where a damage number starts: 100 points higher above y 500.
  static stage::Point damageNumberStart(const stage::Point& point);
};
