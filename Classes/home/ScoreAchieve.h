#pragma once
// The coin-achievements popup of the special events: read from "scoreAchievement.ccbi" (loader
// "scoreAchievement"), it asks how many of the event's ten coin achievements the player has reached
// when it is made, and shows ten rows (scoreCell), the reached ones crowned. Its close button
// rebuilds the special events. It binds no members.

#include "core/GameScreen.h"
#include "engine/RefContainers.h"
#include "home/scoreCell.h"

namespace GH {
class getCoinAchievement_res;
}

class ScoreAchieve : public GameScreen {
 public:
  static constexpr int kRows = 10;
  static constexpr int kRowZ = 120;
  static constexpr float kFirstRowY = 230;
  static constexpr float kRowStep = 58;

  static ScoreAchieve* create() { return createScreen(new ScoreAchieve()); }
  const char* kind() const override { return "ScoreAchieve"; }

  void getachieveidCallBack(const GH::getCoinAchievement_res& reply);
  void closeCallBack(stage::Ref* sender);  // "buttonClose"

  const stage::RefVector<scoreCell>& getRows() const { return m_rows; }

 protected:
  bool init() override;

 private:
  ScoreAchieve() = default;

  stage::RefVector<scoreCell> m_rows;
};

using ScoreAchieveLoader = ScreenLoader<ScoreAchieve>;

class CreateScoreAchieve {
 public:
  // A new popup from its file (null, logged, when the file gives none).
  static ScoreAchieve* createScoreAchieve();
};
