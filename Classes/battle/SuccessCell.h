#pragma once
// One reached event achievement in the score popup: its score and its two coin rewards (the children
// of tags 1, 2, 3 of "scoreAchieveCoinNode.ccbi", root class "scoreAchieveCoinNode").

#include "core/GameScreen.h"

class SuccessCell : public GameScreen {
 public:
  static constexpr int kPointTag = 1;
  static constexpr int kCoinATag = 2;
  static constexpr int kCoinBTag = 3;

  static SuccessCell* create() { return createScreen(new SuccessCell()); }
  const char* kind() const override { return "SuccessCell"; }

  // Shows the three numbers ("%d") and keeps the row index.
  void setData(int point, int coinA, int coinB, int index);
  int getIndex() const { return m_index; }

 protected:
  bool init() override;

 private:
  SuccessCell() = default;
  int m_index = -1;
};

using FightSuccessRewardLoader = ScreenLoader<SuccessCell>;

class CreateSuccessRewardView {
 public:
  // A new row read from its file (null, logged, when the file gives none).
  static SuccessCell* createSuccessRewardView();
};
