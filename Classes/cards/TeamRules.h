#pragma once
// The card team's numbers, without the engine: the totals over the team, the budget of a team-card
// replacement, and where the team screen puts each slot's row.

#include <vector>

class TeamRules {
 public:
  // One team card's figures (its template's element and cost, its stats).
  struct Member {
    int breed = 0;  // 0 water, 1 fire, 2 wood
    int attack = 0;
    int hp = 0;
    int armor = 0;
    int cost = 0;
  };
  struct Totals {
    int waterAttack = 0;
    int fireAttack = 0;
    int woodAttack = 0;
    int hp = 0;
    int defense = 0;
    int cost = 0;
  };
  // Attack summed per element, HP, armor (shown as defence) and cost over the team.
  static Totals totals(const std::vector<Member>& team);
  // The team's cost is shown red when the limit is below it (it only informs).
  static bool costOverLimit(int teamCost, int costLimit) { return costLimit < teamCost; }

  // What a card outside the team may cost to replace the team card: the limit less the team's cost,
  // with the replaced card's cost given back.
  static int replacementBudget(int costLimit, int teamCost, int replacedCost);

  // The y of a slot's row in the team list's 2500-point container: the leader at 2500 - 180, members
  // 190 points apart below it at 2500 - 15 - 190 x (slot + 1) (slot 12 at 15).
  static float rowY(int slot) { return slot == 0 ? 2500.0f - 180 : 2500.0f - 15 - 190.0f * (slot + 1); }
};
