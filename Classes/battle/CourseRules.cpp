/*
 * Answers questions about the starting cards from one fixed table, and measures a name by its byte
 * length alone, without decoding the text.
 */
#include "battle/CourseRules.h"

#include <algorithm>

namespace {

// The row order must follow the element numbers, because startingCard uses the element as the
// index.
const CourseRules::StartingCard kStartingCards[CourseRules::kElements] = {
    {0, 5514, "guide_cardInfowater.png", "guide_card_water.png"},
    {1, 5524, "guide_cardInfofire.png", "guide_card_fire.png"},
    {2, 5544, "guide_cardInfowood.png", "guide_card_wood.png"},
};

}  // namespace

const CourseRules::StartingCard* CourseRules::startingCard(int element) {
  if (element < 0 || element >= kElements) return nullptr;
  return &kStartingCards[element];
}

std::string CourseRules::descriptionPicture(int cardId) {
  for (const StartingCard& card : kStartingCards)
    if (card.cardId == cardId) return card.description;
  return kStartingCards[2].description;
}

std::string CourseRules::homePicture(int cardId) {
  for (const StartingCard& card : kStartingCards)
    if (card.cardId == cardId) return card.homePicture;
  return std::string();
}

int CourseRules::nameUnits(const std::string& name) {
  // Adding 2 rounds up: 12 bytes give 14 / 3 = 4 groups and 8 units, which fits, while 13 bytes
  // give 5 groups and 10 units, which does not.
  const size_t groups = std::min<size_t>((name.size() + 2) / 3, kMaxNameUnits + 1);
  return static_cast<int>(groups) * 2;
}
