#pragma once
// The battle scene on stepped time on the screen tests' stage (the results stand-in in place of the
// results screen), and builders of the server's messages.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "battle/FightResultHandOff.h"
#include "battle/GameScene.h"
#include "battle/RoomReply.h"
#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/SoundEngine.h"
#include "proto/Glimmerhold.pb.h"
#include "support/BattleRoom.h"
#include "support/screen_fixture.h"

namespace battletest {

constexpr int kLocal = ghtest::kPlayerUid;

// The comrade entry of a player.
inline void addPlayer(google::protobuf::RepeatedPtrField<GH::comrade>* list, int uid, const std::string& name,
                      int lv = 5, int hp = 100, int isKnown = 0, int betGold = 0) {
  ghtest::addComrade(list, uid, name, lv, isKnown, hp, betGold);
}

inline void addBoss(google::protobuf::RepeatedPtrField<GH::boss_card>* list, int cardId, int index,
                    int isBoss = 0, int hp = 100) {
  GH::boss_card* b = list->Add();
  b->set_cardid(cardId);
  b->set_curhpprecent(hp);
  b->set_isboss(isBoss);
  b->set_index(index);
}

// A hosted room waiting for its start: the local player, two others, two computer players, three enemies.
inline GH::createRoomOrJoinRoom_res hostRoom() {
  GH::createRoomOrJoinRoom_res room;
  room.set_ret(kLocal);
  room.set_type(0);
  room.set_curstatus(1);
  room.set_curround(1);
  addPlayer(room.mutable_friends(), kLocal, "Ann", 12);
  addPlayer(room.mutable_friends(), 2002, "Bo", 8, 100, 1);
  addPlayer(room.mutable_friends(), 3003, "Cy", 9);
  addPlayer(room.mutable_friends(), -1, "Robot", 1);
  addPlayer(room.mutable_friends(), -2, "Robot", 1);
  addBoss(room.mutable_boss(), 450, 0);
  addBoss(room.mutable_boss(), 510, 1);
  addBoss(room.mutable_boss(), 720, 2);
  room.set_cur_stp(20);
  room.set_total_stp(40);
  room.set_cur_exp(30);
  room.set_total_exp(100);
  room.set_cur_sp(20);
  room.set_total_sp(100);
  room.set_gold(5400);
  return room;
}

struct Card {
  int templateId;
  int bagIndex;
  int number;
};

inline GH::selectCard_res deal(int uid, const std::vector<Card>& cards,
                               const std::vector<std::tuple<int, Card>>& table,
                               const GH::createRoomOrJoinRoom_res& players) {
  GH::selectCard_res d;
  d.set_uid(uid);
  d.set_bout(1);
  for (const Card& c : cards) {
    auto* e = d.add_carddata();
    e->set_select_cardid(c.templateId);
    e->set_select_cardindex(c.bagIndex);
    e->set_select_cardnumber(c.number);
    e->set_select_cardlv(1);
    e->set_select_skilllv(1);
  }
  for (const auto& [owner, c] : table) {
    auto* e = d.add_card();
    e->set_previous_playerid(owner);
    e->set_previous_cardid(c.templateId);
    e->set_previous_cardnumber(c.number);
    e->set_previous_cardlv(1);
    e->set_previous_skilllv(1);
  }
  for (const GH::comrade& c : players.friends()) *d.add_friend_() = c;
  return d;
}

inline GH::sendCard_res played(int uid, int cardId, int number) {
  return ghtest::playedCardNotice(uid, cardId, number);
}

inline GH::FightMessage_res report(int combinationType, int winStatus) {
  GH::FightMessage_res r;
  r.set_combinationtype(combinationType);
  r.set_winstatus(winStatus);
  r.set_spadd(0);
  r.set_betmultiple(1);
  r.set_betgold(0);
  r.set_round(1);
  return r;
}

inline GH::FightMessage_res_fightInfo* attack(
    google::protobuf::RepeatedPtrField<GH::FightMessage_res_fightInfo>* list, int attacker, int isSkill,
    std::initializer_list<int> targets, std::initializer_list<int> values,
    std::initializer_list<int> results) {
  auto* a = list->Add();
  a->set_fightinfo_playerid(attacker);
  a->set_fightinfo_isskill(isSkill);
  for (int t : targets) a->add_fightinfo_targetid(t);
  for (int v : values) a->add_fightinfo_effectvalue(v);
  for (int r : results) a->add_fightinfo_effectresult(r);
  return a;
}

// Cards of the shipped table: 101 (a water card with skill), 203, 305, 111 (no skill).
const std::vector<Card> kHand = {{101, 11, 3}, {203, 12, 7}, {305, 13, 12}, {111, 14, 1}};

class BattleTest : public ghtest::ScreenTest {
 protected:
  void TearDown() override {
    ScreenTest::TearDown();
    GoToFightResultScene::resetStandIn();
  }

  void resetState() override {
    ScreenTest::resetState();
    // The results stand-in keeps what the battle hands over (the results screen is tested on its own).
    GoToFightResultScene::resetStandIn();
    gm->m_playerInfo.name = "Ann";
    gm->m_playerInfo.level = 12;
    gm->m_playerInfo.goldNum = 1000;
    gm->m_playerInfo.moneyNum = 120;
    gm->m_roomType = 1;
    gm->m_selectedMissionId = 1001;
    stage::SoundEngine::getInstance()->reset();
  }

  // Enters the room and steps one frame, so that the scene is on stage.
  GameScene* enter(const GH::createRoomOrJoinRoom_res& room = hostRoom()) {
    enterBattleRoom(room, kLocal);
    director()->step(0);
    return scene();
  }
  GameScene* scene() const { return screenOfKind<GameScene>(); }
  // A running room after its first deal to the local player (with the others on the table).
  GameScene* enterAndDeal(const std::vector<Card>& hand = kHand) {
    GameScene* s = enter();
    s->gameStart_res(startReply());
    s->somePreparedPlayingGameCard(deal(kLocal, hand, {}, hostRoom()));
    director()->advance(0.4);
    return s;
  }
  static GH::sendGameStart_res startReply(int ret = 0) {
    GH::sendGameStart_res r;
    r.set_ret(ret);
    return r;
  }

  // Drags the hand card at that index of the hand list from its place up to y (a frame a step).
  void dragHandCard(GameScene* s, size_t index, float toY, bool release = true) {
    stage::TouchDispatcher* touch = director()->getTouchDispatcher();
    const stage::Point from = s->getHandCards().at(index)->getCardNode()->getPosition();
    touch->press(from);
    for (int i = 1; i <= 10; ++i) {
      touch->touchMoved(stage::Point(from.x, from.y + (toY - from.y) * static_cast<float>(i) / 10));
      director()->step(1.0 / 60);
    }
    if (release) touch->release();
  }
  // The other four players play, then the local player drags hand position 2 onto the table.
  void playRound(GameScene* s) {
    s->sendCard_res(played(2002, 203, 4));
    s->sendCard_res(played(3003, 305, 9));
    s->sendCard_res(played(-1, 101, 2));
    s->sendCard_res(played(-2, 111, 13));
    dragHandCard(s, 2, 420);
    advance(0.6);
  }
  // A round on the table (the others' cards and the player's), ready for its report; the requests
  // sent so far forgotten.
  GameScene* roundReady() {
    GameScene* s = enterAndDeal();
    playRound(s);
    transport.clear();
    return s;
  }
  // Steps frames until the request has been sent n times; false after the limit (seconds).
  bool advanceUntilSent(const std::string& name, size_t n, double limit) {
    for (double t = 0; t < limit; t += 1.0 / 60) {
      if (sentCount(name) >= n) return true;
      director()->step(1.0 / 60);
    }
    return sentCount(name) >= n;
  }
};

}  // namespace battletest
