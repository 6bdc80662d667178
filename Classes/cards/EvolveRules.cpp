/*
 * Decides from plain numbers whether an evolution may go ahead and lays out its material
 * placeholders, keeping no state between calls.
 */
#include "cards/EvolveRules.h"

#include <cstddef>

bool EvolveRules::possible(const Base& base) {
  return !base.evolutionMaterial && base.gold >= price(base.quality) && base.level >= base.maxLevel &&
         base.hasTarget && base.materialsComplete;
}

std::vector<EvolveRules::Placeholder> EvolveRules::placeholders(const std::array<int, 4>& need,
                                                                const std::array<int, 4>& owned) {
  std::vector<Placeholder> out;
  for (std::size_t i = 0; i < kMaterialQualities.size(); ++i) {
    for (int k = 0; k < need[i]; ++k) {
      Placeholder p;
      p.quality = kMaterialQualities[i];
      // Owned cards cover the first places: with need 3 and owned 1, k = 0 is covered, k = 1 and 2
      // are lacking.
      p.lacking = k >= owned[i];
      out.push_back(p);
    }
  }
  return out;
}

float EvolveRules::placeholderX(int k) {
  static const float kXs[] = {79, 200, 321, 441, 560};
  return k >= 0 && k < 5 ? kXs[k] : 0;
}
