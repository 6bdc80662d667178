#pragma once
// Evolution's rules without the engine: the gold price by quality, whether the evolution is possible,
// which placeholders stand for the required materials (and which of them the player lacks), where
// they go, and the template a placeholder shows.

#include <array>
#include <vector>

class EvolveRules {
 public:
  // The material qualities an evolution asks for (N, R, SR, SSR), in the order they are counted.
  static constexpr std::array<int, 4> kMaterialQualities = {0, 2, 4, 6};

  // (quality + 1) x 5000: N 5000, R 15000, SSR 35000.
  static int price(int quality) { return (quality + 1) * 5000; }

  struct Base {
    bool evolutionMaterial = false;  // the base itself is an evolution material (kind 1)
    int level = 1;
    int maxLevel = 1;
    bool hasTarget = false;  // its template names an evolution target
    int gold = 0;
    int quality = 0;
    bool materialsComplete = false;  // the player holds every required material
  };
  // An ordinary card at its maximum level with a target, every material and the gold for the price.
  static bool possible(const Base& base);

  struct Placeholder {
    int quality = 0;
    bool lacking = false;  // greyed: the player holds too few of this quality
  };
  // The placeholders, quality by quality (0, 2, 4, 6): need[i] of each, the last need[i] - owned[i]
  // of them lacking.
  static std::vector<Placeholder> placeholders(const std::array<int, 4>& need,
                                               const std::array<int, 4>& owned);

  // The x of placeholder k (from 0): 79, 200, 321, 441, 560, and 0 beyond the fifth.
  static float placeholderX(int k);
  // The evolution material that a placeholder of the element and quality shows.
  static int placeholderTemplate(int breed, int quality) { return 10000 + breed * 10 + quality; }
};
