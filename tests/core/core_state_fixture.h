#pragma once
// The game state over the shipped tables, with test templates of its own and a recording stand-in
// of the card bag's grid (registered as the "CardBag" loader before the bag view is first made).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClassFactory.h"
#include "core/GameCard.h"
#include "core/GameManager.h"
#include "core/GameScreen.h"
#include "core/ScreenLinks.h"
#include "engine/AnimationManager.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "support/stage_fixture.h"

namespace coretest {

// The grid as the bag screen keeps it: one cell node per card, the card node inside it, the cell in
// the card's grid-cell slot.
class RecordingGrid : public stage::Ref, public CardGridLink {
 public:
  void createCell() override {
    GameCard* card = GameManager::getInstance()->m_bagCardList.back();
    journal.push_back("create " + std::to_string(card->getCardBagCell()->bagIndex));
    stage::Node* cell = stage::Node::create();
    card->getCardNode()->removeFromParent();
    cell->addChild(card->getCardNode());
    card->setGridCell(cell);
    cells.pushBack(cell);
  }
  void removeCell(stage::Node* cell) override {
    journal.push_back(cells.contains(cell) ? "remove" : "remove unknown");
    cell->removeAllChildren();
    cells.eraseObject(cell);
  }
  std::vector<std::string> journal;
  stage::RefVector<stage::Node> cells;
};

class TestBagView : public stage::Layer, public CardBagLink {
 public:
  static TestBagView* create() { return stage::autoreleased(new TestBagView()); }
  CardGridLink* getCardGrid() override { return grid.get(); }
  stage::RefPtr<RecordingGrid> grid = stage::RefPtr<RecordingGrid>::adopt(new RecordingGrid());
};

class GameStateTest : public stage_test::StageTest {
 protected:
  static void SetUpTestSuite() {
    stage::FileUtils::getInstance()->setResourceRoot(GH_RESOURCES_DIR);
    ScreenLinks::setLoaderMaker("CardBag", [] { return ScreenLoader<TestBagView>::loader(); });
    stage::LogCapture quiet;
    GameManager::getInstance();
  }

  void SetUp() override {
    StageTest::SetUp();
    gm = GameManager::getInstance();
  }

  void TearDown() override {
    clearBag();
    gm->setCurrentView(nullptr);
    for (int id : addedTemplates) gm->m_cardTemplateTable.erase(id);
    StageTest::TearDown();
  }

  // Destroys every bag card and empties the lists the tests fill.
  void clearBag() {
    stage::RefVector<GameCard> all;
    for (GameCard* card : gm->m_bagCardList) all.pushBack(card);
    {
      stage::LogCapture quiet;
      gm->destoryCards(all);
    }
    gm->m_bagCellTable.clear();
    gm->m_teamList.clear();
    gm->m_selectionList.clear();
    gm->m_currentCardList.clear();
    gm->m_darkenedCellList.clear();
    gm->m_materialBackupList.clear();
    gm->m_playerInfo.materialCardNum = 0;
  }

  // A template of the test's own (id from 90000 up), based on the shipped template 101.
  CardsProperties* addTemplate(int quality, int breed, int isMaterial, int previewId = -1, int skillId = 1) {
    auto t = stage::RefPtr<CardsProperties>::adopt(new CardsProperties());
    t->id = 90000 + static_cast<int>(addedTemplates.size());
    t->name = "test card " + std::to_string(t->id);
    t->quality_id = quality;
    t->breed = breed;
    t->cost = 3;
    t->hp = 200;
    t->growth_hp = 0.05f;
    t->attack = 100;
    t->growth_attack = 0.04f;
    t->armor = 40;
    t->growth_armor = 0.03f;
    t->skill_id = skillId;
    t->image_src = "card_test.png";
    t->frame_src = "cardFrame_test.png";
    t->star = "star01.png";
    t->isMaterial = isMaterial;
    t->preview_id = previewId;
    gm->m_cardTemplateTable.set(t->id, t.get());
    addedTemplates.push_back(t->id);
    return t.get();
  }

  static stage::RefPtr<CardBagCell> makeCell(int cardId, int bagIndex, int level = 1) {
    auto cell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
    cell->cardId = cardId;
    cell->bagIndex = bagIndex;
    cell->cardIndex = bagIndex;
    cell->level = level;
    return cell;
  }

  stage::RefPtr<GameCard> makeCard(int cardId, int bagIndex, int level = 1) {
    return ClassFactory::produceCard(makeCell(cardId, bagIndex, level).get());
  }

  // The bag view with the recording grid (made once for the process).
  RecordingGrid* grid() {
    if (gm->getCardBagView() == nullptr) {
      stage::LogCapture quiet;
      gm->getCardBagInit();
    }
    auto* bag = dynamic_cast<TestBagView*>(gm->getCardBagView());
    return bag != nullptr ? bag->grid.get() : nullptr;
  }

  GameManager* gm = nullptr;
  std::vector<int> addedTemplates;
};

}  // namespace coretest
