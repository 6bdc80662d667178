/*
 * Shows one team card and leads from it to the bag or the strengthen screen. The team screen reads
 * a row, then calls initItemData with a copy and a slot; the copy supplies the texts and picture,
 * while the card at that slot in GameManager's team list is kept for the buttons. Both buttons
 * hand that card over through GameManager's current card list before they open the next scene.
 */
#include "cards/CardTeamListItem.h"

#include "cards/BagDetailView.h"
#include "cards/BagRules.h"
#include "cards/CardViewHelpers.h"
#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenLinks.h"
#include "engine/AnimationManager.h"

CardTeamListItem* CardTeamListItem::read() {
  stage::Node* node =
      ClassFactory::produceViewNode("cardteamlist.ccbi", "cardteamList", CardTeamListItemLoader::loader());
  // The cast gives null both for a missing node and for a node of another type, so callers need
  // one check.
  auto* row = dynamic_cast<CardTeamListItem*>(node);
  if (row != nullptr) row->setAnimationManager(stage::AnimationManager::forRoot(row));
  return row;
}

bool CardTeamListItem::init() {
  GH_BIND_MEMBER("cardName", m_cardName);
  GH_BIND_MEMBER("cardLevel", m_cardLevel);
  GH_BIND_MEMBER("cardCost", m_cardCost);
  GH_BIND_MEMBER("cardHP", m_cardHP);
  GH_BIND_MEMBER("cardAttack", m_cardAttack);
  GH_BIND_MEMBER("cardDefense", m_cardDefense);
  GH_BIND_MEMBER("cardSkill", m_cardSkill);
  GH_BIND_MEMBER("itemMenu", m_itemMenu);
  GH_BIND_MEMBER("icon_captain", m_iconCaptain);
  GH_BIND_MEMBER("teamCardBreed", m_teamCardBreed);
  bindMenuHandler("cardReplace", STAGE_SEL_NOTIFY(CardTeamListItem::equipedCardReplaceCallback));
  bindMenuHandler("gotoCardRevolution", STAGE_SEL_NOTIFY(CardTeamListItem::equipedCardRevolutionCallback));
  // The team screen sets itself as the current view, and its rows are not to replace it.
  setBecomesCurrentView(false);
  return true;
}

void CardTeamListItem::onStageEntered() {
  if (m_itemMenu) m_itemMenu->setTouchPriority(kMenuPriority);
}

void CardTeamListItem::onExit() {
  // Only the row's references go here; the team screen detaches the copies.
  m_teamCard.reset();
  m_copy.reset();
  GameScreen::onExit();
}

void CardTeamListItem::initItemData(GameCard* copy, int slot) {
  // Without a copy the row stays blank and keeps slot -1.
  if (copy == nullptr) return;
  m_copy = copy;
  m_slot = slot;
  const CardsProperties* t = copy->getCardProperty();
  const CardBagCell* cell = copy->getCardBagCell();
  if (m_cardName) m_cardName->setString(t != nullptr ? t->name : std::string());
  if (m_cardLevel) m_cardLevel->setString(std::to_string(cell != nullptr ? cell->level : 0));
  if (m_cardCost) m_cardCost->setString(std::to_string(t != nullptr ? t->cost : 0));
  if (m_cardHP) m_cardHP->setString(std::to_string(copy->getHp()));
  if (m_cardAttack) m_cardAttack->setString(std::to_string(copy->getAttack()));
  if (m_cardDefense) m_cardDefense->setString(std::to_string(copy->getArmor()));

  const CardSkill* skill = shownSkill(copy);
  // A card with no skill to show gets a picture and an empty label; otherwise the text is name and
  // level, such as "HealLv3".
  if (skill == nullptr) {
    stage::Sprite* none = stage::Sprite::create("skillNull.png");
    none->setPosition(320, 30);
    addChild(none);
    if (m_cardSkill) m_cardSkill->setString("");
  } else if (m_cardSkill) {
    m_cardSkill->setString(skill->name + "Lv" + std::to_string(cell != nullptr ? cell->skillLevel : 1));
  }

  stage::Sprite* node = copy->getCardNode();
  // The node must be free of its old parent before addChild. Passing false keeps its running
  // actions.
  node->removeFromParentAndCleanup(false);
  node->setPosition(80, 90);
  node->setScale(0.49f);
  node->setName("teamCard" + std::to_string(slot));  // for walks
  addChild(node, 20);

  // The slot must be a valid index into the team list, because the buttons act on this card.
  m_teamCard = GameManager::getInstance()->m_teamList.at(static_cast<size_t>(slot));
  if (slot == 0) {
    m_leader = 1;
    if (m_iconCaptain) {
      m_iconCaptain->setVisible(true);
      m_iconCaptain->setZOrder(30);
    }
  } else {
    m_leader = 0;
  }

  const int breed = t != nullptr ? t->breed : -1;
  // Breeds 0 and 2 swap the frame picture; for other values the one from the scene file stays.
  const char* frameName = breed == 0 ? "card_team_water.png" : breed == 2 ? "card_team_wood.png" : nullptr;
  if (frameName != nullptr && m_teamCardBreed) m_teamCardBreed->setDisplayFrameName(frameName);
}

void CardTeamListItem::equipedCardReplaceCallback(stage::Ref*) {
  playButtonSound();
  GameManager* gm = m_gameManager;
  if (!m_teamCard) return;
  // Mode, card and slot are set before the bag scene is opened, so that it can read them. The
  // leader's row uses its own replacement mode.
  gm->m_viewType = m_leader == 1 ? BagRules::kLeaderReplacement : BagRules::kMemberReplacement;
  gm->m_currentCardList.clear();
  gm->m_currentCardList.pushBack(m_teamCard.get());
  gm->m_replacedTeamSlot = m_teamCard->getTeamPosition();
  SceneFactory::make<GotoBagDetailView>()->runGotoBagDetailView();
}

void CardTeamListItem::equipedCardRevolutionCallback(stage::Ref*) {
  playButtonSound();
  GameManager* gm = m_gameManager;
  if (!m_teamCard) return;
  // The same hand-over, with the bag mode set to browse and no slot to replace.
  gm->m_viewType = BagRules::kBrowse;
  gm->m_currentCardList.clear();
  gm->m_currentCardList.pushBack(m_teamCard.get());
  ScreenLinks::openScene(ScreenLinks::kCardUpgradeScene);
}
