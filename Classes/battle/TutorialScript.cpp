/*
 * Holds the scripted battle as constant tables and turns them into reply messages on request. at()
 * maps a step number to its kind, round and computer player, and those values select the rows that
 * the reply builders read. The tables name the local player by a placeholder, which is swapped for
 * the real uid while a reply is filled. Nothing changes between calls, so equal arguments give
 * equal replies. Damage and remaining health are both stored, neither is calculated from the
 * other, so edited rows must be kept consistent across rounds.
 */
#include "battle/TutorialScript.h"

#include <vector>

namespace {

// An enemy at full health, at its index in the room or the wave.
void fillEnemy(GH::boss_card* card, int cardId, int isBoss, int index) {
  card->set_cardid(cardId);
  card->set_curhpprecent(100);
  card->set_isboss(isBoss);
  card->set_index(index);
}

// The local player in the tables below (replaced by the player's uid); apart from every computer
// player's uid and every enemy's index.
constexpr int kLocal = 99;

struct CardPlay {
  int cardId;
  int number;
};

// The cards computer players -1 to -4 play, by round.
const CardPlay kComputerCards[TutorialScript::kRounds][TutorialScript::kComputers] = {
    {{5834, 2}, {5854, 6}, {5894, 4}, {5984, 10}}, {{5964, 3}, {6014, 5}, {230, 5}, {6014, 8}},
    {{5984, 4}, {6014, 6}, {6034, 6}, {6054, 4}},  {{6164, 2}, {6164, 5}, {670, 8}, {6164, 11}},
    {{6174, 4}, {6144, 6}, {6104, 7}, {5534, 3}},  {{6184, 14}, {230, 11}, {6184, 12}, {6184, 13}},
};

struct HandCard {
  int cardId;
  // The card's place in the hand, counted from 1, unlike the enemies' indexes, which start at 0.
  int index;
  int number;
};

// The local player's hands, by round, in hand order.
const HandCard kHands[TutorialScript::kRounds][4] = {
    {{190, 1, 8}, {230, 2, 12}, {680, 3, 10}, {670, 4, 8}},
    {{200, 1, 2}, {210, 2, 6}, {230, 3, 8}, {690, 4, 11}},
    {{200, 1, 3}, {230, 2, 9}, {680, 3, 6}, {670, 4, 10}},
    {{200, 1, 3}, {230, 2, 4}, {670, 3, 6}, {690, 4, 7}},
    {{200, 1, 9}, {230, 2, 12}, {670, 3, 5}, {240, 4, 2}},
    {{210, 1, 3}, {670, 2, 4}, {230, 3, 10}, {690, 4, 6}},
};

// Hits are listed in the order they land, and left is the state after that hit: in round 1 enemy 0
// drops to 44 with the first attack and to 0 with the second.
struct Hit {
  int target;  // an enemy's index, or a player's uid for an enemy's attack
  int damage;
  int left;  // HP left, in percent
};

// One player's own attack. The attacker may be kLocal; with healsAll the attack also carries the
// heal of all five players.
struct PlayerEntry {
  int attacker;
  bool skill;
  std::vector<Hit> hits;
  bool healsAll;
};

// One attack made by several players together: the hits belong to the group, not to a single
// member.
struct LinkEntry {
  std::vector<int> players;
  std::vector<Hit> hits;
};

// An enemy's attack on one player; enemy is its index, while the hit's target is a uid.
struct EnemyEntry {
  int enemy;
  Hit hit;
};

struct Report {
  int combinationType;
  int winStatus;
  std::vector<int> vain;
  std::vector<PlayerEntry> players;
  std::vector<LinkEntry> links;
  std::vector<EnemyEntry> enemies;
};

// The reports of rounds 1 to 6.
const std::vector<Report>& reports() {
  // Entry r - 1 is round r. Odd rounds have winStatus -1 and leave enemies standing; even rounds
  // have 1 and bring the rest of the wave to 0. Health carries over within a wave: round 1 leaves
  // enemies 1 and 2 at 43 and 44, and round 2 takes them to 23 and 34, then to 0.
  static const std::vector<Report> table = {
      {18,
       -1,
       {-1, -2, -3},
       {{-4, true, {{0, 964, 44}}, true}, {kLocal, true, {{0, 983, 0}, {1, 976, 43}, {2, 968, 44}}, false}},
       {},
       {{1, {-1, 221, 92}}, {2, {-2, 327, 88}}}},
      {19,
       1,
       {-1},
       {},
       {{{-4, -2}, {{1, 1024, 23}, {2, 999, 34}}}, {{-3, kLocal}, {{1, 978, 0}, {2, 1099, 0}}}},
       {}},
      {14,
       -1,
       {},
       {{-1, true, {{0, 853, 73}}, true},
        {kLocal, false, {{0, 969, 34}}, false},
        {-2, true, {{0, 953, 0}, {1, 940, 80}, {2, 966, 80}}, false},
        {-3, true, {{1, 863, 60}}, false},
        {-4, true, {{1, 852, 44}}, false}},
       {},
       {{1, {-3, 96, 89}}, {2, {-4, 80, 95}}}},
      {16,
       1,
       {},
       {},
       {{{-1, -2, -4}, {{1, 1024, 12}, {2, 999, 50}}}, {{-3, kLocal}, {{1, 1024, 0}, {2, 999, 0}}}},
       {}},
      {72,
       -1,
       {},
       {{-1, true, {{0, 960, 64}}, false},
        {kLocal, false, {{1, 762, 88}}, false},
        {-2, true, {{2, 888, 78}}, true},
        {-3, false, {{0, 1230, 20}}, false},
        {-4, true, {{0, 890, 0}, {1, 890, 58}, {2, 890, 58}}, false}},
       {},
       {{1, {-1, 650, 30}}, {2, {-2, 450, 60}}}},
      {73,
       1,
       {},
       {},
       {{{-1, -4, -3}, {{1, 1024, 34}, {2, 999, 28}}}, {{-2, kLocal}, {{1, 1024, 0}, {2, 999, 0}}}},
       {}},
  };
  return table;
}

// Who a heal of all reaches, with the HP each gains; every one is then at 100 %.
const int kHealed[5] = {-1, -2, -3, -4, kLocal};
// Paired with kHealed by position: -1 gains 998, the local player 1024.
const int kHealValues[5] = {998, 982, 938, 988, 1024};

// Anything but kLocal passes through unchanged, so it can be applied to enemy indexes as well as
// to uids.
int uidOf(int tableUid, int localUid) {
  return tableUid == kLocal ? localUid : tableUid;
}

void setSendCardPlayers(GH::selectCard_res* deal, int localUid) {
  // Each deal lists the same five players in the same order, with the local player third.
  for (int uid : {-1, -2, kLocal, -3, -4}) deal->add_sendcardplayer(uidOf(uid, localUid));
}

// Serves players' and enemies' attacks alike. Targets are translated here, but the attacker is
// written as given, so a caller with a table uid must pass it through uidOf first.
void fillAttack(GH::FightMessage_res_fightInfo* info, int attacker, bool skill, const std::vector<Hit>& hits,
                int localUid) {
  info->set_fightinfo_playerid(attacker);
  info->set_fightinfo_isskill(skill ? 1 : 0);
  // Every list gets one entry per hit, so position i means the same target in all of them.
  for (const Hit& hit : hits) {
    info->add_fightinfo_targetid(uidOf(hit.target, localUid));
    info->add_fightinfo_effectvalue(hit.damage);
    info->add_fightinfo_effectresult(hit.left);
    info->add_fightinfo_gold(0);
    info->add_fightinfo_exp(0);
    info->add_fightinfo_isdropcard(0);
  }
}

}  // namespace

TutorialScript::Step TutorialScript::at(int step) {
  Step s;
  // Handles everything outside 0 to 59 before the division below: 60 is the treasure, and 61,
  // larger numbers and negative ones are the exit.
  if (step < 0 || step >= kTreasureStep) {
    s.kind = step == kTreasureStep ? Kind::Treasure : Kind::Exit;
    s.next = step == kTreasureStep ? Next::Guide : Next::End;
    return s;
  }
  // Step 27, for example, gives round 27 / 10 + 1 = 3 and k = 7, the card of computer player -4.
  s.round = step / 10 + 1;
  const int k = step % 10;
  // 8 and 9 are tested before the even and odd cases, which would turn them into moves of a
  // computer player -5 that does not exist.
  if (k == 8) {
    s.kind = Kind::LocalDeal;
    s.next = Next::Drag;
  } else if (k == 9) {
    s.kind = Kind::Report;
    s.next = Next::Playback;
  } else if (k % 2 == 0) {
    s.kind = Kind::ComputerDeal;
    // k = 0, 2, 4, 6 gives -1, -2, -3, -4; the odd k that follows gives the same uid by its own
    // formula.
    s.uid = -(k / 2 + 1);
    // Step 0 brings no wave, as room() already supplies the first three enemies.
    s.wave = k == 0 && (step == 20 || step == 40);
    s.next = Next::Timer;
  } else {
    s.kind = Kind::ComputerCard;
    s.uid = -((k + 1) / 2);
    // Where the notice starts a guide step, the script waits for its end; a timer would play on
    // behind the explanation.
    s.next = guideStepAtNotice(step) != 0 ? Next::Guide : Next::Timer;
  }
  return s;
}

// Keys are script steps, results guide steps. Step 7 is player -4's card in round 1, steps 21 and
// 41 are player -1's in rounds 3 and 5. A new key must be a played-card step, as at() asks for a
// guide wait only there.
int TutorialScript::guideStepAtNotice(int scriptStep) {
  switch (scriptStep) {
    case 7:
      return 8;
    case 21:
      return 10;
    case 41:
      return 11;
    default:
      return 0;
  }
}

float TutorialScript::resumeAfterPlayback(int winStatus) {
  return winStatus < 0 ? 5.0f : 1.5f;
}

GH::selectCard_res TutorialScript::computerDeal(int uid, int localUid) {
  GH::selectCard_res deal;
  deal.set_uid(uid);
  setSendCardPlayers(&deal, localUid);
  return deal;
}

GH::sendCard_res TutorialScript::computerCard(int round, int uid) {
  GH::sendCard_res notice;
  // Out of range gives a reply with nothing set, and keeps the table lookup within bounds.
  if (round < 1 || round > kRounds || uid > -1 || uid < -kComputers) return notice;
  // Round 3 and uid -2 read row 2, column 1: card 6014 with number 6.
  const CardPlay& play = kComputerCards[round - 1][-uid - 1];
  auto* card = notice.mutable_carddata();
  card->set_uid(uid);
  card->set_cardid(play.cardId);
  card->set_cardnumber(play.number);
  card->set_cardlv(0);
  card->set_skilllv(0);
  return notice;
}

GH::selectCard_res TutorialScript::localDeal(int round, int localUid) {
  GH::selectCard_res deal;
  deal.set_uid(localUid);
  setSendCardPlayers(&deal, localUid);
  // An unknown round still names the player and the seats, but deals no cards.
  if (round < 1 || round > kRounds) return deal;
  for (const HandCard& hand : kHands[round - 1]) {
    auto* card = deal.add_carddata();
    card->set_select_cardid(hand.cardId);
    card->set_select_cardindex(hand.index);
    card->set_select_cardnumber(hand.number);
    card->set_select_cardlv(1);
    card->set_select_skilllv(1);
  }
  return deal;
}

GH::FightMessage_res TutorialScript::report(int round, int localUid) {
  GH::FightMessage_res message;
  // An unknown round gives an empty report, so neither status nor attacks are set.
  if (round < 1 || round > kRounds) return message;
  const Report& r = reports()[static_cast<size_t>(round - 1)];
  message.set_combinationtype(r.combinationType);
  message.set_winstatus(r.winStatus);
  // Sent untranslated: these rows hold computer uids only, and kLocal would go out as 99.
  for (int uid : r.vain) message.add_vainplayerid(uid);
  for (const PlayerEntry& entry : r.players) {
    auto* info = message.add_fightnormalmessage();
    fillAttack(info, uidOf(entry.attacker, localUid), entry.skill, entry.hits, localUid);
    if (!entry.healsAll) continue;
    for (int i = 0; i < 5; ++i) {
      info->add_fightinfo_goodeffecttargetid(uidOf(kHealed[i], localUid));
      info->add_fightinfo_goodeffecttargetvalue(kHealValues[i]);
      info->add_fightinfo_goodeffecttargetresult(100);
    }
  }
  for (const LinkEntry& entry : r.links) {
    auto* link = message.add_superlinkinfo();
    for (int uid : entry.players) link->add_superlink_playerid(uidOf(uid, localUid));
    for (const Hit& hit : entry.hits) {
      // Also untranslated, because a link's targets are enemy indexes.
      link->add_superlink_targetid(hit.target);
      link->add_superlink_effectvalue(hit.damage);
      link->add_superlink_effectresult(hit.left);
      link->add_superlink_gold(0);
      link->add_superlink_exp(0);
      link->add_superlink_isdropcard(0);
    }
  }
  // The attacker here is an enemy index, which needs no translation; the single hit is wrapped in
  // a list to share fillAttack.
  for (const EnemyEntry& entry : r.enemies)
    fillAttack(message.add_bossmessage(), entry.enemy, false, {entry.hit}, localUid);
  return message;
}

GH::createRoomOrJoinRoom_res TutorialScript::room(const std::string& robotName, int localUid,
                                                  const std::string& localName, int stamina) {
  GH::createRoomOrJoinRoom_res reply;
  reply.set_ret(1);
  reply.set_type(1);
  reply.set_curstatus(1);
  reply.set_curround(1);
  auto add = [&reply](int uid, const std::string& name) {
    GH::comrade* c = reply.add_friends();
    c->set_uid(uid);
    c->set_name(name);
    c->set_lv(1);
    c->set_curhpprecent(100);
    c->set_isknown(0);
  };
  for (int uid = -1; uid >= -kComputers; --uid) add(uid, robotName);
  add(localUid, localName);
  const int bosses[3] = {450, 510, 720};
  // The indexes 0 to 2 given here are the targets that the reports of rounds 1 and 2 name.
  for (int i = 0; i < 3; ++i) fillEnemy(reply.add_boss(), bosses[i], 0, i);
  reply.set_cur_stp(stamina);
  reply.set_total_stp(30);
  reply.set_cur_exp(0);
  reply.set_total_exp(100);
  reply.set_cur_sp(0);
  reply.set_total_sp(100);
  return reply;
}

GH::getCurrnetRoundBOSSDetail_res TutorialScript::wave(int step) {
  struct Enemy {
    int cardId;
    int isBoss;
  };
  GH::getCurrnetRoundBOSSDetail_res wave;
  // Stays empty for any step but 20 and 40, and the reply then lists no enemies.
  std::vector<Enemy> enemies;
  if (step == 20) enemies = {{5574, 0}, {5412, 0}, {5402, 0}};
  if (step == 40) enemies = {{5614, 0}, {5584, 1}, {5352, 0}};
  // Position becomes the index, so the order of a wave must match the targets in its two reports:
  // rounds 3 and 4 for step 20, rounds 5 and 6 for step 40.
  for (size_t i = 0; i < enemies.size(); ++i)
    fillEnemy(wave.add_bossteam(), enemies[i].cardId, enemies[i].isBoss, static_cast<int>(i));
  return wave;
}

// The text travels in the num field and is passed on unchanged, even when empty.
GH::TreasureDrop_res TutorialScript::treasure(const std::string& text) {
  GH::TreasureDrop_res treasure;
  treasure.set_type(2);
  treasure.set_num(text);
  treasure.set_ret(0);
  return treasure;
}

// Takes no arguments, so the outcome is the same whichever cards the player chose.
GH::sendExitFight_res TutorialScript::exitResult() {
  GH::sendExitFight_res result;
  result.set_ret(0);
  result.set_curlv(1);
  result.set_curexp(50);
  result.set_curgold(1600);
  result.set_curfirendpoint(100);
  for (int cardId : {10030, 10040, 10050}) {
    auto* card = result.add_cards();
    card->set_cardid(cardId);
    card->set_cardindex(1);
  }
  return result;
}
