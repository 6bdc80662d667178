#pragma once
// One entry of the card book's reply: a card template the player's book holds and when they got it.

#include <string>

#include "engine/Ref.h"

class CardBookElement : public stage::Ref {
 public:
  CardBookElement(int id, std::string time) : cardId(id), cardTime(std::move(time)) {}

  int cardId = -1;       // the card template id
  std::string cardTime;  // shown as the server sent it
};
