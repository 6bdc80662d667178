#pragma once
// One owned card as the server describes it.

#include "engine/Ref.h"

class CardBagCell : public stage::Ref {
 public:
  CardBagCell() = default;
  ~CardBagCell() override = default;

  int cardId = -1;  // the card template id; -1 none
  int level = 1;
  int cardIndex = 0;  // the bag index as received; kept when bagIndex is cleared
  int exp = 0;        // experience within the level
  int skillLevel = 1;
  int bagIndex = -1;  // the card's identity on the server and the key of the bag tables; -1 once destroyed
  int teamPosition = -1;  // slot in the team list; -1 when not in the team
};
