// Server lists far longer than a screen shows, against lists of a normal size, side by side: the
// battle given a wave of 3 or of 4,000 enemies, the home given a bulletin board of 3 or of 20,000
// bulletins. The screens read the long lists up to what they show, so the frame that follows the
// reply costs about the same for both sizes (the target: the long list at most twice the normal one).
//
// Argument 2 of each benchmark says which frame is timed: 0 the next headless frame (1/60 s) after
// the frame of the reply, 1 the frame of the reply itself: its parse (the main thread parses a
// delivered frame once for its observers), its handler and the rest of that frame. Run with
// --benchmark_repetitions=5 and compare the medians.
//
// The log lines are formatted and kept in memory (a LogCapture), not written out.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchScreens.h"
#include "battle/GameScene.h"
#include "battle/RoomReply.h"
#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Probe.h"
#include "home/HomeLayer.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"
#include "support/BattleRoom.h"

namespace {

constexpr int kLocal = 1001;  // the fixture player
constexpr float kFrame = 1.0f / 60;
// A fixed count: while the frame alone is timed, the untimed parse and handler would otherwise be
// run until the few microseconds of the frames add up to the benchmark's minimum time.
constexpr int kIterations = 300;

// Keeps nothing: the screens' requests go nowhere.
class NoServer : public SessionTransport {
 public:
  bool Send(FramePtr) override { return true; }
  int Recv() override { return 0; }
};

// A fresh game state with the screens registered, the course done and a key-value store of its own.
class Stage {
 public:
  Stage() {
    GameManager* gm = GameManager::getInstance();
    gm->m_playerInfo.uid = kLocal;
    gm->m_messageCenter = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&server_));
  }

 private:
  NoServer server_;  // outlives the game state that the stage takes down
  benchsupport::ScreenStage stage_;
};

std::string waveOf(int enemies) {
  GH::getCurrnetRoundBOSSDetail_res wave;
  const int cards[3] = {450, 510, 720};
  for (int i = 0; i < enemies; ++i) {
    GH::boss_card* boss = wave.add_bossteam();
    boss->set_cardid(cards[i % 3]);
    boss->set_curhpprecent(100);
    boss->set_isboss(0);
    boss->set_index(i % 3);
  }
  return wave.SerializePartialAsString();
}

std::string boardOf(int bulletins) {
  GH::getStaticBulletin_res board;
  board.set_ret(0);
  for (int i = 0; i < bulletins; ++i) {
    GH::getStaticBulletin_res_bulletins* bulletin = board.add_bulletin_message();
    if (i < 3) {  // as in a reply that fits one frame: the others are empty
      bulletin->set_title("Bulletin " + std::to_string(i));
      bulletin->set_content("The event of the week opens its gates at noon; come in time.");
    }
  }
  return board.SerializePartialAsString();
}

// Each iteration: the frame of the reply (parsed, handled and dropped, and the frame ends), then the
// next frame; argument 2 says which of them is timed.
template <typename Reply, typename Handler>
void timeReplyFrames(benchmark::State& state, const std::string& payload, stage::LogCapture& log,
                     Handler handle) {
  stage::Director* director = stage::Director::getInstance();
  const bool replyFrameTimed = state.range(1) != 0;
  for (auto _ : state) {
    if (!replyFrameTimed) state.PauseTiming();
    {
      Reply reply;
      reply.ParsePartialFromString(payload);
      handle(reply);
    }
    director->step(kFrame);
    if (replyFrameTimed)
      state.PauseTiming();
    else
      state.ResumeTiming();
    director->step(kFrame);
    if (!replyFrameTimed) state.PauseTiming();
    log.clear();
    state.ResumeTiming();
  }
}

// Arguments: the enemies of the wave, what is timed. The battle room is entered once; each iteration is a new
// wave.
void BM_BattleWaveFrame(benchmark::State& state) {
  stage::LogCapture quiet;
  Stage setting;
  GameManager* gm = GameManager::getInstance();
  gm->m_roomType = 1;
  gm->m_selectedMissionId = 1001;
  stage::Director* director = stage::Director::getInstance();
  enterBattleRoom(ghtest::battleRoomReply(ghtest::PlayerFixture(), 1), kLocal);
  director->step(kFrame);
  GameScene* scene = stage::inspect::childOfKind<GameScene>(director->getRunningScene());
  if (scene == nullptr) {
    state.SkipWithError("no battle scene");
    return;
  }
  const std::string payload = waveOf(static_cast<int>(state.range(0)));
  timeReplyFrames<GH::getCurrnetRoundBOSSDetail_res>(
      state, payload, quiet,
      [scene](const GH::getCurrnetRoundBOSSDetail_res& wave) { scene->getNextBossInfoRes(wave); });
  state.counters["enemies_shown"] = static_cast<double>(scene->getBosses().size());
}
BENCHMARK(BM_BattleWaveFrame)
    ->ArgsProduct({{3, 4000}, {0, 1}})
    ->ArgNames({"enemies", "replyFrame"})
    ->Iterations(kIterations)
    ->Unit(benchmark::kMicrosecond);

// Arguments: the bulletins of the board, what is timed. The home is opened once; each iteration is a new
// board in the place of the last.
void BM_HomeBoardFrame(benchmark::State& state) {
  stage::LogCapture quiet;
  Stage setting;
  stage::Director* director = stage::Director::getInstance();
  SceneFactory::make<GotoHomeView>()->createHomeScene();
  director->step(kFrame);
  auto* home = stage::inspect::childOfKind<HomeLayer>(director->getRunningScene());
  if (home == nullptr) {
    state.SkipWithError("no home");
    return;
  }
  const std::string payload = boardOf(static_cast<int>(state.range(0)));
  timeReplyFrames<GH::getStaticBulletin_res>(
      state, payload, quiet,
      [home](const GH::getStaticBulletin_res& board) { home->getContentCallBack(board); });
}
BENCHMARK(BM_HomeBoardFrame)
    ->ArgsProduct({{3, 20000}, {0, 1}})
    ->ArgNames({"bulletins", "replyFrame"})
    ->Iterations(kIterations)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
