/*
 * Builds displayable cards from the server's card records and node trees from scene files. Both
 * makers report failure by returning null, so a caller must test the result before using it.
 */
#include "core/ClassFactory.h"

#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/SceneReader.h"

GameCard* ClassFactory::produceCard(CardBagCell* cell) {
  if (cell == nullptr) {
    stage::log("produceCard: no cell");
    return nullptr;
  }
  // The template comes first because the card is constructed from it; with none, no half-built
  // card exists to be freed.
  CardsProperties* cardTemplate = GameManager::getInstance()->getCardProperty(cell->cardId);
  if (cardTemplate == nullptr) {
    stage::log("produceCard: no card template %d (bag index %d); the card is left out", cell->cardId,
               cell->bagIndex);
    return nullptr;
  }
  GameCard* card = stage::autoreleased(new GameCard(cardTemplate));
  card->setCardBagCell(cell);
  card->setCardLevel(cell->level);
  card->addEvolutionSign();
  card->addSkillLevel(cell->skillLevel);
  card->cardPopertyInit();
  return card;
}

stage::Node* ClassFactory::produceViewNode(const std::string& file, const std::string& name,
                                           stage::NodeLoader* loader) {
  stage::NodeLoaderLibrary* library = stage::NodeLoaderLibrary::create();
  // A loader without a name, or a name without a loader, registers nothing, and the file is then
  // read with the library's own loaders.
  if (loader != nullptr && !name.empty()) library->registerLoader(name, loader);
  stage::SceneReader* reader = stage::SceneReader::create(library);
  stage::Node* node = reader->readFile(file);
  if (node != nullptr) node->setUserData(reader->getAnimationManager());
  return node;
}
