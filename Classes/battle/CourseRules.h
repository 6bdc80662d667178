#pragma once
// The rules of the first-time course that need no engine: the three starting cards with their
// pictures, and how wide a typed name counts. The course screens only show what they decide.

#include <string>

class CourseRules {
 public:
  // The starting cards, by element (the tag of the touched child of the course's card layer).
  static constexpr int kElements = 3;  // 0 water, 1 fire, 2 wood
  struct StartingCard {
    int element;
    int cardId;
    const char* description;  // the description picture of the chosen card
    const char* homePicture;  // the picture of the course's home step
  };
  // The card of an element 0..2; null for any other.
  static const StartingCard* startingCard(int element);
  // The description picture of a chosen card id: any id but the water and fire cards takes the wood
  // picture.
  static std::string descriptionPicture(int cardId);
  // The home step's picture of the player's main card id; empty for an id that is no starting card.
  static std::string homePicture(int cardId);

  // A name counts 2 units for every started group of 3 bytes of its UTF-8 text (1 to 3 bytes: 2,
  // 4 to 6: 4, ...), up to 18 (a longer text counts as 18); at most 8 units (12 bytes) are accepted.
  static constexpr int kMaxNameUnits = 8;
  static int nameUnits(const std::string& name);
  static bool nameFits(const std::string& name) { return nameUnits(name) <= kMaxNameUnits; }
};
