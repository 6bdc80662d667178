/*
 * Sums a team's figures and works out a replacement's cost budget, with every addition held to the
 * int range.
 */
#include "cards/TeamRules.h"

#include "core/ClampedMath.h"

TeamRules::Totals TeamRules::totals(const std::vector<Member>& team) {
  Totals t;
  for (const Member& m : team) {
    // A breed outside 0 to 2 adds no attack, but its HP, armor and cost still count.
    if (m.breed == 0) t.waterAttack = addClamped(t.waterAttack, m.attack);
    if (m.breed == 1) t.fireAttack = addClamped(t.fireAttack, m.attack);
    if (m.breed == 2) t.woodAttack = addClamped(t.woodAttack, m.attack);
    t.hp = addClamped(t.hp, m.hp);
    t.defense = addClamped(t.defense, m.armor);
    t.cost = addClamped(t.cost, m.cost);
  }
  return t;
}

int TeamRules::replacementBudget(int costLimit, int teamCost, int replacedCost) {
  // Limit 100, team cost 90 and replaced cost 15 leave 25.
  return sumClamped(costLimit, -static_cast<int64_t>(teamCost), replacedCost);
}
