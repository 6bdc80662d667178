#pragma once
// One seat of the battle room: the seat's labels and frame from the scene file, its HP bar and the
// uid of the player on it. Its buffs show as icons above the seat on the current view.

#include "battle/FightObjectParent.h"
#include "engine/LabelTTF.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

class Comrades : public FightObjectParent {
 public:
  // The seat's views (any may be null when the scene file lacks it); the HP bar goes into the frame.
  static Comrades* create(int seat, stage::LabelTTF* name, stage::LabelTTF* level, stage::LabelTTF* bet,
                          stage::Sprite* frame);
  const char* kind() const override { return "Comrades"; }

  // Seat icons: the kept buffs in order at x = 130 x seat + 20 + 40 k, y 400, at most five.
  void refreshBuff() override;
  stage::Point getBarragePos() override;
  stage::Node* getBuffParent() override;
  // After the delay the frame shakes and ends where it began.
  void playDabbed(float delay);

  void setHp(int percent);
  int getSeat() const { return m_seat; }
  int getUid() const { return m_uid; }
  void setUid(int uid) { m_uid = uid; }
  stage::LabelTTF* getNameLabel() const { return m_nameLabel.get(); }
  stage::LabelTTF* getLevelLabel() const { return m_levelLabel.get(); }
  stage::LabelTTF* getBetLabel() const { return m_betLabel.get(); }
  stage::Sprite* getFrame() const { return m_frame.get(); }
  stage::ProgressTimer* getHpBar() const { return m_hpBar.get(); }
  static constexpr int kMaxBuffIcons = 5;

 private:
  Comrades() = default;

  stage::RefPtr<stage::LabelTTF> m_nameLabel;
  stage::RefPtr<stage::LabelTTF> m_levelLabel;
  stage::RefPtr<stage::LabelTTF> m_betLabel;
  int m_uid = -1;
  int m_seat = 0;
  stage::RefPtr<stage::ProgressTimer> m_hpBar;
  stage::RefPtr<stage::Sprite> m_frame;
};
