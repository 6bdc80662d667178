#pragma once
// One animation effect of the animation table ("config_Animation.json"): the record's scene file with
// its timeline, sound, position and optional picture.
//
// Two forms:
//   - PlayingGameEffect(id): built hidden on the current view; playAnimationEffect() plays it once and
//     it removes itself at the end of its timeline (it is kept until then, so its creator may let go
//     of it at once; one whose scene goes first is let go of later), or playAnimationEffectWithoutCallBack()
//     plays it and it stays until its owner stops or removes it.
//   - PlayingGameEffect(id, parent, first, second, rounds): a lasting effect (buffs, debuffs) that
//     starts at once and stays until its owner removes it; the fighter views count its rounds.
// An id the table lacks builds nothing (a log line): such an effect plays nothing and has no root.
//
// The effect holds its root node and the root's animation manager counted; the root's user data
// points at the effect while the effect lives. Destroying the effect (also mid-timeline) clears the
// completion callback and the root's user data; removeSelf may be called any number of times.
// Main thread only.

#include "core/ConfigRecords.h"
#include "engine/AnimationManager.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

class PlayingGameEffect : public stage::Node {
 public:
  explicit PlayingGameEffect(int id);
  PlayingGameEffect(int id, stage::Node* parent, const stage::Point& first, const stage::Point& second,
                    int rounds);
  ~PlayingGameEffect() override;
  const char* kind() const override { return "PlayingGameEffect"; }

  // Plays once and removes itself at the end (sound, timeline, shown; fixed position with the
  // tall layout's shift; picture). Nothing without a root.
  void playAnimationEffect();
  // Plays and stays (fixed position without the shift).
  void playAnimationEffectWithoutCallBack();
  // Stops every action of the root.
  void stopAnimationEffect();
  // Takes the effect off the screen: actions stopped, the root's children and the root removed, the
  // effect out of its parent, the completion callback cleared.
  void removeSelf();

  int getEffectId() const { return m_id; }
  int getRoundsLeft() const { return m_roundsLeft; }
  void setRoundsLeft(int rounds) { m_roundsLeft = rounds; }
  int getRoundsTotal() const { return m_roundsTotal; }
  AnimationElementModel* getRecord() const { return m_record.get(); }
  stage::Node* getRoot() const { return m_root.get(); }
  stage::AnimationManager* getAnimationManager() const { return m_manager.get(); }

 private:
  bool build();
  void applyImage();

  int m_id;
  int m_roundsLeft = 0;
  int m_roundsTotal = 0;
  stage::RefPtr<AnimationElementModel> m_record;
  stage::RefPtr<stage::Node> m_root;
  stage::RefPtr<stage::AnimationManager> m_manager;
};
