#pragma once
// What the flying rewards of EffectHelper reach on the screen that is on stage: the battle scene
// counts the gold and experience that arrive. EffectHelper finds it by a typed check of GameManager's
// current view at the moment the reward arrives (another screen, or none, gets nothing).

class BattleEffectTarget {
 public:
  virtual ~BattleEffectTarget() = default;
  // The flying gold of a kill has arrived at the gold label.
  virtual void playGoldIncrease(int amount) = 0;
  // The flying experience of a kill has arrived at the experience bar.
  virtual void playEXPIncrease(int amount) = 0;
};
