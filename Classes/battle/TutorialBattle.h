#pragma once
// The first-time course's battle script: the battle scene's BattleCourse in course mode. It plays the
// steps of TutorialScript one call of guidePlayer at a time, passing each reply it builds to the
// scene's own handler, and explains the battle with the guide (steps 8 to 13).
//
// Pacing: after a step the script goes on by its own timer (1.0 s), or waits for one trigger: the
// player's card on the table (1.5 s later), the end of a round's playback (5.0 s after a round,
// 1.5 s after a wave), or the end of a guide step (0.5 s later). Each trigger resumes the script once,
// and only while the script waits for it, so that no step runs twice.
//
// The guide: the fourth computer card of round 1 brings guide step 8 (the guide comes in); its end
// adds the pointing hand over the menu button; closing the help picture while the guide is at step 8
// shows step 9 and takes the hand away (a later help visit does neither); step 9's end deals the
// first hand. Steps 10 and 11 come with the fourth computer card of rounds 3 and 5, step 12 after the
// last round's playback, step 13 with the treasure; each slides the guide back in, and its end goes
// on. Over the hand it is the player's turn to play, a hint shows the card to drag.
//
// Main thread only. The scene owns the script; the scene's leaving stops it.

#include <memory>

#include "battle/BattleCourse.h"
#include "battle/GuideLayer.h"
#include "battle/TutorialScript.h"
#include "engine/Ref.h"

class TutorialBattle : public BattleCourse, public GuideStepListener {
 public:
  // Children of the battle scene.
  static constexpr int kHintShadeTag = 301;
  static constexpr int kHintHandTag = 302;

  TutorialBattle();
  ~TutorialBattle() override;
  TutorialBattle(const TutorialBattle&) = delete;
  TutorialBattle& operator=(const TutorialBattle&) = delete;

  // --- BattleCourse
  void roomReady(GameScene& scene) override;
  void handLaidOut(GameScene& scene) override;
  void cardPlayed(GameScene& scene) override;
  void playedCardNoticed(GameScene& scene) override;
  void playbackEnded(GameScene& scene, int winStatus) override;
  void treasureShown(GameScene& scene) override;
  void helpClosed(GameScene& scene) override;
  void sceneLeft(GameScene& scene) override;

  // --- GuideStepListener: the guide's step has been read.
  void setNextStep(int step) override;

  // One step of the script (its timer calls it).
  void guidePlayer();

  // --- state (tests)
  int getScriptStep() const { return m_scriptStep; }
  TutorialScript::Next waitingFor() const { return m_waitingFor; }
  bool isTimerRunning() const;

 private:
  class Clock;

  void resume(float delay);
  void stopTimer();
  void runStep(const TutorialScript::Step& step);
  // The guide slides back in with the step.
  void slideGuideIn(int step);
  void removeHint();

  GameScene* m_scene = nullptr;  // set when the room is ready, cleared when the scene leaves
  int m_scriptStep = 0;
  TutorialScript::Next m_waitingFor = TutorialScript::Next::End;
  stage::RefPtr<Clock> m_clock;
};
