#pragma once
// Makers of the client's cards and of the views read from scene files.

#include <string>

#include "core/CardBagCell.h"
#include "core/GameCard.h"
#include "engine/Node.h"
#include "engine/NodeLoader.h"

class ClassFactory {
 public:
  // The displayable card of an owned card (autoreleased): the template of the cell's cardId, the
  // cell attached, its level, evolution sign, skill level and stats. Null, with a log line, when the
  // tables have no template of that id (a newer server, or cardId -1); callers skip such a card.
  static GameCard* produceCard(CardBagCell* cell);

  // Reads a scene file over the default loaders, with `loader` registered under `name` when both are
  // given, and no owner. The read root (autoreleased) keeps the file's animation manager alive for as
  // long as it lives (AnimationManager::forRoot finds it); its user data points at the same manager.
  // Null, with the reader's log line, when the file gives no node.
  static stage::Node* produceViewNode(const std::string& file, const std::string& name = std::string(),
                                      stage::NodeLoader* loader = nullptr);
};
