#pragma once
// One coin-achievement row of the score popup, read from "scoreAchieveNode.ccbi" (loader
// "scoreAchieveNode"): the score threshold and the two coin rewards of one row of
// "config_Activity_Achievement.json" (by position), and a golden crown when reached, a grey one
// otherwise. A row the file lacks, or a key a row lacks, shows 0.

#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"

class scoreCell : public GameScreen {
 public:
  static constexpr const char* kFile = "config_Activity_Achievement.json";

  static scoreCell* create() { return createScreen(new scoreCell()); }
  const char* kind() const override { return "scoreCell"; }

  // Fills the row from the file's row at that position (from 0).
  void initData(int index, bool reached);

  stage::LabelTTF* getScoreLabel() const { return m_scoreLable.get(); }
  stage::LabelTTF* getGoldenLabel() const { return m_goldenLable.get(); }
  stage::LabelTTF* getSilverLabel() const { return m_silverLable.get(); }
  stage::Sprite* getGoldenCrown() const { return m_goldenCrown.get(); }
  stage::Sprite* getGreyCrown() const { return m_greyCrown.get(); }

 protected:
  bool init() override;

 private:
  scoreCell() = default;

  stage::RefPtr<stage::LabelTTF> m_scoreLable;
  stage::RefPtr<stage::LabelTTF> m_goldenLable;
  stage::RefPtr<stage::LabelTTF> m_silverLable;
  stage::RefPtr<stage::Sprite> m_greyCrown;
  stage::RefPtr<stage::Sprite> m_goldenCrown;
};

using scoreAchieveNodeLoader = ScreenLoader<scoreCell>;

class CreateScoreItem {
 public:
  // A new row read from its file (null, logged, when the file gives none).
  static scoreCell* createScoreItem();
};
