#pragma once
// The card screens on the screen tests' stage (the shared views rebuilt with the registered loaders),
// with a small bag of real cards and card templates of the test's own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards/BagDetailView.h"
#include "cards/CardDetailView.h"
#include "cards/CardScreenLinks.h"
#include "cards/ShowCardLayer.h"
#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/Probe.h"
#include "support/screen_fixture.h"

namespace cardtest {

// A current view standing in for the strengthen and evolution screens: it notes what it is told.
class PickingScreen : public stage::Layer, public CardUpgradeLink, public CardEvolveLink {
 public:
  static PickingScreen* create() { return stage::autoreleased(new PickingScreen()); }
  void saveGameCardTemp() override { calls.push_back("saveGameCardTemp"); }
  void buttonStatusChange(bool on) override {
    calls.push_back(on ? "buttonStatusChange on" : "buttonStatusChange off");
  }
  void loadBaseCard() override { calls.push_back("loadBaseCard"); }
  void cardEvolveChanged() override { calls.push_back("cardEvolveChanged"); }
  std::vector<std::string> calls;
};

class CardViewsTest : public ghtest::ScreenTest {
 protected:
  void TearDown() override {
    ScreenTest::TearDown();
    for (int id : addedTemplates) gm->m_cardTemplateTable.erase(id);
    addedTemplates.clear();
  }

  void resetState() override {
    ScreenTest::resetState();
    gm->m_playerInfo.playerCost = 60;
  }

  // A template of the test's own (ids from 90000 up, codes from 9000 up), based on template 101.
  int addTemplate(int cost, int breed, int quality = 0, int materialKind = 0, int skillId = 1) {
    const CardsProperties& base = *gm->getCardProperty(101);
    auto t = stage::RefPtr<CardsProperties>::adopt(new CardsProperties());
    t->hp = base.hp;
    t->growth_hp = base.growth_hp;
    t->attack = base.attack;
    t->growth_attack = base.growth_attack;
    t->armor = base.armor;
    t->growth_armor = base.growth_armor;
    t->image_src = base.image_src;
    t->frame_src = base.frame_src;
    t->star = base.star;
    t->id = 90000 + static_cast<int>(addedTemplates.size());
    t->code = 9000 + static_cast<int>(addedTemplates.size());
    t->name = "test card " + std::to_string(t->id);
    t->cost = cost;
    t->breed = breed;
    t->quality_id = quality;
    t->isMaterial = materialKind;
    t->skill_id = skillId;
    gm->m_cardTemplateTable.set(t->id, t.get());
    addedTemplates.push_back(t->id);
    return t->id;
  }

  // A card of the bag (through GameManager::cardsAdd, so that the grid follows).
  GameCard* addCard(int templateId, int bagIndex, int level = 1, int exp = 0) {
    auto cell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
    cell->cardId = templateId;
    cell->bagIndex = bagIndex;
    cell->cardIndex = bagIndex;
    cell->level = level;
    cell->exp = exp;
    stage::RefPtr<GameCard> card = ClassFactory::produceCard(cell.get());
    EXPECT_TRUE(card) << templateId;
    if (!card) return nullptr;
    gm->cardsAdd(card.get());
    return card.get();
  }

  void putInTeam(GameCard* card) {
    const int slot = static_cast<int>(gm->m_teamList.size());
    card->setTeamPosition(slot);
    card->getCardBagCell()->teamPosition = slot;
    card->addTeamBadge();
    gm->m_teamList.pushBack(card);
  }

  // A dozen cards: three in the team (water leader 26, fire 203, wood 305), nine outside it.
  void addDozen() {
    const int templates[] = {26, 203, 305, 101, 102, 201, 202, 301, 111, 10000, 9001, 204};
    for (int i = 0; i < 12; ++i) addCard(templates[i], i + 1, 5, 40);
    for (int bagIndex : {1, 2, 3}) putInTeam(card(bagIndex));
  }

  static std::vector<int> bagIndexes(const stage::RefVector<GameCard>& cards) {
    std::vector<int> out;
    for (GameCard* c : cards) out.push_back(c->getCardBagCell()->bagIndex);
    return out;
  }

  GameCard* card(int bagIndex) const { return gm->m_bagCardTable.get(bagIndex); }
  ShowCardCell* cellOf(int bagIndex) const {
    GameCard* c = card(bagIndex);
    return c != nullptr ? dynamic_cast<ShowCardCell*>(c->getGridCell()) : nullptr;
  }

  // The bag scene in the mode, on stage after one frame.
  BagDetailView* openBag(int mode) {
    gm->m_viewType = mode;
    {
      stage::LogCapture quiet;
      SceneFactory::make<GotoBagDetailView>()->runGotoBagDetailView();
      director()->step(1.0f / 60);
    }
    return bag();
  }

  BagDetailView* bag() const { return dynamic_cast<BagDetailView*>(gm->getCardBagView()); }
  ShowCardLayer* grid() const { return bag() != nullptr ? bag()->getGrid() : nullptr; }
  CardDetailView* popup() const { return dynamic_cast<CardDetailView*>(gm->getCardInfoView()); }

  // The names among these that a player could use now.
  std::vector<std::string> reachableOf(stage::Node* root, const std::vector<std::string>& names) const {
    std::vector<std::string> out;
    for (const std::string& n : names)
      if (stage::inspect::isReachable(stage::inspect::findByName(root, n))) out.push_back(n);
    return out;
  }

  std::vector<int> addedTemplates;
};

}  // namespace cardtest
