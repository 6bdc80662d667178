#pragma once
// The score popup of an event battle over the results: the score breakdown and the event achievements
// reached with their coin rewards (SuccessRewardList), or, when none was reached, the best score so
// far. Scene file "fightResultDetail.ccbi" (root class "figthResultDetail"); its texts go to children
// found by tag. Modal: it takes every touch while it shows. "buttonSure" closes it and the results
// show their cards.

#include <string>
#include <vector>

#include "battle/SuccessRewardList.h"
#include "core/GameScreen.h"

class FightResultScene;

class FightResultDetail : public GameScreen {
 public:
  static constexpr int kTouchPriority = -127;  // after the menus, before everything else
  static constexpr int kNoAchievementTag = 30;
  static constexpr int kBestScoreTag = 31;
  static constexpr int kCoinsTag = 20;
  static constexpr int kRewardListZ = 99;

  static FightResultDetail* create() { return createScreen(new FightResultDetail()); }
  const char* kind() const override { return "FightResultDetail"; }

  // The results scene it belongs to (not owned; it forgets it when that scene leaves).
  void initIsOK(FightResultScene* scene) { m_scene = scene; }
  // Tags 1 to 4, 21 and 22; with achievement ids the reward list (once), a row per id the file lists,
  // in order; with none tag 30 shows and its child 31 the best score.
  void initLogicData(const std::string& killBossNum, const std::string& bossPoints,
                     const std::string& killCardNum, const std::string& cardPoints, const std::string& coinA,
                     const std::string& coinB, const std::vector<int>& achievementIds,
                     const std::string& historyMaxPoint);
  // Tags 5 to 10.
  void initLogicDataSe(const std::string& bossBout, const std::string& bossBoutPoint,
                       const std::string& damage, const std::string& damagePoint,
                       const std::string& combPoint, const std::string& total);

  void buttonSure(stage::Ref* sender);
  bool onTouchBegan(stage::Touch* touch) override;
  void onExit() override;

  SuccessRewardList* getRewardList() const { return m_rewardList.get(); }
  // The text of the label of the tag (under its parent tag when given; empty when none).
  std::string textOfTag(int tag, int parentTag = -1) const;

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  FightResultDetail() = default;
  void setTagText(int tag, const std::string& text, int parentTag = -1);

  FightResultScene* m_scene = nullptr;
  stage::RefPtr<SuccessRewardList> m_rewardList;
  bool m_rewardListAdded = false;
};

using FightResultDetailLoader = ScreenLoader<FightResultDetail>;

class GotoDetailView {
 public:
  // The popup read from its file and bound to the results scene (null, logged, when the file gives none).
  static FightResultDetail* createView(FightResultScene* scene);
};
