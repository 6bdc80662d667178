#include "cards/TeamRules.h"

TeamRules::Totals TeamRules::totals(const std::vector<Member>& team) {
  Totals t;
  for (const Member& m : team) {
    if (m.breed == 0) t.waterAttack += m.attack;
    if (m.breed == 1) t.fireAttack += m.attack;
    if (m.breed == 2) t.woodAttack += m.attack;
    t.hp += m.hp;
    t.defense += m.armor;
    t.cost += m.cost;
  }
  return t;
}
