/*
 * Drives the scripted battle as a small state machine over two fields: the number of the step to
 * run and the trigger awaited. roomReady keeps the scene and starts the timer; the tick runs
 * guidePlayer, which records the trigger, hands the scene its reply and only then counts on. The
 * scene's callbacks and the guide's setNextStep compare their trigger with the awaited one and
 * restart the timer through resume. sceneLeft ends the cycle by dropping the scene pointer.
 */
#include "battle/TutorialBattle.h"

#include "battle/GameScene.h"
#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"

namespace {

constexpr float kTimerSeconds = 1.0f;
constexpr float kFirstCallSeconds = 0.5f;
constexpr float kAfterPlaySeconds = 1.5f;
constexpr float kAfterGuideSeconds = 0.5f;

stage::Scheduler* scheduler() {
  return stage::Director::getInstance()->getScheduler();
}

}  // namespace

// The script's timer: one call of guidePlayer after a delay, on the Director's scheduler.
class TutorialBattle::Clock : public stage::Ref {
 public:
  explicit Clock(TutorialBattle* owner) : m_owner(owner) {}
  void tick(float) {
    if (m_owner != nullptr) m_owner->guidePlayer();
  }
  void forget() { m_owner = nullptr; }

 private:
  // Not owned. Null after forget(), so a clock that outlives its owner ticks without effect.
  TutorialBattle* m_owner;
};

TutorialBattle::TutorialBattle() : m_clock(stage::RefPtr<Clock>::adopt(new Clock(this))) {}

TutorialBattle::~TutorialBattle() {
  stopTimer();
  m_clock->forget();
}

bool TutorialBattle::isTimerRunning() const {
  return scheduler()->isScheduled(STAGE_SEL_SCHEDULE(Clock::tick), m_clock.get());
}

void TutorialBattle::stopTimer() {
  scheduler()->unschedule(STAGE_SEL_SCHEDULE(Clock::tick), m_clock.get());
}

// Leaves at most one call pending. Setting the wait to Timer also uses up the trigger: a second
// playback end or guide end no longer matches and is ignored.
void TutorialBattle::resume(float delay) {
  stopTimer();
  m_waitingFor = TutorialScript::Next::Timer;
  scheduler()->schedule(STAGE_SEL_SCHEDULE(Clock::tick), m_clock.get(), delay, 0, 0.0f, false);
}

void TutorialBattle::slideGuideIn(int step) {
  GuideLayer* layer = GuideLayer::current();
  if (layer == nullptr) {
    stage::log("the battle's guide step %d is not shown: no guide layer", step);
    return;
  }
  layer->moveBack();
  layer->initData(step);
}

// ---------------------------------------------------------------- the steps

void TutorialBattle::guidePlayer() {
  // A direct call also cancels the pending tick, which would otherwise run the following step
  // early.
  stopTimer();
  if (m_scene == nullptr || m_scriptStep >= TutorialScript::kSteps) return;
  const TutorialScript::Step step = TutorialScript::at(m_scriptStep);
  // Set before the step runs, because the scene's handler may call back at once: a hand laid out
  // inside it must already find Drag here.
  m_waitingFor = step.next;
  runStep(step);
  // Counted after the step, since runStep and playedCardNoticed read the number of the step in
  // progress.
  ++m_scriptStep;
  // Tests the field, not step.next: if the scene left during the step, the field is End and no
  // timer may start.
  if (m_waitingFor == TutorialScript::Next::Timer) resume(kTimerSeconds);
}

void TutorialBattle::runStep(const TutorialScript::Step& step) {
  GameScene& scene = *m_scene;
  const int local = scene.localUid();
  switch (step.kind) {
    case TutorialScript::Kind::ComputerDeal:
      // The wave goes in ahead of the deal; m_scriptStep is still 20 or 40 here, the two numbers
      // wave() knows.
      if (step.wave) scene.getNextBossInfoRes(TutorialScript::wave(m_scriptStep));
      scene.somePreparedPlayingGameCard(TutorialScript::computerDeal(step.uid, local));
      break;
    case TutorialScript::Kind::ComputerCard:
      scene.sendCard_res(TutorialScript::computerCard(step.round, step.uid));
      break;
    case TutorialScript::Kind::LocalDeal:
      scene.somePreparedPlayingGameCard(TutorialScript::localDeal(step.round, local));
      break;
    case TutorialScript::Kind::Report:
      scene.receiveFightMessage(TutorialScript::report(step.round, local));
      break;
    case TutorialScript::Kind::Treasure: {
      const GameConfig* texts = GameManager::getInstance()->m_textTable.get();
      scene.treasureDrop_res(
          TutorialScript::treasure(texts != nullptr ? texts->guideGetBaoWu : std::string()));
      break;
    }
    case TutorialScript::Kind::Exit:
      scene.getResultCallBack(TutorialScript::exitResult());
      break;
  }
}

// ---------------------------------------------------------------- the scene's moments

void TutorialBattle::roomReady(GameScene& scene) {
  m_scene = &scene;
  m_scriptStep = 0;
  resume(kFirstCallSeconds);
}

void TutorialBattle::handLaidOut(GameScene& scene) {
  using namespace stage;
  // The shade doubles as the mark that the hint is up, so laying the hand out again adds no second
  // pair.
  if (m_waitingFor != TutorialScript::Next::Drag || scene.getChildByTag(kHintShadeTag) != nullptr) return;
  Sprite* shade = Sprite::create("fightCardShade.png");
  shade->setPosition(320, 190);
  scene.addChild(shade, 80, kHintShadeTag);
  Sprite* hand = Sprite::create("shou.png");
  hand->setPosition(440, 100);
  scene.addChild(hand, 101, kHintHandTag);
  // The two moves cancel out (y 100 to 300 in 0.6 s, back to 100 in 0.1 s), so the endless repeat
  // does not drift.
  hand->runAction(RepeatForever::create(
      Sequence::create({MoveBy::create(0.6f, Point(0, 200)), MoveBy::create(0.1f, Point(0, -200))})));
}

void TutorialBattle::removeHint() {
  if (m_scene == nullptr) return;
  m_scene->removeChildByTag(kHintShadeTag);
  m_scene->removeChildByTag(kHintHandTag);
}

void TutorialBattle::cardPlayed(GameScene&) {
  removeHint();
  if (m_waitingFor == TutorialScript::Next::Drag) resume(kAfterPlaySeconds);
}

void TutorialBattle::playedCardNoticed(GameScene& scene) {
  // Relies on being called while sendCard_res runs: during step 7 this gives guide step 8, but
  // once the counter stands at 8 it would give 0.
  const int guideStep = TutorialScript::guideStepAtNotice(m_scriptStep);
  if (guideStep == 0) return;
  if (guideStep == 8) {
    GameManager::getInstance()->enterGuideLayer(&scene, stage::Point(320, 694 + scene.heightOffset()),
                                                guideStep);
    return;
  }
  slideGuideIn(guideStep);
}

void TutorialBattle::playbackEnded(GameScene&, int winStatus) {
  if (m_waitingFor != TutorialScript::Next::Playback) return;
  // The counter is already one past the report: after the last one, step 59, it reads 60. The
  // treasure then waits for the end of guide step 12 instead of a timer.
  if (m_scriptStep == TutorialScript::kTreasureStep) {
    m_waitingFor = TutorialScript::Next::Guide;
    slideGuideIn(12);
    return;
  }
  resume(TutorialScript::resumeAfterPlayback(winStatus));
}

void TutorialBattle::treasureShown(GameScene&) {
  slideGuideIn(13);
}

void TutorialBattle::helpClosed(GameScene& scene) {
  GuideLayer* layer = GuideLayer::current();
  // Moving the guide on to step 9 makes this test fail on later visits to the help.
  if (layer == nullptr || layer->getStep() != 8) return;
  layer->initData(9);
  scene.removeChildByTag(GameScene::kCourseHandTag);
}

void TutorialBattle::sceneLeft(GameScene&) {
  stopTimer();
  // Needs the scene pointer, so it comes before the pointer is cleared.
  removeHint();
  m_scene = nullptr;
  m_waitingFor = TutorialScript::Next::End;
}

void TutorialBattle::setNextStep(int step) {
  if (m_scene == nullptr) return;
  if (step == 8) {
    if (m_scene->getChildByTag(GameScene::kCourseHandTag) != nullptr) return;
    stage::Sprite* hand = stage::Sprite::create("shou.png");
    hand->setPosition(100, 850 + m_scene->heightOffset());
    m_scene->addChild(hand, 999, GameScene::kCourseHandTag);
    // No resume here: the script keeps waiting for Guide until step 9, which closing the help
    // brings, has ended.
    return;
  }
  if (step >= 9 && step <= 13 && m_waitingFor == TutorialScript::Next::Guide) resume(kAfterGuideSeconds);
}
