// A round report that arrives while the previous one still plays: its entries follow the queued
// ones, each entry plays once, and the playback ends once, with the level-ups of both.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_fixture.h"
#include "engine/Probe.h"

namespace battletest {
namespace {

class PlaybackQueueTest : public BattleTest {
 protected:
  // The played entries in order, as "player <uid>" or "enemy <index>", noted as each leaves the
  // queue, until the end of the playback is reported (or the limit, in seconds, passes).
  std::vector<std::string> playUntilTheEnd(GameScene* s, std::vector<std::string> played, double limit = 40) {
    for (double t = 0; t < limit && sentCount("GH.showEnd_req") == 0; t += 1.0 / 60) noteStep(s, played);
    return played;
  }
  // One frame; the entry that left the queue in it is noted.
  void noteStep(GameScene* s, std::vector<std::string>& played) {
    stage::RefPtr<messageBase> front = s->getRoundQueue().empty() ? nullptr : s->getRoundQueue().front();
    const size_t before = s->getRoundQueue().size();
    director()->step(1.0 / 60);
    if (!front || s->getRoundQueue().size() >= before) return;
    const auto* entry = static_cast<const NormalMessage*>(front.get());
    played.push_back(std::string(entry->fromPlayer == 1 ? "player " : "enemy ") +
                     std::to_string(entry->fightInfo_PlayerId));
  }
  static void levelUp(GH::FightMessage_res& r, int uid, int grade) {
    auto* up = r.add_upgradepeople();
    up->set_someone_playerid(uid);
    up->set_someone_grade(grade);
  }
};

TEST_F(PlaybackQueueTest, ASecondReportDuringThePlaybackIsPlayedAfterTheFirst) {
  GameScene* s = roundReady();
  GH::FightMessage_res first = report(14, -1);
  attack(first.mutable_fightnormalmessage(), kLocal, 0, {0}, {10}, {90});
  attack(first.mutable_fightnormalmessage(), 2002, 0, {1}, {10}, {90});
  attack(first.mutable_bossmessage(), 0, 0, {kLocal}, {5}, {95});
  levelUp(first, kLocal, 13);
  GH::FightMessage_res second = report(14, -1);
  attack(second.mutable_fightnormalmessage(), 3003, 0, {2}, {10}, {90});
  attack(second.mutable_bossmessage(), 1, 0, {2002}, {5}, {95});
  attack(second.mutable_bossmessage(), 2, 0, {3003}, {5}, {95});
  levelUp(second, 2002, 9);

  s->receiveFightMessage(first);
  std::vector<std::string> played;
  while (played.empty()) noteStep(s, played);        // the first entry, 1 s after the arrival
  for (int i = 0; i < 30; ++i) noteStep(s, played);  // half a second into its two
  ASSERT_EQ(std::vector<std::string>{"player " + std::to_string(kLocal)}, played);

  s->receiveFightMessage(second);
  EXPECT_EQ(5u, s->getRoundQueue().size());
  EXPECT_EQ(2u, s->getLevelUps().size());
  // The entry being played keeps its two seconds: the next comes 2 s after the first, not 1 s after
  // the second report.
  for (int i = 0; i < 50; ++i) noteStep(s, played);
  EXPECT_EQ(1u, played.size());

  played = playUntilTheEnd(s, played);
  const std::vector<std::string> expected = {
      "player " + std::to_string(kLocal), "player 2002", "enemy 0", "player 3003", "enemy 1", "enemy 2"};
  EXPECT_EQ(expected, played);
  advance(10);
  EXPECT_EQ(1u, sentCount("GH.showEnd_req"));
  // Both reports' level-ups are shown at the end, and the list is emptied there.
  EXPECT_TRUE(s->getLevelUps().empty());
  EXPECT_EQ("13", stage::inspect::textOf(s->seatView(BattleRules::kLocalSeat)->getLevelLabel()));
  const int seatOf2002 = s->getComrades().get(2002)->index;
  EXPECT_EQ("9", stage::inspect::textOf(s->seatView(seatOf2002)->getLevelLabel()));
}

TEST_F(PlaybackQueueTest, PlayerEffectsAlreadyShownAreNotShownAgainByTheNextReport) {
  GameScene* s = roundReady();
  GH::FightMessage_res first = report(14, -1);
  attack(first.mutable_bossmessage(), 0, 0, {kLocal}, {5}, {95});
  auto* effect = first.add_player_effect();
  effect->set_effect_player_id(kLocal);
  effect->set_effect_id(3);
  effect->set_effect_round(2);
  s->receiveFightMessage(first);
  advance(1.1);  // the enemy entry: the effect becomes a debuff
  ASSERT_EQ(1u, s->getDebuffs().size());

  GH::FightMessage_res second = report(14, -1);
  attack(second.mutable_bossmessage(), 1, 0, {kLocal}, {5}, {95});
  s->receiveFightMessage(second);
  EXPECT_TRUE(s->getPlayerEffects().empty());
  ASSERT_TRUE(advanceUntilSent("GH.showEnd_req", 1, 20));
  EXPECT_EQ(1u, s->getDebuffs().size());
}

}  // namespace
}  // namespace battletest
