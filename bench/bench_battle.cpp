// The battle's playback on the main thread: from a round report's arrival at its handler to the
// showEnd_req that ends the playback, headless frames of 1/60 s. The report: five players with
// skills (two of them laying buffs on the seats), two poker combinations and three enemy entries of
// five targets each. Every frame of the playback is timed on its own; the counters give the mean and
// the worst frame (the arrival handler counts as the first frame), with and without the scene
// reader's kept files.
//
// The log lines are formatted and kept in memory (a LogCapture), not written out.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "battle/GameScene.h"
#include "battle/RoomReply.h"
#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Probe.h"
#include "engine/SceneReader.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"
#include "support/BattleRoom.h"

namespace {

constexpr int kLocal = 1001;  // the fixture player
const std::vector<int> kOthers = ghtest::BattleRoomScript::othersOfHostedRoom();

// Keeps only whether the playback's end was sent.
class EndWatch : public SessionTransport {
 public:
  bool Send(FramePtr frame) override {
    if (std::string(frame->GetProtocolName()) == "GH.showEnd_req") ++ends;
    return true;
  }
  int Recv() override { return 0; }
  int ends = 0;
};

void addComrade(google::protobuf::RepeatedPtrField<GH::comrade>* list, int uid) {
  ghtest::addComrade(list, uid, "p" + std::to_string(uid), 5);
}

// A hosted room: the local player, two others, two computer players, three enemies.
GH::createRoomOrJoinRoom_res room() {
  return ghtest::battleRoomReply(ghtest::PlayerFixture(), 0);
}

GH::FightMessage_res_fightInfo* entry(
    google::protobuf::RepeatedPtrField<GH::FightMessage_res_fightInfo>* list, int attacker,
    const std::vector<int>& targets, int hp) {
  auto* e = list->Add();
  e->set_fightinfo_playerid(attacker);
  e->set_fightinfo_isskill(1);
  for (int t : targets) {
    e->add_fightinfo_targetid(t);
    e->add_fightinfo_effectvalue(120);
    e->add_fightinfo_effectresult(hp);
  }
  return e;
}

GH::FightMessage_res report() {
  GH::FightMessage_res r;
  r.set_combinationtype(14);
  r.set_spadd(5);
  r.set_betmultiple(1);
  r.set_betgold(0);
  r.set_winstatus(-1);
  r.set_round(1);
  entry(r.mutable_fightnormalmessage(), kLocal, {0}, 80);
  int hp = 70;
  for (int uid : kOthers) {
    auto* e = entry(r.mutable_fightnormalmessage(), uid, {0, 1, 2}, hp -= 10);
    for (int helped : {kLocal, 2002, 3003}) {
      e->add_fightinfo_goodeffecttargetid(helped);
      e->add_fightinfo_goodeffecttargetvalue(40);
      e->add_fightinfo_goodeffecttargetresult(100);
    }
  }
  for (int k = 0; k < 2; ++k) {
    auto* link = r.add_superlinkinfo();
    link->add_superlink_playerid(kLocal);
    for (int uid : kOthers) link->add_superlink_playerid(uid);
    for (int t = 0; t < 3; ++t) {
      link->add_superlink_targetid(t);
      link->add_superlink_effectvalue(300);
      link->add_superlink_effectresult(20 - 5 * k);
    }
  }
  for (int enemy = 0; enemy < 3; ++enemy) {
    auto* e = r.add_bossmessage();
    e->set_fightinfo_playerid(enemy);
    e->set_fightinfo_isskill(0);
    for (int uid : {kLocal, 2002, 3003, -1, -2}) {
      e->add_fightinfo_targetid(uid);
      e->add_fightinfo_effectvalue(30);
      e->add_fightinfo_effectresult(80);
    }
    e->add_bufremovedid(2);
    e->add_bufremovedtargetid(2002);
  }
  auto* effect = r.add_player_effect();
  effect->set_effect_player_id(kLocal);
  effect->set_effect_id(3);
  effect->set_effect_round(2);
  return r;
}

GH::selectCard_res hand() {
  GH::selectCard_res d;
  d.set_uid(kLocal);
  d.set_bout(1);
  // Skills: 201 (Flame Lash, a burn on every seat), 307 (Root of Ages, two buffs), 101, 203.
  const int cards[4][2] = {{201, 11}, {101, 12}, {307, 13}, {203, 14}};
  for (const auto& c : cards) {
    auto* e = d.add_carddata();
    e->set_select_cardid(c[0]);
    e->set_select_cardindex(c[1]);
    e->set_select_cardnumber(c[1] - 8);
    e->set_select_cardlv(1);
    e->set_select_skilllv(1);
  }
  addComrade(d.mutable_friend_(), kLocal);
  for (int uid : kOthers) addComrade(d.mutable_friend_(), uid);
  return d;
}

// The room entered, the hand dealt and every card on the table; the report is the next thing.
GameScene* sceneBeforeTheReport(EndWatch& watch) {
  GameManager* gm = GameManager::getInstance();
  stage::Director* director = stage::Director::getInstance();
  director->reset();
  gm->restoreDefaults();
  gm->m_playerInfo.uid = kLocal;
  gm->m_courseFlag = 1;
  gm->m_roomType = 1;
  gm->m_selectedMissionId = 1001;
  gm->m_messageCenter = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&watch));
  enterBattleRoom(room(), kLocal);
  director->step(0);
  GameScene* scene = stage::inspect::childOfKind<GameScene>(director->getRunningScene());
  GH::sendGameStart_res start;
  start.set_ret(0);
  scene->gameStart_res(start);
  scene->somePreparedPlayingGameCard(hand());
  director->advance(0.4);
  scene->sendCard_res(ghtest::playedCardNotice(kLocal, 13, 5));
  const int theirs[4] = {201, 207, 307, 106};  // Flame Lash, Phoenix Rebirth, Root of Ages, Healing Rain
  for (int i = 0; i < 4; ++i) scene->sendCard_res(ghtest::playedCardNotice(kOthers[i], theirs[i], 2 + i));
  director->advance(0.6);
  watch.ends = 0;
  return scene;
}

// Frame times in milliseconds.
struct FrameTimes {
  void add(double ms) {
    total += ms;
    worst = std::max(worst, ms);
    ++frames;
  }
  double total = 0;
  double worst = 0;
  long frames = 0;
};

// One playback from the report to its end, each frame timed on its own. Gives the playback's worst
// frame.
double playBack(GameScene* scene, const GH::FightMessage_res& message, EndWatch& watch, FrameTimes& times) {
  stage::Director* director = stage::Director::getInstance();
  double worst = 0;
  auto timed = [&](auto&& work) {
    const auto begin = std::chrono::steady_clock::now();
    work();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    times.add(ms);
    worst = std::max(worst, ms);
  };
  timed([&] { scene->receiveFightMessage(message); });
  while (watch.ends == 0) timed([&] { director->step(1.0 / 60); });
  return worst;
}

// Argument 1: the scene reader keeps parsed files (as the client runs); 0: every effect reads and
// parses its scene files. Both start from an empty cache and play one playback untimed first (its
// worst frame is the counter cold_worst_ms: with the cache, the only playback that reads the files).
void BM_PlaybackFrames(benchmark::State& state) {
  stage::FileUtils::getInstance()->setResourceRoot(GH_RESOURCES_DIR);
  stage::LogCapture quiet;
  stage::SceneReader::setCacheEnabled(state.range(0) != 0);
  stage::SceneReader::clearCache();
  EndWatch watch;
  const GH::FightMessage_res message = report();
  FrameTimes cold;
  playBack(sceneBeforeTheReport(watch), message, watch, cold);

  FrameTimes times;
  std::vector<double> worstOfEach;
  for (auto _ : state) {
    state.PauseTiming();
    GameScene* scene = sceneBeforeTheReport(watch);
    if (scene->getPlayedCards().size() != 5) state.SkipWithError("not every player's card is on the table");
    state.ResumeTiming();
    worstOfEach.push_back(playBack(scene, message, watch, times));
  }
  std::sort(worstOfEach.begin(), worstOfEach.end());
  state.counters["frames_per_playback"] =
      static_cast<double>(times.frames) / static_cast<double>(state.iterations());
  state.counters["frame_mean_ms"] = times.total / static_cast<double>(times.frames);
  state.counters["frame_worst_ms"] = times.worst;
  // The worst frame of each playback, the median over the playbacks: less at the mercy of one
  // preemption of the process than the worst of all.
  state.counters["playback_worst_median_ms"] = worstOfEach[worstOfEach.size() / 2];
  state.counters["cold_worst_ms"] = cold.worst;
  stage::Director::getInstance()->reset();
  GameManager::getInstance()->restoreDefaults();
  stage::SceneReader::setCacheEnabled(true);
}
BENCHMARK(BM_PlaybackFrames)
    ->ArgName("cache")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
