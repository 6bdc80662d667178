#pragma once
// The combatants of a battle room as the server describes them: one FightElementModel per enemy card
// and one FightingComrade per player. They copy wire fields and nothing the client computes, except
// a player's seat (index) and the card the player has played in the current round.

#include <string>

#include "core/GameCard.h"
#include "engine/Ref.h"

namespace GH {
class boss_card;
class comrade;
}  // namespace GH

class FightElementModel : public stage::Ref {
 public:
  // An enemy from a room reply: all nine fields.
  static FightElementModel* fromBoss(const GH::boss_card& boss);
  // An enemy of a new wave: card id, HP, boss flag and index; the status effects stay 0.
  static FightElementModel* fromWaveBoss(const GH::boss_card& boss);

  int id = 0;  // an enemy's card template, a player's uid (computer players are negative)
  std::string name;
  int lv = 0;
  int curHpPrecent = 0;  // HP left in percent; 0 dead
  int isBoss = 0;        // non-zero: a boss card
  int index = 0;         // an enemy's place 0..2, a player's seat 0..4
  int attBuf = 0;        // rounds left of the status effects (room reply only)
  int defBuf = 0;
  int coma = 0;
  int silent = 0;
  int absorb = 0;
};

class FightingComrade : public FightElementModel {
 public:
  // A player from a comrade entry: uid, name, level, HP, friend flag and bets, with the five effect
  // fields when asked (room replies and deals), without them otherwise (pending changes).
  static FightingComrade* fromComrade(const GH::comrade& comrade, bool withEffects);
  // A player from a join notice: as above without the bets and the effects.
  static FightingComrade* fromJoin(const GH::comrade& comrade, int bout);

  int isKnown = 0;                     // above 0: a friend (the friend icon at the seat)
  int betGold = 0;                     // the player's bets so far in this battle
  stage::RefPtr<GameCard> playedCard;  // this round's card on the table (the scene's table owns it too)
  int cupId = -1;                      // the computer player this player takes the place of; -1 none
  int leaving = 0;                     // -1: a computer player whose place is taken without a pending change
  int bout = 0;                        // the round from which a change holds
};
