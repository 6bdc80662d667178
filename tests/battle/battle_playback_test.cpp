// Round playback: tick lengths by entry, what is queued, the kill rule, lists of any length, the
// three endings, cut-short waves and enemies removed while hurts are pending, ids the tables lack.

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "engine/Probe.h"

namespace battletest {
namespace {

class PlaybackTest : public BattleTest {
 protected:
  // Steps frame by frame until the queue is empty and the end was reported; the times (from now)
  // at which the queue shrank and the end came.
  std::vector<double> entryTimes(GameScene* s, double limit = 30) {
    std::vector<double> times;
    size_t size = s->getRoundQueue().size();
    for (double t = 0; t < limit; t += 1.0 / 60) {
      director()->step(1.0 / 60);
      if (s->getRoundQueue().size() != size) {
        size = s->getRoundQueue().size();
        times.push_back(t + 1.0 / 60);
      }
      if (sentCount("GH.showEnd_req") > 0) {
        times.push_back(t + 1.0 / 60);
        break;
      }
    }
    return times;
  }
};

GH::FightMessage_res tickCase() {
  GH::FightMessage_res r = report(14, -1);
  attack(r.mutable_fightnormalmessage(), kLocal, 1, {0}, {300}, {60});
  attack(r.mutable_fightnormalmessage(), 2002, 0, {1}, {200}, {70});
  auto* link = r.add_superlinkinfo();
  link->add_superlink_playerid(kLocal);
  link->add_superlink_playerid(2002);
  link->add_superlink_targetid(2);
  link->add_superlink_effectvalue(500);
  link->add_superlink_effectresult(40);
  attack(r.mutable_bossmessage(), 0, 0, {kLocal, 2002, 3003, -1, -2}, {10, 10, 10, 10, 10},
         {90, 90, 90, 90, 90});
  attack(r.mutable_bossmessage(), 1, 0, {2002}, {10}, {80});
  attack(r.mutable_bossmessage(), 2, 0, {}, {}, {});
  return r;
}

TEST_F(PlaybackTest, EachEntryTakesItsTickAndTheEndIsReportedOnce) {
  GameScene* s = roundReady();
  s->receiveFightMessage(tickCase());
  ASSERT_EQ(6u, s->getRoundQueue().size());
  EXPECT_EQ(1, s->playbackRunning());
  const std::vector<double> times = entryTimes(s);
  const std::vector<double> expected = {1.0,  4.0,  6.0, 11.0,
                                        13.5, 14.0, 14.5};  // skill, plain, link, 5, 1, 0 targets
  ASSERT_EQ(expected.size(), times.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(expected[i], times[i], 2.5 / 60) << i;
  advance(20);
  EXPECT_EQ(1u, sentCount("GH.showEnd_req"));
  const auto end = transport.last<GH::showEnd_req>();
  EXPECT_EQ(kLocal, end.uid());
  EXPECT_EQ(0, end.ret());
  EXPECT_EQ(1, s->playbackRunning());  // stays after a winStatus below 0
  EXPECT_TRUE(s->getPlayedCards().empty());
  for (const auto& entry : s->getComrades()) EXPECT_FALSE(entry.second->playedCard) << entry.first;
}

TEST_F(PlaybackTest, TheVainPlayersCardsHideUntilAnUnknownId) {
  GameScene* s = roundReady();
  GH::FightMessage_res r = report(-1, -1);
  for (int uid : {2002, 4444, 3003}) r.add_vainplayerid(uid);
  s->receiveFightMessage(r);
  EXPECT_FALSE(s->getComrades().get(2002)->playedCard->getCardNode()->isVisible());
  EXPECT_TRUE(
      s->getComrades().get(3003)->playedCard->getCardNode()->isVisible());  // the walk stopped at 4444
}

TEST_F(PlaybackTest, WhatAReportQueues) {
  struct Case {
    const char* what;
    int combination;
    bool localPlays;
    size_t queued;
    int spAfter;
  } cases[] = {
      {"a combination: players' entries, links and the enemies'", 14, true, 6, 30},
      {"no combination: the enemies' entries only, no SP", -1, true, 3, 20},
      {"the local skill without a card on the table is left out", 14, false, 5, 30},
  };
  for (const Case& c : cases) {
    GameScene* s = enterAndDeal();
    s->sendCard_res(played(2002, 203, 4));
    if (c.localPlays) dragHandCard(s, 2, 420);
    GH::FightMessage_res r = tickCase();
    r.set_combinationtype(c.combination);
    r.set_spadd(10);
    s->receiveFightMessage(r);
    EXPECT_EQ(c.queued, s->getRoundQueue().size()) << c.what;
    EXPECT_EQ(c.spAfter, s->spValue()) << c.what;
    director()->reset();
  }
}

TEST_F(PlaybackTest, AnEnemyIsKilledUnlessTheNextPlayerEntryAimsAtItFirst) {
  GameScene* s = roundReady();
  GH::FightMessage_res r = report(14, -1);
  // 2002 kills 0 and 1 (both with the first gold and drop values); 0 is the next entry's first target.
  auto* first = attack(r.mutable_fightnormalmessage(), 2002, 0, {0, 1}, {900, 900}, {0, 0});
  first->add_fightinfo_gold(40);
  first->add_fightinfo_exp(15);
  first->add_fightinfo_isdropcard(1);
  attack(r.mutable_fightnormalmessage(), 3003, 0, {0, 2}, {900}, {0});  // a short list: target 2 has no HP
  s->receiveFightMessage(r);
  advance(1.05);
  EXPECT_FALSE(s->getBosses().get(0)->isDeadFlagged());
  EXPECT_TRUE(s->getBosses().get(1)->isDeadFlagged());
  advance(2.0);
  EXPECT_TRUE(s->getBosses().get(0)->isDeadFlagged());
  EXPECT_FALSE(s->getBosses().get(2)->isDeadFlagged());
  EXPECT_EQ(1, s->getBosses().get(2)->getHp());  // never hit: no HP in the list
  advance(3.0);
  ASSERT_NE(nullptr, s->getChildByTag(GameScene::kDropIconTags[0]));
  EXPECT_EQ(nullptr, s->getChildByTag(GameScene::kDropIconTags[1]));  // the second kill had no drop value
  EXPECT_EQ(1000 + 40, gm->m_playerInfo.goldNum);                     // the gold flew in
}

TEST_F(PlaybackTest, EmptyAndMissingListsPlayAsNothingAndTheEndStillComes) {
  GameScene* s = roundReady();
  GH::FightMessage_res r = report(14, -1);
  attack(r.mutable_fightnormalmessage(), 2002, 0, {}, {}, {});
  attack(r.mutable_fightnormalmessage(), 4444, 1, {0}, {1}, {1});  // no such player
  r.add_superlinkinfo();                                           // an empty combination
  attack(r.mutable_bossmessage(), 7, 0, {kLocal}, {}, {50});       // an enemy without a view
  auto* removal = attack(r.mutable_bossmessage(), 0, 0, {kLocal}, {5}, {});
  removal->add_bufremovedid(2);
  removal->add_bufremovedid(3);
  removal->add_bufremovedtargetid(kLocal);  // pairs: the shorter list
  s->receiveFightMessage(r);
  EXPECT_TRUE(advanceUntilSent("GH.showEnd_req", 1, 20));
  EXPECT_EQ(50, static_cast<int>(stage::inspect::percentageOf(s->seatView(2)->getHpBar())));
}

TEST_F(PlaybackTest, TheReportsWinStatusDecidesWhatFollows) {
  {
    GameScene* s = roundReady();
    s->betButtonCallBack(nullptr);
    s->receiveFightMessage(report(-1, -1));
    EXPECT_TRUE(advanceUntilSent("GH.showEnd_req", 1, 5));
    EXPECT_EQ(0, s->betThisRound());
    EXPECT_EQ(1, s->betCount());
    EXPECT_EQ(3u, s->getBosses().size());
    director()->reset();
  }
  {
    transport.clear();
    gm->m_playerInfo.currentStrength = 30;
    GameScene* s = roundReady();
    s->betButtonCallBack(nullptr);
    const int stamina = gm->m_playerInfo.currentStrength;
    s->receiveFightMessage(report(-1, 1));
    EXPECT_TRUE(advanceUntilSent("GH.showEnd_req", 1, 5));
    EXPECT_EQ(0, s->playbackRunning());
    EXPECT_EQ(0, s->betCount());
    EXPECT_EQ(stamina - s->staminaStep(), gm->m_playerInfo.currentStrength);
    EXPECT_TRUE(s->getBosses().empty());
    EXPECT_TRUE(s->isPulsing());
    EXPECT_TRUE(static_cast<stage::MenuItem*>(s->boundNode("buttonBet"))->isVisible());
    director()->reset();
  }
  {
    transport.clear();
    GameScene* s = roundReady();
    GH::FightMessage_res r = report(14, 0);
    // Four kills with drops in one wave: three icons are collected, the fourth finds no tag.
    auto* kill = attack(r.mutable_fightnormalmessage(), 2002, 0, {0, 1, 2}, {9, 9, 9}, {0, 0, 0});
    kill->add_fightinfo_isdropcard(1);
    attack(r.mutable_fightnormalmessage(), 3003, 0, {}, {}, {});
    auto* fourth = attack(r.mutable_fightnormalmessage(), -1, 0, {0}, {9}, {0});
    fourth->add_fightinfo_isdropcard(1);
    s->receiveFightMessage(r);
    EXPECT_TRUE(advanceUntilSent("GH.showEnd_req", 1, 15));
    EXPECT_TRUE(s->getBosses().empty());
    advance(4);
    EXPECT_EQ(3, s->dropCount());
    EXPECT_EQ("3", stage::inspect::textOf(s->boundNode("getCardCount")));
  }
}

TEST_F(PlaybackTest, AWaveDuringPlaybackDropsTheReportWithItsPendingHurts) {
  GameScene* s = roundReady();
  GH::FightMessage_res r = tickCase();
  auto* grade = r.add_upgradepeople();
  grade->set_someone_playerid(kLocal);
  grade->set_someone_grade(13);
  auto* effect = r.add_player_effect();
  effect->set_effect_player_id(kLocal);
  effect->set_effect_id(3);
  effect->set_effect_round(2);
  s->receiveFightMessage(r);
  advance(1.05);  // the skill's hurt is pending for two seconds more
  stage::RefPtr<BossAI> hurtLater(s->getBosses().get(0));
  GH::getCurrnetRoundBOSSDetail_res wave;
  addBoss(wave.mutable_bossteam(), 510, 0, 1);
  addBoss(wave.mutable_bossteam(), 720, 1, 1);
  s->getNextBossInfoRes(wave);
  EXPECT_EQ(0, s->playbackRunning());
  EXPECT_TRUE(s->getRoundQueue().empty());
  EXPECT_TRUE(s->getLevelUps().empty());
  EXPECT_TRUE(s->getPlayerEffects().empty());
  EXPECT_TRUE(s->getHandCards().empty());
  EXPECT_TRUE(s->getPlayedCards().empty());
  for (const auto& entry : s->getComrades()) EXPECT_FALSE(entry.second->playedCard) << entry.first;
  ASSERT_EQ(2u, s->getBosses().size());
  EXPECT_FLOAT_EQ(190,
                  s->getBosses().get(0)->getNode()->getPositionX());  // two bosses of the wave's own count
  EXPECT_FALSE(s->getBosses().get(0)->getNode()->isVisible());
  advance(10);  // the old hurts come due against views that have left
  EXPECT_EQ(0u, sentCount("GH.showEnd_req"));
  EXPECT_EQ(100, static_cast<int>(stage::inspect::percentageOf(hurtLater->getHpBar())));
  EXPECT_TRUE(s->getDebuffs().empty());
}

TEST_F(PlaybackTest, EnemiesRemovedAtTheEndOfTheBattleTakeNoHurtLater) {
  GameScene* s = roundReady();
  GH::FightMessage_res r = report(14, 0);
  attack(r.mutable_fightnormalmessage(), kLocal, 1, {0}, {300}, {0});  // a skill: hurt after d + 1
  s->receiveFightMessage(r);
  advance(1.05);
  s->bossClean();
  EXPECT_TRUE(s->getBosses().empty());
  advance(5);
  EXPECT_EQ(1u, sentCount("GH.showEnd_req"));
}

TEST_F(PlaybackTest, PlayerEffectsShowOnceAfterTheFirstEnemyEntry) {
  GameScene* s = roundReady();
  GH::FightMessage_res r = report(-1, -1);
  attack(r.mutable_bossmessage(), 0, 0, {kLocal}, {5}, {80});
  attack(r.mutable_bossmessage(), 1, 0, {2002}, {5}, {80});
  for (int id : {2, 1}) {
    auto* effect = r.add_player_effect();
    effect->set_effect_player_id(kLocal);
    effect->set_effect_id(id);
    effect->set_effect_round(3);
  }
  s->receiveFightMessage(r);
  EXPECT_TRUE(advanceUntilSent("GH.showEnd_req", 1, 10));
  ASSERT_EQ(1u, s->getDebuffs().size());
  const DebuffElement* debuff = s->getDebuffs().front();
  EXPECT_EQ(2u, debuff->icons.size());
  EXPECT_EQ(1, debuff->effect_id);  // the last effect's fields
  EXPECT_EQ(2, debuff->rounds);     // counted down at the end of the playback
  EXPECT_TRUE(debuff->effect);      // the curse on the local player
  // The next report brings no effects: nothing is shown again.
  s->somePreparedPlayingGameCard(deal(kLocal, kHand, {}, hostRoom()));
  GH::FightMessage_res next = report(-1, -1);
  attack(next.mutable_bossmessage(), 0, 0, {kLocal}, {5}, {80});
  s->receiveFightMessage(next);
  EXPECT_TRUE(advanceUntilSent("GH.showEnd_req", 2, 10));
  EXPECT_EQ(1u, s->getDebuffs().size());
}

TEST_F(PlaybackTest, IdsTheTablesLackShowNothingAndKeepTheirTicks) {
  GH::createRoomOrJoinRoom_res room = hostRoom();
  room.mutable_boss(0)->set_cardid(99999);  // no template
  GameScene* s = enter(room);
  ASSERT_EQ(3u, s->getBosses().size());
  EXPECT_EQ("", stage::inspect::textOf(s->getBosses().get(0)->getNode()->getChildByTag(4)));
  s->gameStart_res(startReply());
  s->somePreparedPlayingGameCard(deal(kLocal, {{101, 11, 3}, {99999, 12, 5}}, {}, hostRoom()));
  EXPECT_EQ(1u, s->getHandCards().size());  // the card without a template is left out
  advance(0.4);
  dragHandCard(s, 0, 420);
  ASSERT_EQ(1, s->hasPlayed());
  GH::FightMessage_res r = report(99, -1);  // a combination banner without a record
  attack(r.mutable_fightnormalmessage(), kLocal, 1, {0}, {5}, {50});
  s->receiveFightMessage(r);
  const std::vector<double> times = entryTimes(s);
  ASSERT_EQ(2u, times.size());
  EXPECT_NEAR(1.0, times[0], 2.5 / 60);
  EXPECT_NEAR(4.0, times[1], 2.5 / 60);
  // A buff whose animation has a scene file gets no icon (and the room type outside 1 to 4 shows no mission).
  gm->m_roomType = 7;
  director()->reset();
  GameScene* other = enter();
  EXPECT_EQ(nullptr, other->getMission());
  EXPECT_EQ(0, other->staminaStep());
}

}  // namespace
}  // namespace battletest
