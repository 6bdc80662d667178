/*
 * Plays the server's side of a scripted battle and answers the client's requests with the frames
 * of each step. addBattleRoom shares one Room among the table's handlers, and a room request sets
 * it back to the first round. From there a deal waits for a card, the card brings the round's
 * report, and the end of playback or a heartbeat leads to the next deal. The flags dealt_, played_
 * and reported_ keep that order, so a card or an end of playback that comes out of turn gets an
 * empty answer.
 */
#include "support/BattleRoom.h"

#include <memory>
#include <mutex>
#include <utility>

#include "support/FakeGameServer.h"

namespace ghtest {

namespace {

using Frames = std::vector<std::string>;

// The same four templates return in each round in another order and with new numbers, so a number
// can't be found from the template alone: 203 shows 7 in the first round and 2 in the second.
struct HandCard {
  int templateId;
  int number;
};
// The player's hands, round by round (bag indexes 100 x round + 1 .. 4).
const HandCard kHands[3][4] = {{{101, 3}, {203, 7}, {305, 12}, {111, 1}},
                               {{203, 2}, {101, 9}, {111, 5}, {305, 13}},
                               {{305, 4}, {111, 8}, {203, 6}, {101, 11}}};
// The others' cards (template, number), by seat order of `others`.
const HandCard kTheirs[4] = {{203, 4}, {305, 9}, {101, 2}, {111, 13}};

// Only uid 2002 is marked as known to the player; health and bet stay at addComrade's defaults,
// 100 and 0.
void addRoomComrade(google::protobuf::RepeatedPtrField<GH::comrade>* list, int uid, const std::string& name,
                    int lv) {
  addComrade(list, uid, name, lv, uid == 2002 ? 1 : 0);
}

// Computer players have negative uids and share one name, so a name does not tell them apart. A
// uid without a name of its own shows its number: 77 gives "Player77".
std::string nameOf(int uid) {
  if (uid < 0) return "Robot";
  return uid == 2002 ? "Bo" : uid == 3003 ? "Cy" : "Player" + std::to_string(uid);
}

// The others at the player's table in a room of that type (1: alone).
std::vector<int> othersOf(int type) {
  return type == 1 ? BattleRoomScript::othersOfAloneRoom() : BattleRoomScript::othersOfHostedRoom();
}

// The player, then the others (the computer players at level 1).
void addRoomPlayers(google::protobuf::RepeatedPtrField<GH::comrade>* list, const PlayerFixture& player,
                    const std::vector<int>& others) {
  addRoomComrade(list, player.uid, player.name, player.level);
  for (int uid : others) addRoomComrade(list, uid, nameOf(uid), uid < 0 ? 1 : 8);
}

// Enemies of those cards at full health, in index order.
void addEnemies(google::protobuf::RepeatedPtrField<GH::boss_card>* list, const std::vector<int>& cards,
                int isBoss) {
  for (size_t i = 0; i < cards.size(); ++i) {
    GH::boss_card* b = list->Add();
    b->set_cardid(cards[i]);
    b->set_curhpprecent(100);
    b->set_isboss(isBoss);
    // The index starts at 0 in each list, and the reports name enemies by it: the room's three
    // enemies are cleared as {0, 1, 2}, a later wave's two as {0, 1}.
    b->set_index(static_cast<int>(i));
  }
}

// Appends one attack and keeps its three target lists parallel: the same damage and remaining
// health are stored once per target, and no targets leave all three empty. The list owns the
// returned entry; the pointer is for adding further fields.
GH::FightMessage_res_fightInfo* entry(
    google::protobuf::RepeatedPtrField<GH::FightMessage_res_fightInfo>* list, int attacker, int skill,
    const std::vector<int>& targets, int value, int hp) {
  auto* e = list->Add();
  e->set_fightinfo_playerid(attacker);
  e->set_fightinfo_isskill(skill);
  for (int t : targets) {
    e->add_fightinfo_targetid(t);
    e->add_fightinfo_effectvalue(value);
    e->add_fightinfo_effectresult(hp);
  }
  return e;
}

// The win status steers the room as well as the client: 0 ends the battle, a positive value brings
// a new wave, and a negative one goes on against the same enemies.
GH::FightMessage_res report(int combination, int winStatus) {
  GH::FightMessage_res r;
  r.set_combinationtype(combination);
  r.set_spadd(10);
  r.set_betmultiple(3);
  r.set_betgold(10);
  r.set_winstatus(winStatus);
  r.set_round(1);
  return r;
}

// Needs at least four others, since the enemy entry reads others[0] to others[3]. Its status of -1
// means that the enemies stay for the next round.
GH::FightMessage_res everyKind(const std::vector<int>& others, int uid) {
  GH::FightMessage_res r = report(14, -1);
  entry(r.mutable_fightnormalmessage(), uid, 1, {0}, 300, 60);
  entry(r.mutable_fightnormalmessage(), others[0], 0, {1}, 200, 70);
  auto* link = r.add_superlinkinfo();
  link->add_superlink_playerid(uid);
  link->add_superlink_playerid(others[0]);
  link->add_superlink_targetid(2);
  link->add_superlink_effectvalue(500);
  link->add_superlink_effectresult(40);
  // Here the sides are swapped: the attacker is an enemy's index and the targets are uids, while
  // in the player entries above the attacker is a uid and the targets are enemy indexes.
  entry(r.mutable_bossmessage(), 0, 0, {uid, others[0], others[1], others[2], others[3]}, 10, 90);
  entry(r.mutable_bossmessage(), 1, 0, {others[0]}, 10, 80);
  entry(r.mutable_bossmessage(), 2, 0, {}, 0, 0);
  return r;
}

// One blow by the first of the others takes the given enemies to 0 health, so the list must name
// the whole current wave. Gold, experience and the drop are added once for the entry, not per
// enemy.
GH::FightMessage_res clearing(const std::vector<int>& others, const std::vector<int>& enemies,
                              int winStatus) {
  GH::FightMessage_res r = report(16, winStatus);
  auto* kill = entry(r.mutable_fightnormalmessage(), others[0], 0, enemies, 900, 0);
  kill->add_fightinfo_gold(40);
  kill->add_fightinfo_exp(15);
  kill->add_fightinfo_isdropcard(1);
  return r;
}

// Each public method takes the lock once and calls private ones that rely on it being held.
// std::mutex is not recursive, so a public method must not call another one.
class Room {
 public:
  Room(PlayerFixture player, BattleRoomScript hosted, BattleRoomScript alone)
      : player_(std::move(player)), hosted_(std::move(hosted)), alone_(std::move(alone)) {}

  Frames roomReply(int type) {
    std::lock_guard<std::mutex> lock(mutex_);
    choose(type);
    roomMade_ = true;
    Frames frames{encodeFrame(battleRoomReply(player_, type))};
    if (type == 1) dealRound(frames);  // nobody starts an alone room: the server does
    return frames;
  }

  // The other players of the last room's battle: the hosted room's two players (none before a room,
  // or after an alone room).
  GH::getTeammate_res teammates() {
    std::lock_guard<std::mutex> lock(mutex_);
    GH::getTeammate_res reply;
    reply.set_ret(0);
    // With no room yet, or after an alone room, the answer is still a success (ret 0) with an
    // empty list.
    if (!roomMade_ || type_ == 1) return reply;
    for (int uid : others_) {
      if (uid < 0) continue;
      auto* mate = reply.add_teammates();
      mate->set_friendid(uid);
      mate->set_level(8);
      mate->set_name(nameOf(uid));
      mate->set_headiconname("head_card_500.png");
      mate->set_lefttime(0);
      mate->set_isfriend(uid == 2002 ? 1 : 0);
      mate->set_maincardid(uid == 2002 ? 101 : 203);
      mate->set_prise(3);
      mate->set_deprise(1);
    }
    return reply;
  }

  // Deals the current round without moving round_, so a repeated start deals the same hand again.
  // It also works before a room request, because the fields begin as a hosted room.
  Frames gameStart() {
    std::lock_guard<std::mutex> lock(mutex_);
    GH::sendGameStart_res reply;
    reply.set_ret(0);
    Frames frames{encodeFrame(reply)};
    dealRound(frames);
    return frames;
  }

  Frames cardPlayed(int bagIndex) {
    std::lock_guard<std::mutex> lock(mutex_);
    // One card counts per deal: playFor clears dealt_, so a second card, or one that comes after
    // the room has played for the player, is dropped until the next deal.
    if (!dealt_ || played_) return {};
    return playFor(bagIndex);
  }

  Frames roundShown() {
    std::lock_guard<std::mutex> lock(mutex_);
    const BattleRoomScript::Round* round = current();
    // A round whose wave comes during playback is left to heartbeat(); advancing it here too would
    // skip a round.
    if (round == nullptr || !reported_ || round->waveDuringPlayback) return {};
    reported_ = false;
    Frames frames;
    const int winStatus = round->report.winstatus();
    // The battle ends with the treasure. round_ stays where it is and reported_ is already false,
    // so a repeated end of playback brings nothing more.
    if (winStatus == 0) {
      GH::TreasureDrop_res treasure;
      treasure.set_type(1);
      treasure.set_num("250");
      treasure.set_ret(0);
      frames.push_back(encodeFrame(treasure));
      return frames;
    }
    ++round_;
    // The wave goes out before the deal, so the new enemies are in place when the next hand
    // arrives.
    if (winStatus > 0) frames.push_back(encodeFrame(nextWave()));
    dealRound(frames);
    return frames;
  }

  Frames heartbeat() {
    std::lock_guard<std::mutex> lock(mutex_);
    Frames frames{encodeFrame(GH::Heartbeat_res())};
    const BattleRoomScript::Round* round = current();
    // This path does not look at the report's win status: a wave is sent even when the report says
    // -1. Clearing reported_ keeps the next heartbeat from sending another.
    if (round != nullptr && reported_ && round->waveDuringPlayback) {
      reported_ = false;
      ++round_;
      frames.push_back(encodeFrame(nextWave()));
      dealRound(frames);
      return frames;
    }
    // The counter comes last in the condition, so it grows only while a deal waits for a card.
    // With the limit at 4, three heartbeats pass and the fourth plays.
    if (dealt_ && !played_ && script().idleHeartbeats > 0 && ++idleBeats_ >= script().idleHeartbeats) {
      // Builds the bag index of the third card: in the first round 100 * 1 + 3 = 103. It calls
      // playFor directly because cardPlayed would lock the mutex again.
      Frames play = playFor(100 * (round_ + 1) + 3);
      frames.insert(frames.end(), play.begin(), play.end());
    }
    return frames;
  }

 private:
  // Rewinds the script for a new room. idleBeats_ is left out because the next deal resets it.
  void choose(int type) {
    type_ = type;
    others_ = othersOf(type);
    round_ = 0;
    wave_ = 0;
    dealt_ = played_ = reported_ = false;
  }
  const BattleRoomScript& script() const { return type_ == 1 ? alone_ : hosted_; }
  // Gives null once the script has run out, which makes dealing and playing do nothing. The
  // pointer stays valid when round_ moves, as the scripts are const.
  const BattleRoomScript::Round* current() const {
    return round_ < script().rounds.size() ? &script().rounds[round_] : nullptr;
  }

  void addAll(google::protobuf::RepeatedPtrField<GH::comrade>* list) const {
    addRoomPlayers(list, player_, others_);
  }

  // The others' deals and cards, then the player's hand.
  void dealRound(Frames& frames) {
    if (current() == nullptr) return;
    if (others_.empty()) choose(0);
    std::vector<std::pair<int, HandCard>> table;
    auto dealTo = [&](int uid) {
      GH::selectCard_res d;
      d.set_uid(uid);
      d.set_bout(static_cast<int>(round_) + 1);
      for (const auto& [owner, card] : table) {
        auto* c = d.add_card();
        c->set_previous_playerid(owner);
        c->set_previous_cardid(card.templateId);
        c->set_previous_cardnumber(card.number);
        c->set_previous_cardlv(1);
        c->set_previous_skilllv(1);
      }
      addAll(d.mutable_friend_());
      d.add_sendcardplayer(player_.uid);
      for (int other : others_) d.add_sendcardplayer(other);
      return d;
    };
    // Each deal lists the cards played before it, so the first seat sees none and the player,
    // dealt last, sees all four. kTheirs is read by seat and has four entries, so there can't be
    // more others than that.
    for (size_t i = 0; i < others_.size(); ++i) {
      frames.push_back(encodeFrame(dealTo(others_[i])));
      frames.push_back(encodeFrame(playedCardNotice(others_[i], kTheirs[i].templateId, kTheirs[i].number)));
      table.emplace_back(others_[i], kTheirs[i]);
    }
    GH::selectCard_res mine = dealTo(player_.uid);
    // A script longer than three rounds starts again with the first hand, while the bag indexes go
    // on: the fourth round uses 401 to 404.
    const HandCard* hand = kHands[round_ % 3];
    for (int k = 0; k < 4; ++k) {
      auto* c = mine.add_carddata();
      c->set_select_cardid(hand[k].templateId);
      c->set_select_cardindex(100 * (static_cast<int>(round_) + 1) + k + 1);
      c->set_select_cardnumber(hand[k].number);
      c->set_select_cardlv(1);
      c->set_select_skilllv(1);
    }
    frames.push_back(encodeFrame(mine));
    // Opens the round for one card and restarts the idle count.
    dealt_ = true;
    played_ = false;
    idleBeats_ = 0;
  }

  // Plays a card for the player, whether chosen or by default, and sends notice, bet, shout and
  // report in that order. It addresses others_[0] and others_[1], so at least two others are
  // needed.
  Frames playFor(int bagIndex) {
    Frames frames;
    const BattleRoomScript::Round* round = current();
    if (round == nullptr) return frames;
    played_ = true;
    dealt_ = false;
    // Turns the bag index back into a place in the hand: 203 gives (203 - 1) % 100 % 4 = 2, the
    // third card. The hand itself comes from round_, not from the index.
    const HandCard& card = kHands[round_ % 3][(bagIndex - 1) % 100 % 4];
    // The player's notice carries the bag index as its card id, while the others' notices carry a
    // template id.
    frames.push_back(encodeFrame(playedCardNotice(player_.uid, bagIndex, card.number)));
    GH::sendBet_res bet;
    bet.set_targetfriendid(others_[0]);
    bet.set_betgold(10);
    frames.push_back(encodeFrame(bet));
    GH::sendBarrage_res shout;
    shout.set_targetfriendid(others_[1]);
    shout.set_content("Go!");
    frames.push_back(encodeFrame(shout));
    frames.push_back(encodeFrame(round->report));
    // From here the round waits for the end of playback or, with a wave during playback, for the
    // next heartbeat.
    reported_ = true;
    return frames;
  }

  GH::getCurrnetRoundBOSSDetail_res nextWave() {
    ++wave_;
    GH::getCurrnetRoundBOSSDetail_res wave;
    addEnemies(wave.mutable_bossteam(), {510, 720}, 1);
    return wave;
  }

  std::mutex mutex_;
  const PlayerFixture player_;
  const BattleRoomScript hosted_;
  const BattleRoomScript alone_;
  int type_ = 0;
  bool roomMade_ = false;
  std::vector<int> others_ = BattleRoomScript::othersOfHostedRoom();
  // Counts from 0; the messages carry it plus one.
  size_t round_ = 0;
  int wave_ = 0;
  bool dealt_ = false;
  bool played_ = false;
  bool reported_ = false;
  int idleBeats_ = 0;
};

}  // namespace

void addComrade(google::protobuf::RepeatedPtrField<GH::comrade>* list, int uid, const std::string& name,
                int lv, int isKnown, int hp, int betGold) {
  GH::comrade* c = list->Add();
  c->set_uid(uid);
  c->set_name(name);
  c->set_lv(lv);
  c->set_curhpprecent(hp);
  c->set_isknown(isKnown);
  c->set_betgold(betGold);
}

GH::sendCard_res playedCardNotice(int uid, int cardId, int number) {
  GH::sendCard_res notice;
  auto* c = notice.mutable_carddata();
  c->set_uid(uid);
  c->set_cardid(cardId);
  c->set_cardnumber(number);
  c->set_cardlv(1);
  c->set_skilllv(1);
  return notice;
}

// The reports hold uids, so `others` and `uid` must be those of the room that will run the script.
// The second round clears the room's three enemies, and the third clears the two of the wave that
// follows.
BattleRoomScript BattleRoomScript::standard(const std::vector<int>& others, int uid) {
  BattleRoomScript script;
  script.rounds.push_back({everyKind(others, uid), false});
  script.rounds.push_back({clearing(others, {0, 1, 2}, 1), false});
  script.rounds.push_back({clearing(others, {0, 1}, 0), false});
  return script;
}

BattleRoomScript BattleRoomScript::deathAndWave(const std::vector<int>& others, int uid) {
  BattleRoomScript script;
  // The player falls to 0 health but the status is -1, so the room deals the next hand as usual.
  GH::FightMessage_res death = report(-1, -1);
  entry(death.mutable_bossmessage(), 0, 0, {uid}, 999, 0);
  script.rounds.push_back({death, false});
  // The flag makes a heartbeat bring the two-enemy wave, which the last round then clears.
  script.rounds.push_back({everyKind(others, uid), true});
  script.rounds.push_back({clearing(others, {0, 1}, 0), false});
  return script;
}

GH::createRoomOrJoinRoom_res battleRoomReply(const PlayerFixture& player, int type) {
  GH::createRoomOrJoinRoom_res room;
  room.set_ret(type == 0 ? player.uid : 1);
  room.set_type(type);
  room.set_curstatus(1);
  room.set_curround(1);
  addRoomPlayers(room.mutable_friends(), player, othersOf(type));
  addEnemies(room.mutable_boss(), {450, 510, 720}, 0);
  room.set_cur_stp(player.stamina);
  room.set_total_stp(player.maxStamina);
  room.set_cur_exp(30);
  room.set_total_exp(100);
  room.set_cur_sp(player.sp);
  room.set_total_sp(player.maxSp);
  room.set_gold(player.gold);
  return room;
}

void addBattleRoom(ReplyTable& table, const PlayerFixture& player, BattleRoomScript hosted,
                   BattleRoomScript alone) {
  // Each handler that needs the room holds a share of it, so it lives as long as the last of them,
  // and they all see the same round.
  auto room = std::make_shared<Room>(player, std::move(hosted), std::move(alone));
  table.answer<GH::createRoomOrJoinRoom_req>([room](const GH::createRoomOrJoinRoom_req& request) {
    return room->roomReply(request.type() == 1 ? 1 : 0);
  });
  table.answer<GH::sendGameStart_req>([room](const GH::sendGameStart_req&) { return room->gameStart(); });
  table.answer<GH::getTeammate_req>([room](const GH::getTeammate_req&) { return room->teammates(); });
  table.answer<GH::sendCard_req>(
      [room](const GH::sendCard_req& request) { return room->cardPlayed(request.cardindex()); });
  table.answer<GH::showEnd_req>([room](const GH::showEnd_req&) { return room->roundShown(); });
  table.answer<GH::Heartbeat_req>([room](const GH::Heartbeat_req&) { return room->heartbeat(); });
  // Bets, shouts and SP skills are answered from the request alone and do not move the round.
  table.answer<GH::sendBet_req>([](const GH::sendBet_req& request) {
    GH::sendBet_res reply;
    reply.set_targetfriendid(request.uid());
    reply.set_betgold(10);
    return reply;
  });
  table.answer<GH::sendBarrage_req>([](const GH::sendBarrage_req& request) {
    GH::sendBarrage_res reply;
    reply.set_targetfriendid(request.uid());
    reply.set_content(request.content());
    return reply;
  });
  table.answer<GH::sendUseSpSkill_req>([](const GH::sendUseSpSkill_req& request) {
    GH::sendUseSpSkill_res reply;
    reply.set_ret(0);
    reply.set_skillid(request.skillid());
    reply.add_bossindex(0);
    return reply;
  });
  // Works on a copy of the fixture, so revives do not add up: with 200 stones, each answer says
  // 150.
  table.answer<GH::playerRecover_req>([player](const GH::playerRecover_req& request) {
    GH::playerRecover_res reply;
    reply.set_uid(request.uid());
    reply.set_ret(request.ret() == 1 ? 0 : -1);
    GH::comrade* cup = reply.mutable_cup();
    cup->set_uid(request.uid());
    cup->set_name(player.name);
    cup->set_lv(player.level);
    cup->set_curhpprecent(100);
    cup->set_isknown(0);
    cup->set_betgold(0);
    reply.set_money(player.stones - 50);
    return reply;
  });
  // The result is fixed and leaves the room as it is; the next room request is what rewinds the
  // script.
  table.answer<GH::sendExitFight_req>([player](const GH::sendExitFight_req&) {
    GH::sendExitFight_res reply;
    reply.set_ret(0);
    reply.set_curlv(player.level);
    reply.set_curexp(80);
    reply.set_curgold(player.gold + 120);
    reply.set_curfirendpoint(100);
    reply.set_sppercent(40);
    auto* drop = reply.add_cards();
    drop->set_cardid(101);
    drop->set_cardindex(501);
    reply.set_killbossnum(2);
    reply.set_killbosspoint(50);
    reply.set_killcardnum(3);
    reply.set_killcardpoint(10);
    reply.add_achievementids(1);
    reply.add_achievementids(2);
    return reply;
  });
}

}  // namespace ghtest
