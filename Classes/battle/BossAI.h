#pragma once
// One enemy card of the current wave: its node read from "dungeonBoss.ccbi" (a boss) or
// "dungeonMonster.ccbi", with its picture, name, element icon and HP bar, and its timelines
// ("actionHurt", "actionAttack", "actionDead"). The playback stores the damage and HP of a hit and
// tells it when to be hurt, attack or die; a dead enemy's node hides after its death timeline.
//
// The node's animation manager keeps this view as its completion target: detach() (the scene calls
// it when the enemy leaves) takes the node out of the scene and clears that callback.

#include "battle/FightElementModel.h"
#include "battle/FightObjectParent.h"
#include "engine/AnimationManager.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

class BossAI : public FightObjectParent {
 public:
  static BossAI* create(FightElementModel* model);
  ~BossAI() override;
  const char* kind() const override { return "BossAI"; }

  void setHurtNum(int damage, int hpLeft);
  // The hurt timeline, the damage number at the node and the HP bar at the latest HP.
  void hurt();
  void attact();
  void setDeadFlag() { m_deadFlag = 1; }
  // After every timeline: a dead enemy runs its death timeline once, then hides.
  void animationCallBack();
  void detach();

  void refreshBuff() override {}
  stage::Point getBarragePos() override;
  stage::Node* getBuffParent() override { return m_node.get(); }

  int getCardId() const { return m_cardId; }
  int getIndex() const { return m_index; }
  int getHp() const { return m_hp; }
  int getDamage() const { return m_damage; }
  bool isDying() const { return m_dying == 1; }
  bool isDeadFlagged() const { return m_deadFlag == 1; }
  stage::Node* getNode() const { return m_node.get(); }
  stage::Node* getPicture() const { return m_picture.get(); }
  stage::ProgressTimer* getHpBar() const { return m_hpBar.get(); }
  stage::AnimationManager* getTimeline() const { return m_timeline.get(); }
  // The picture's position: the second anchor point of lasting animations.
  stage::Point getPicturePosition() const;

 private:
  BossAI() = default;
  bool init(FightElementModel* model);

  int m_cardId = 0;
  int m_hp = 1;
  int m_index = 0;
  int m_damage = 0;
  unsigned char m_dying = 1;
  unsigned char m_deadFlag = 0;
  stage::RefPtr<stage::ProgressTimer> m_hpBar;
  stage::RefPtr<stage::Node> m_node;
  stage::RefPtr<stage::AnimationManager> m_timeline;
  stage::RefPtr<stage::Node> m_picture;
};
