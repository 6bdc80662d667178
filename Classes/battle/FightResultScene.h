#pragma once
// The battle results: the player's level, experience, gold and friend points before and after, the
// treasure mark and the cards the battle dropped, which pop up one after another and can then be
// tapped for their details. After an event battle (activityType 1) the score popup
// (FightResultDetail) comes first. "buttonContinue" asks for the battle's teammates and hands them to
// the teammates screen (TeammatesHandOff), or goes home when there are none (or no teammates screen
// is registered). Leaving the screen puts the dropped cards into the bag, each once. In course mode
// the continue button reports the end of the course (once) and a successful reply starts the client
// again at the start scene.
//
// Scene file "battleResult.ccbi" (root class "battleResult"), opened through GoToFightResultScene
// (FightResultHandOff.h), whose opener the battle folder's registration sets. Main thread only.

#include <string>

#include "battle/FightResultDetail.h"
#include "battle/FightResultHandOff.h"
#include "core/GameCard.h"
#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/ProgressTimer.h"
#include "engine/RefContainers.h"

namespace GH {
class getTeammate_res;
class GuideComplete_res;
}  // namespace GH

class FightResultScene : public GameScreen {
 public:
  static constexpr int kExpBarTag = 38;
  static constexpr int kDropZ = 10;
  static constexpr int kPopupZ = 100;
  static constexpr float kRevealDelay = 1.0f;
  static constexpr float kTouchDelay = 5.0f;

  static FightResultScene* create() { return createScreen(new FightResultScene()); }
  ~FightResultScene() override;
  const char* kind() const override { return "FightResultScene"; }

  // Places the card frame and the information frame in the layer.
  void setMidposition();
  // The numbers now, the dropped cards (a drop without a template is left out, a log line) at the
  // card frame's centre, the experience bar and the treasure mark.
  void initResult(int curLv, int curExp, int curGold, int curFirendPoint,
                  const std::vector<FightResultDrop>& drops, bool treasureKind2);
  // The numbers at the start of the battle.
  void setOldDate(int level, int gold, int friendPoints);
  // The texts the score popup shows.
  void setScoreTexts(const FightResultArguments& arguments) { m_score = arguments; }

  // The cards pop up at the centre one every 0.4 s and settle in columns of two.
  void showCards();
  // 1.0 s, the cards, 5.0 s, then taps on the cards.
  void revealCards();
  // The score popup of an event battle.
  void getFightDetailResult();

  void continueCallBack(stage::Ref* sender);
  void getTeammateCallBack(const GH::getTeammate_res& reply);
  void GuideCompleteCallBack(const GH::GuideComplete_res& reply);

  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchMoved(stage::Touch* touch) override;
  void onTouchEnded(stage::Touch* touch) override;
  void update(float dt) override;
  void onExit() override;

  const stage::RefVector<GameCard>& getDropCards() const { return m_dropCards; }
  FightResultDetail* getDetail() const { return m_detail.get(); }
  stage::ProgressTimer* getExpBar() const;
  bool courseEndSent() const { return m_courseEndSent; }
  float heightOffset() const { return m_heightOffset; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  FightResultScene() = default;
  void allowTaps();
  void putDropsIntoBag();

  stage::RefPtr<stage::LabelTTF> m_lastLevel;
  stage::RefPtr<stage::LabelTTF> m_nowLevel;
  stage::RefPtr<stage::LabelTTF> m_getEXP;
  stage::RefPtr<stage::LabelTTF> m_needEXP;
  stage::RefPtr<stage::LabelTTF> m_lastGold;
  stage::RefPtr<stage::LabelTTF> m_nowGold;
  stage::RefPtr<stage::LabelTTF> m_lastFriendPoint;
  stage::RefPtr<stage::LabelTTF> m_nowFriendPoint;
  stage::RefPtr<stage::Node> m_treasureGet;
  stage::RefPtr<stage::Node> m_cardGetFrame;
  stage::RefPtr<stage::Node> m_infoFrame;

  float m_heightOffset = 0;
  float m_guideOffset = 0;
  stage::RefVector<GameCard> m_dropCards;
  bool m_touchMoved = false;
  bool m_courseEndSent = false;
  bool m_ledOn = false;  // a teammates reply opened the next screen
  stage::RefPtr<FightResultDetail> m_detail;
  FightResultArguments m_score;
};

using FightResultViewLoader = ScreenLoader<FightResultScene>;

// The scene factory: reads the screen, places its frames, fills it, adds the player frame and the
// card-detail popup, and shows it.
class GotoFightResultView : public SceneFactory {
 public:
  void createFightResultScene(const FightResultArguments& arguments);
};
