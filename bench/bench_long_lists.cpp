// Server lists far longer than a screen shows, against lists of a normal size, side by side: the
// battle given a wave of 3 or of 4,000 enemies, the home given a bulletin board of 3 or of 20,000
// bulletins. Each iteration parses the reply, runs its handler and steps the next headless frame
// (1/60 s) on the main thread, which is what the player waits for between two frames. The screens
// read the long lists up to what they show, so both sizes should cost about the same (the target: the
// long list at most twice the normal one). Run with --benchmark_repetitions=5 and compare the
// medians.
//
// The log lines are formatted and kept in memory (a LogCapture), not written out.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ScreenRegistry.h"
#include "battle/GameScene.h"
#include "battle/RoomReply.h"
#include "core/GameManager.h"
#include "core/ScreenLinks.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Probe.h"
#include "engine/UserDefault.h"
#include "home/HomeLayer.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"
#include "support/BattleRoom.h"

namespace {

constexpr int kLocal = 1001;  // the fixture player
constexpr float kFrame = 1.0f / 60;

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
    stage::FileUtils::getInstance()->setResourceRoot(GH_RESOURCES_DIR);
    char pattern[] = "/tmp/bench-lists-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) dir_ = pattern;
    stage::UserDefault::getInstance()->setFilePath(dir_ + "/UserDefault.json");
    stage::UserDefault::getInstance()->setIntegerForKey("SCREEN_TYPE", 4);
    stage::Director* director = stage::Director::getInstance();
    director->reset();
    director->setFrameSize(640, 960);
    director->setDesignResolutionSize(640, 960);
    GameManager* gm = GameManager::getInstance();
    gm->restoreDefaults();
    ScreenLinks::clear();
    registerScreens();
    gm->m_courseFlag = 1;
    gm->m_playerInfo.uid = kLocal;
    gm->m_messageCenter = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&server_));
  }

  ~Stage() {
    stage::Director::getInstance()->reset();
    GameManager::getInstance()->restoreDefaults();
    ScreenLinks::clear();
    if (!dir_.empty()) {
      std::remove((dir_ + "/UserDefault.json").c_str());
      std::remove(dir_.c_str());
    }
  }

 private:
  NoServer server_;
  std::string dir_;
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
  return wave.SerializeAsString();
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
  return board.SerializeAsString();
}

// Argument: the enemies of the wave. The battle room is entered once; each iteration is a new wave.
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
  for (auto _ : state) {
    GH::getCurrnetRoundBOSSDetail_res wave;
    wave.ParseFromString(payload);
    scene->getNextBossInfoRes(wave);
    director->step(kFrame);
    quiet.clear();
  }
  state.counters["enemies_shown"] = static_cast<double>(scene->getBosses().size());
}
BENCHMARK(BM_BattleWaveFrame)->Arg(3)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Argument: the bulletins of the board. The home is opened once; each iteration is a new board in the
// place of the last.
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
  for (auto _ : state) {
    GH::getStaticBulletin_res board;
    board.ParseFromString(payload);
    home->getContentCallBack(board);
    director->step(kFrame);
    quiet.clear();
  }
}
BENCHMARK(BM_HomeBoardFrame)->Arg(3)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
