#pragma once
// The evolution screen ("cardimprove.ccbi", loader "CardImprove"): the base card (the first card of
// GameManager's current-card list), the card it evolves into, one placeholder per required evolution
// material (greyed where the player lacks it), the price, and confirm, which is on only when the
// evolution is possible (EvolveRules). Confirm sends CardEvolve_req and stays off until the reply;
// the reply plays the evolution (effects 34 and 74), and at 2.5 s the evolved card takes the old
// card's place in the bag and the team, the consumed materials leave the bag; at 3.5 s the screen
// shows the evolved card as the base.
//
// Materials are the player's evolution materials of the base's element, team cards left out: they
// are counted, sent and destroyed the same way, so no team card is ever consumed.

#include <array>
#include <vector>

#include "cards/CardScreenLinks.h"
#include "core/GameCard.h"
#include "core/GameScreen.h"
#include "core/PlayingGameEffect.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RefContainers.h"
#include "engine/Sprite.h"

namespace GH {
class CardEvolve_res;
}

class CardEvolve : public GameScreen, public CardEvolveLink {
 public:
  static constexpr int kBaseTag = 99;
  static constexpr int kTargetTag = 100;
  static constexpr int kPlaceholderTag = 101;
  static constexpr int kMenuPriority = 49;
  static constexpr int kGlowTag = 556;
  static constexpr int kGlowEffect = 34;
  static constexpr int kBurstEffect = 74;

  static CardEvolve* create() { return createScreen(new CardEvolve()); }
  const char* kind() const override { return "CardEvolve"; }

  // --- CardEvolveLink
  void cardEvolveChanged() override;

  void cardUpgradeCallback(stage::Ref* sender);  // "gotoCardRevolution": the strengthen screen
  void cardChangeCallback(stage::Ref* sender);   // "gotoCardBag": pick another card in the bag
  void nextLevelCallback(stage::Ref* sender);    // "cardView": the target in the card detail
  void cardEvolvelCallback(stage::Ref* sender);  // "sure": the evolution is sent
  void GetCardEvolveBack(const GH::CardEvolve_res& reply);
  // At 2.5 s of the evolution: the evolved card into the bag, the materials out.
  void evolveCardChange();

  bool onTouchBegan(stage::Touch* touch) override;
  void update(float dt) override;
  // Once the whole scene is on stage, the shared bag's grid (which came on stage after the screen)
  // takes no touches while the bag is hidden.
  void onEnterTransitionDidFinish() override;
  void onExit() override;

  // --- state, for tests
  bool isPossible() const { return m_possible; }
  GameCard* getBaseCard() const { return m_baseCard.get(); }
  GameCard* getTargetCard() const { return m_targetCard.get(); }
  const stage::RefVector<GameCard>& getPlaceholders() const { return m_placeholders; }
  int getNewBagIndex() const { return m_newBagIndex; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  CardEvolve() = default;
  void clearShownCards();
  // The placeholders of one quality; whether the player holds enough of it.
  bool initEvolvedMertials(int quality, int need, int breed);
  void setConfirmState(bool on);
  // The first `count` evolution materials of the quality and element that are not in the team.
  std::vector<GameCard*> spareMaterials(int quality, int breed, int count) const;
  int baseBreed() const;
  void burst();
  GameCard* showCard(CardBagCell* cell, int z, int tag, const stage::Point& place, float scale);

  stage::RefPtr<GameCard> m_baseCard;
  stage::RefPtr<GameCard> m_targetCard;
  stage::RefVector<GameCard> m_placeholders;
  std::array<int, 4> m_required = {0, 0, 0, 0};
  bool m_possible = false;
  int m_newBagIndex = -1;
  float m_heightOffset = 0;
  stage::RefPtr<PlayingGameEffect> m_glow;

  // bound from the scene file
  stage::RefPtr<stage::Menu> m_revolutionMenu;
  stage::RefPtr<stage::Menu> m_cardImproveMenu;
  stage::RefPtr<stage::MenuItem> m_buttonSure;
  stage::RefPtr<stage::Sprite> m_typeSure;
  stage::RefPtr<stage::Sprite> m_typeSureDisable;
  stage::RefPtr<stage::LabelTTF> m_revolutionCost;
  stage::RefPtr<stage::Sprite> m_backgroundNews;
  stage::RefPtr<stage::Sprite> m_typeAfterImprove;
  stage::RefPtr<stage::Sprite> m_blackCard;
};

using CardEvolveViewLoader = ScreenLoader<CardEvolve>;

// The evolution scene: the black cover (10, hidden as the strengthen screen left it), the card bag
// (10, hidden), the player frame (10), the card detail (10, hidden) and the screen.
class GotoCardEvolveView : public SceneFactory {
 public:
  void createCardEvolveScene();
  virtual stage::Node* createCardEvolveView();
};
