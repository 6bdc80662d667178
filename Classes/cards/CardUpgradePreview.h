#pragma once
// The strengthen screen's preview ("cardviewRevolution.ccbi", loader "revolutionPreview"): the base
// card with its level, stats, skill and experience bar; what the screen's materials would give
// (UpgradeRules: experience, the level walk, the stats after it, the skill-up chance); the request;
// and the result, played from the server's reply.
//
// The result runs as a small state machine on actions and timers:
//   Idle        the preview is shown
//   Confirming  the confirmation frame is open, the menus off (the screen's confirm)
//   Reply       a successful reply came: the material views fly into the card, effect 34 plays
//   Steps       the experience bar fills level by level (a level-up step per level gained, then one
//               final step), the numbers count down, the signs slide or pulse
//   End         menus, slots and cost are back; the next confirm starts again
// A refused reply goes back to Idle with the menus left off (the player leaves through the frame).
// Every result reaches End: without material views the first step starts at once, a base at its
// maximum (or above it) ends at once, and a missing effect changes nothing.
//
// The preview pumps replies every frame until its label ticker first stops, which unschedules every
// timer of the preview; the player frame's pump keeps replies flowing.

#include <string>

#include "core/GameCard.h"
#include "core/GameScreen.h"
#include "core/PlayingGameEffect.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

namespace GH {
class CardStrength_res;
}
class CardUpgrade;

class CardUpgradePreview : public GameScreen {
 public:
  enum class ResultState { Idle, Confirming, Reply, Steps, End };

  static constexpr int kBaseCardTag = 118;
  static constexpr int kBaseCardZ = 30;
  static constexpr int kMenuPriority = 49;
  static constexpr int kTickerTicks = 17;
  static constexpr float kTickerInterval = 0.02f;
  static constexpr int kStrengthenEffect = 34;

  static CardUpgradePreview* create() { return createScreen(new CardUpgradePreview()); }
  const char* kind() const override { return "CardUpgradePreview"; }

  // The first card of the current-card list (the team's leader when the list is empty) as the base.
  void loadBaseCard();
  void updateBaseCardPreviewData();
  // What the screen's materials would give.
  void updateUpgradePreviewData();
  void setMaxLevelStatus(bool atMaximum);
  void setTriangelHintEnable(bool on);
  // Sends CardStrength_req for the screen's materials and the base.
  void confirmUpgrade();
  GameCard* getBaseCard() const { return m_baseCard.get(); }
  GameCard* getPreviewCard() const { return m_previewCard.get(); }
  int getPreviewGain() const { return m_previewGain; }

  // The confirmation frame opened (Confirming) or closed without a request (Idle).
  void setConfirming(bool confirming);
  ResultState getResultState() const { return m_state; }

  void baseCardChangeCallback(stage::Ref* sender);  // "gotoCardBag"
  void confirmUpgradeCallback(const GH::CardStrength_res& reply);

  // --- the result
  void playExpUpAction(stage::Node* arriving);
  void expLabelCallback(float dt);
  void levelUpAction();
  void revolutionReadyAction();
  void skillUpAction();
  void clearUpgradePreviewData();

  void update(float dt) override;
  void onExit() override;

  stage::ProgressTimer* getExpBar() const { return m_expBar.get(); }
  stage::Menu* getBaseCardChangeMenu() const { return m_baseCardChangeMenu.get(); }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  CardUpgradePreview() = default;
  CardUpgrade* screen() const;
  int maxLevelOf(const GameCard* card) const;
  void materialArrived(stage::Node* node);
  void startFirstStep();
  void runBarTo(float percent, float seconds, stage::FiniteTimeAction* then);
  void startTicker();
  void stopTicker();
  void slideSign(const std::string& frame, int z, float seconds, stage::FiniteTimeAction* then);
  void showBaseNumbers(GameCard* card);
  static float numberIn(const stage::RefPtr<stage::LabelTTF>& label);

  ResultState m_state = ResultState::Idle;
  stage::RefPtr<GameCard> m_baseCard;
  stage::RefPtr<GameCard> m_previewCard;
  stage::RefPtr<GameCard> m_animatedCard;
  stage::RefPtr<stage::ProgressTimer> m_expBar;
  stage::RefPtr<PlayingGameEffect> m_strengthenEffect;
  int m_previewGain = 0;
  bool m_skillUpPending = false;
  int m_labelTick = 0;
  int m_stepAmount = 0;
  int m_needStart = 0;
  int m_finalNeed = 0;
  int m_smallStepCount = 0;
  bool m_finalStep = false;
  bool m_firstStep = false;

  // bound from the scene file
  stage::RefPtr<stage::LabelTTF> m_cardName;
  stage::RefPtr<stage::LabelTTF> m_numberLevel;
  stage::RefPtr<stage::LabelTTF> m_numberHP;
  stage::RefPtr<stage::LabelTTF> m_numberAttack;
  stage::RefPtr<stage::LabelTTF> m_numberDefense;
  stage::RefPtr<stage::LabelTTF> m_nextLevel;
  stage::RefPtr<stage::LabelTTF> m_nextHP;
  stage::RefPtr<stage::LabelTTF> m_nextAttack;
  stage::RefPtr<stage::LabelTTF> m_nextDefense;
  stage::RefPtr<stage::LabelTTF> m_getExp;
  stage::RefPtr<stage::LabelTTF> m_typeNeedExp;
  stage::RefPtr<stage::LabelTTF> m_cardskill;
  stage::RefPtr<stage::LabelTTF> m_skillUpRateText;
  stage::RefPtr<stage::LabelTTF> m_skillUpNumber;
  stage::RefPtr<stage::Sprite> m_triangleDark[4];
  stage::RefPtr<stage::Sprite> m_triangleLight[4];
  stage::RefPtr<stage::Sprite> m_expCasting;
  stage::RefPtr<stage::Sprite> m_cardview;
  stage::RefPtr<stage::Menu> m_baseCardChangeMenu;
};

using CardUpgradePreviewLoader = ScreenLoader<CardUpgradePreview>;

class CreateCardUpgradePreview {
 public:
  // The preview read from its file, or null.
  static CardUpgradePreview* createCardUpgradePreview();
};
