#pragma once
// Strengthening's numbers without the engine: the gold it costs, the experience a card needs for its
// next level, what one material gives, the skill-up chance a material adds, and the walk of a base
// card's level with the materials' experience.

class UpgradeRules {
 public:
  // The material kinds (a template's isMaterial).
  static constexpr int kOrdinary = 0;
  static constexpr int kEvolutionMaterial = 1;
  static constexpr int kStrengthenMaterial = 2;
  static constexpr int kSkillMaterial = 3;
  static constexpr int kGoldCard = 4;
  static constexpr int kSpecial = 5;

  // level x (quality + 1) x 100 + 1000 (a level-1 N card: 1100).
  static int cost(int level, int quality);

  // The experience a card of the level needs for the next one: (L - 1)(L + 2) / 2 + 2(L - 1) + 90.
  static int levelExp(int level);

  // One material card as strengthening sees it.
  struct Material {
    int kind = kOrdinary;
    int quality = 0;  // quality_id
    int cost = 0;
    int level = 1;
    int breed = 0;
    int templateId = 0;
  };
  // What the material gives the base of that element and template: a base amount by kind (strengthen
  // materials q x 500; evolution and skill materials and gold cards q x 100; the others q x (cost x 10
  // + (level - 1) x 8 + 70), with q = quality / 2 + 1), times 2.0 for a special card, else 1.8 with the
  // base's element and template, 1.5 with its element only, 1.0 otherwise; the product taken in single
  // precision and truncated (90 x 1.8 is 162).
  static int materialExp(const Material& material, int baseBreed, int baseTemplate);

  // What the material adds to the chance of a skill-up, in percent: a skill material 5, 10, 15 or 20
  // by its quality 0, 2, 4 or 6 (nothing for other qualities); any other card 2 when its skill and the
  // base's skill are of the same class. No upper bound over several materials.
  static int skillUpChance(int materialKind, int materialQuality, bool sameSkillClass);

  // Where the base's level ends with the gain: the level and the gain the level walk admits (the
  // experience the base can take before it stops at its maximum level).
  struct Walk {
    int level = 1;
    int gain = 0;
  };
  // The walk from level (below maxLevel) with exp of it done: the first level-up needs the gain to
  // cover the rest of the level, each further one more than a whole level's experience; one level
  // below the maximum the gain is at most the rest of that level; at the maximum what is left over
  // does not count.
  static Walk walk(int level, int maxLevel, int exp, int gain);
};
