#pragma once
// One row of the card team: the card (a copy owned by the team screen), its name, level, cost, stats
// and skill, the leader mark, the element frame and the replace and strengthen buttons. Read from
// "cardteamlist.ccbi" (loader "cardteamList").

#include "core/GameCard.h"
#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

class CardTeamListItem : public GameScreen {
 public:
  static constexpr int kMenuPriority = 20;

  static CardTeamListItem* create() { return createScreen(new CardTeamListItem()); }
  const char* kind() const override { return "CardTeamListItem"; }

  // Reads a row from its file (null, logged, when the file gives none).
  static CardTeamListItem* read();

  // Fills the row for the copy of the team card in the slot.
  void initItemData(GameCard* copy, int slot);
  // The team card of the row's slot (GameManager's team list, not the copy).
  GameCard* getGameCard() const { return m_teamCard.get(); }
  GameCard* getCopy() const { return m_copy.get(); }
  bool isLeader() const { return m_leader == 1; }
  int getSlot() const { return m_slot; }

  void equipedCardReplaceCallback(stage::Ref* sender);
  void equipedCardRevolutionCallback(stage::Ref* sender);

  void onExit() override;

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  CardTeamListItem() = default;

  stage::RefPtr<GameCard> m_teamCard;
  stage::RefPtr<GameCard> m_copy;  // the team screen makes and destroys the copies
  int m_leader = 0;
  int m_slot = -1;

  stage::RefPtr<stage::LabelTTF> m_cardName;
  stage::RefPtr<stage::LabelTTF> m_cardLevel;
  stage::RefPtr<stage::LabelTTF> m_cardCost;
  stage::RefPtr<stage::LabelTTF> m_cardHP;
  stage::RefPtr<stage::LabelTTF> m_cardAttack;
  stage::RefPtr<stage::LabelTTF> m_cardDefense;
  stage::RefPtr<stage::LabelTTF> m_cardSkill;
  stage::RefPtr<stage::Menu> m_itemMenu;
  stage::RefPtr<stage::Sprite> m_iconCaptain;
  stage::RefPtr<stage::Sprite> m_teamCardBreed;
};

using CardTeamListItemLoader = ScreenLoader<CardTeamListItem>;
