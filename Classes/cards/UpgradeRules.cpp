/*
 * Computes strengthening's gold cost, experience and level-ups from plain numbers, without state.
 * A caller adds up materialExp over the chosen cards and gives the sum to walk, which spends it
 * level by level against levelExp.
 */
#include "cards/UpgradeRules.h"

#include <cstdint>

#include "core/ClampedMath.h"

int UpgradeRules::cost(int level, int quality) {
  return clampToInt(static_cast<int64_t>(level) * (static_cast<int64_t>(quality) + 1) * 100 + 1000);
}

int UpgradeRules::levelExp(int level) {
  const int64_t l = level;
  return clampToInt((l - 1) * (l + 2) / 2 + 2 * (l - 1) + 90);
}

int UpgradeRules::materialExp(const Material& m, int baseBreed, int baseTemplate) {
  // Integer division pairs the qualities: 0 and 1 give q = 1, 2 and 3 give q = 2.
  const int64_t q = m.quality / 2 + 1;
  int64_t amount = 0;
  switch (m.kind) {
    case kStrengthenMaterial:
      amount = q * 500;
      break;
    case kEvolutionMaterial:
    case kSkillMaterial:
    case kGoldCard:
      amount = q * 100;
      break;
    default:
      amount = q * (static_cast<int64_t>(m.cost) * 10 + (static_cast<int64_t>(m.level) - 1) * 8 + 70);
      break;
  }
  float factor = 1.0f;
  if (m.kind == kSpecial) {
    factor = 2.0f;
  } else if (m.breed == baseBreed && m.templateId == baseTemplate) {
    factor = 1.8f;
  } else if (m.breed == baseBreed) {
    factor = 1.5f;
  }
  // Storing the product as a float rounds it before truncation: 90 x 1.8f lies just under 162 and
  // would truncate to 161 in double precision.
  const float product = static_cast<float>(amount) * factor;
  return clampRealToInt(product);
}

int UpgradeRules::skillUpChance(int materialKind, int materialQuality, bool sameSkillClass) {
  if (materialKind == kSkillMaterial) {
    switch (materialQuality) {
      case 0:
        return 5;
      case 2:
        return 10;
      case 4:
        return 15;
      case 6:
        return 20;
      default:
        return 0;
    }
  }
  return sameSkillClass ? 2 : 0;
}

UpgradeRules::Walk UpgradeRules::walk(int level, int maxLevel, int exp, int gain) {
  Walk w;
  w.level = level;
  w.gain = gain;
  const int need = levelExp(level) - exp;
  if (gain < need) return w;
  if (level + 1 == maxLevel) {
    w.level = maxLevel;
    w.gain = need;
    return w;
  }
  int64_t rest = static_cast<int64_t>(gain) - need;
  w.level = level + 1;
  // From level 1 with exp 0, a gain of 200 pays 90, then 94 for level 2, and stops at level 3 with
  // 16 left. If 3 is the maximum, the admitted gain is 200 - 16 = 184.
  while (rest > levelExp(w.level)) {
    rest -= levelExp(w.level);
    w.level += 1;
    if (w.level == maxLevel) {
      w.gain = clampToInt(static_cast<int64_t>(gain) - rest);
      break;
    }
  }
  return w;
}
