/*
 * Builds a scrolling list with one row per team card, and sums the team's stats beside it. The
 * list is made during init from GameManager's team list: each card is copied, and the copy, its
 * node and its row are held in three vectors until the screen exits. The totals are filled on
 * entering the stage, from the team cards themselves. A touch that ends near its starting height
 * counts as a tap and opens the card detail for the team card, while scrolling moves the light
 * point along the bar.
 */
#include "cards/CardTeam.h"

#include <algorithm>
#include <cmath>

#include "cards/CardTeamListItem.h"
#include "cards/CardViewHelpers.h"
#include "cards/TeamRules.h"
#include "cards/TouchCoverLayer.h"
#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenLinks.h"
#include "engine/Director.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr int kScreenCode = 2;
constexpr int kTeamViewMode = 9;
constexpr float kContainerHeight = 2500;

}  // namespace

bool CardTeam::init() {
  GH_BIND_MEMBER("cardTeamCost", m_cardTeamCost);
  GH_BIND_MEMBER("playerCost", m_playerCost);
  GH_BIND_MEMBER("cardTeamBlue", m_cardTeamBlue);
  GH_BIND_MEMBER("cardTeamRed", m_cardTeamRed);
  GH_BIND_MEMBER("cardTeamGreen", m_cardTeamGreen);
  GH_BIND_MEMBER("cardTeamHP", m_cardTeamHP);
  GH_BIND_MEMBER("cardTeamDefense", m_cardTeamDefense);
  GH_BIND_MEMBER("lightpoint", m_lightpoint);
  GH_BIND_MEMBER("scrollBar", m_scrollBar);
  setStageSettings(GAME_SCENE_CARD_TEAM, kScreenCode, kTeamViewMode);

  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(-1);
  // The touch also has to reach the scroll view, so it is watched here without being taken.
  setSwallowsTouches(false);
  setTouchEnabled(true);
  m_gameManager->setCurrentView(this);
  addChild(TouchCoverLayer::create());
  buildList();
  return true;
}

void CardTeam::buildList() {
  const stage::Size window = stage::Director::getInstance()->getWinSize();
  m_container = stage::Layer::create();
  m_container->setContentSize(stage::Size(window.width, kContainerHeight));
  // A window 960 high gives -1870. The value is kept because the light point's place is computed
  // as a ratio to it.
  m_container->setPosition(0, window.height - 2830);
  m_containerStartY = m_container->getPositionY();

  const stage::RefVector<GameCard>& team = m_gameManager->m_teamList;
  for (size_t i = 0; i < team.size(); ++i) {
    const int slot = static_cast<int>(i);
    stage::RefPtr<CardTeamListItem> row(CardTeamListItem::read());
    if (!row) continue;
    row->setName("teamRow" + std::to_string(slot));
    row->setPosition(0, TeamRules::rowY(slot));
    // The metal line is added once, above the first row, at y 2500 - 58 - 180 = 2262.
    if (slot == 0) {
      stage::Node* separator = stage::Node::create();
      separator->setContentSize(stage::Size(window.width, 78));
      separator->setAnchorPoint(stage::Point(0, 0));
      stage::Sprite* line = stage::Sprite::createWithSpriteFrameName("background_metal_line.png");
      line->setPosition(window.width / 2, 39);
      separator->addChild(line);
      separator->setPosition(0, kContainerHeight - 58 - 180);
      m_container->addChild(separator);
    }
    CardBagCell* cell = team.at(i)->getCardBagCell();
    // The row gets a copy with its own node, since a node has one parent at a time and the team
    // card's node may be in use elsewhere.
    stage::RefPtr<GameCard> copy = ClassFactory::produceCard(cell);
    if (!copy) continue;
    copy->setTeamPosition(slot);
    row->initItemData(copy.get(), slot);
    m_container->addChild(row.get(), 10);
    // The three vectors grow together, after both null checks. A skipped slot leaves no entry, so
    // an index here can differ from the slot; ask the row for its slot.
    m_copies.push_back(copy);
    m_cardNodes.emplace_back(copy->getCardNode());
    m_rows.push_back(row);
  }

  m_scrollView = stage::ScrollView::create(stage::Size(window.width, tallLayoutOffset() > 0 ? 820 : 642),
                                           m_container.get());
  m_scrollView->setDirection(stage::ScrollDirection::Vertical);
  m_scrollView->setPosition(0, 100);
  m_scrollView->setDelegate(this);
  addChild(m_scrollView.get(), 10);
}

void CardTeam::onStageEntered() {
  stage::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("CardIcon.plist", "CardIcon.png");
  if (m_scrollBar) m_scrollBar->setZOrder(15);
  if (m_lightpoint) m_lightpoint->setZOrder(20);
  initTeamData();
}

void CardTeam::onExit() {
  // The card nodes leave their rows first, then the copies are detached and released. Clearing
  // m_rows drops only this screen's references, as the container still holds the rows as children.
  for (auto& node : m_cardNodes) node->removeFromParent();
  m_cardNodes.clear();
  m_rows.clear();
  for (auto& copy : m_copies) copy->detachCard();
  m_copies.clear();
  // The scroll view must not call back into this screen once it is leaving, so the delegate goes
  // before the base exit and the release of the view.
  if (m_scrollView) m_scrollView->setDelegate(nullptr);
  GameScreen::onExit();
  m_scrollView.reset();
  m_container.reset();
}

void CardTeam::initTeamData() {
  std::vector<TeamRules::Member> members;
  for (GameCard* card : m_gameManager->m_teamList) {
    const CardsProperties* t = card->getCardProperty();
    TeamRules::Member m;
    // A card without a property entry still adds its attack, HP and armor, with breed -1 and cost
    // 0.
    m.breed = t != nullptr ? t->breed : -1;
    m.attack = card->getAttack();
    m.hp = card->getHp();
    m.armor = card->getArmor();
    m.cost = t != nullptr ? t->cost : 0;
    members.push_back(m);
  }
  const TeamRules::Totals totals = TeamRules::totals(members);
  const int limit = m_gameManager->m_playerInfo.playerCost;
  if (m_cardTeamBlue) m_cardTeamBlue->setString(std::to_string(totals.waterAttack));
  if (m_cardTeamRed) m_cardTeamRed->setString(std::to_string(totals.fireAttack));
  if (m_cardTeamGreen) m_cardTeamGreen->setString(std::to_string(totals.woodAttack));
  if (m_cardTeamDefense) m_cardTeamDefense->setString(std::to_string(totals.defense));
  if (m_cardTeamHP) m_cardTeamHP->setString(std::to_string(totals.hp));
  if (m_playerCost) m_playerCost->setString(std::to_string(limit));
  if (m_cardTeamCost) {
    m_cardTeamCost->setString(std::to_string(totals.cost));
    m_cardTeamCost->setColor(TeamRules::costOverLimit(totals.cost, limit) ? stage::Color3B(255, 0, 0)
                                                                          : stage::Color3B(255, 255, 255));
  }
}

bool CardTeam::onTouchBegan(stage::Touch* touch) {
  m_touchStart = touch->getLocation();
  return true;
}

void CardTeam::onTouchMoved(stage::Touch*) {
  // Any movement clears the flag; onTouchEnded sets it again if the finger finished close enough
  // to its start.
  m_tapFlag = 0;
}

void CardTeam::onTouchCancelled(stage::Touch*) {
  m_tapFlag = 1;
}

void CardTeam::onTouchEnded(stage::Touch* touch) {
  const stage::Point end = touch->getLocation();
  // Only the vertical distance counts, rounded down before the sign is dropped: 9.5 up gives 9 and
  // is a tap, 9.5 down gives -10 and is not.
  if (std::fabs(std::floor(end.y - m_touchStart.y)) <= 9) m_tapFlag = 1;
  if (m_tapFlag == 1) tapAt(end);
  m_tapFlag = 1;
}

void CardTeam::tapAt(const stage::Point& location) {
  GameManager* gm = m_gameManager;
  // The rows may go while the popup opens (a scene change); walk over a copy.
  const std::vector<stage::RefPtr<CardTeamListItem>> rows = m_rows;
  for (const auto& row : rows) {
    GameCard* copy = row->getCopy();
    if (copy == nullptr) continue;
    stage::Sprite* node = copy->getCardNode();
    // The bounding box is in the coordinates of the node's parent, the row, so the tap is
    // converted to that space.
    if (!node->getBoundingBox().containsPoint(row->convertToNodeSpace(location))) continue;
    // The card shrinks to 0.4 and returns to 0.49, the scale initItemData gives it.
    node->runAction(
        stage::Sequence::create({stage::ScaleTo::create(0.1f, 0.4f), stage::ScaleTo::create(0.1f, 0.49f)}));
    // The current list receives the team card, not the row's copy, so what follows works on the
    // real card.
    gm->m_currentCardList.clear();
    if (GameCard* teamCard = row->getGameCard()) gm->m_currentCardList.pushBack(teamCard);
    stage::Layer* popup = gm->getCardInfoView();
    GameCard* shown = gm->m_teamList.at(static_cast<size_t>(row->getSlot()));
    if (auto* detail = dynamic_cast<CardDetailLink*>(popup); detail != nullptr && shown != nullptr) {
      popup->setVisible(true);
      detail->showCardInfo(shown);
    }
  }
}

void CardTeam::onScrollViewScrolled(stage::ScrollView*) {
  // A start of 0 would divide by zero below.
  if (!m_container || !m_lightpoint || m_containerStartY == 0) return;
  // At the starting position the ratio is 1, held to 0.985, which puts the point at 711.6; with
  // the container at 0 it is held to 0.02, giving 171.2.
  const float ratio = std::clamp(m_container->getPositionY() / m_containerStartY, 0.02f, 0.985f);
  m_lightpoint->setPositionY(ratio * 560 + 160);
}

// --- the scene

stage::Node* GotoCardTeamView::createCardTeamView() {
  return readScreen("cardteam.ccbi", "CardTeam", CardTeamViewLoader::loader());
}

void GotoCardTeamView::createCardTeamScene() {
  stage::Node* screen = createCardTeamView();
  // Without a screen nothing has been added yet, and the running scene stays.
  if (screen == nullptr) return;
  addCardDetail(10);
  addPlayerFrame(10);
  addScreen(screen, 0);
  show();
}
