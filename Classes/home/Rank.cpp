/*
 * Shows the event rankings: entering the stage sends a request, and the reply observed by getRank
 * fills a day list and a week list, of which one is visible at a time. fillList does the work for
 * both, taking the points through a small function because the two entry types name them
 * differently. The lists exist only from a reply until the next onExit, so the tab code has to
 * cope with null lists. m_tabFlag records the tab shown last.
 */
#include "home/Rank.h"

#include <string>

#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenHelpers.h"
#include "core/ServerList.h"
#include "engine/Log.h"
#include "home/RankRules.h"
#include "home/SpecialEvent.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

// A ranking shows the top players, a hundred at most: each list is read up to this many rows.
constexpr int kMaxRankRows = 200;

// The head picture of a card template; empty when the tables lack it.
std::string headOf(int cardId) {
  const CardsProperties* card = GameManager::getInstance()->getCardProperty(cardId);
  if (card == nullptr) {
    stage::log("rankings: no card template %d for a head picture", cardId);
    // An empty name makes RankCell leave the head picture out; the row itself is still added.
    return std::string();
  }
  return card->image_head;
}

}  // namespace

void GoToRankScene::gotoRankScene() {
  stage::Node* screen = readScreen("rankListLayer.ccbi", "rankListLayer", RankViewLoader::loader());
  if (screen == nullptr) return;  // logged; the running scene stays
  addPlayerFrame(10);
  addScreen(screen);
  show();
}

bool Rank::init() {
  GH_BIND_MEMBER("dayRank", m_dayRank);
  GH_BIND_MEMBER("weekRank", m_weekRank);
  bindMenuHandler("dayRank", STAGE_SEL_NOTIFY(Rank::dailyClick));
  bindMenuHandler("weekRank", STAGE_SEL_NOTIFY(Rank::weeklyClick));
  bindMenuHandler("buttonReturn", STAGE_SEL_NOTIFY(Rank::buttonReturn));
  observe(&Rank::getRank);
  setBecomesCurrentView(false);
  if (NewWorkConnection* overlay = m_gameManager->getConnectWaitingViewInit()) addChild(overlay, kOverlayZ);
  return true;
}

void Rank::onStageEntered() {
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getRank(m_gameManager->m_playerInfo.uid);
  showWaitingOverlay(true);
}

void Rank::onExit() {
  // Held so that the screen outlives the removals and the base class's onExit even if they drop
  // its last other reference.
  stage::RefPtr<Rank> keep(this);
  for (RankList* list : {m_dayList.get(), m_weekList.get()}) {
    if (list == nullptr) continue;
    list->deleteAllCell();
    list->removeAllChildren();
  }
  // fillList appends to a list it finds, so dropping both here lets the reply after the next entry
  // start from empty ones.
  m_dayList.reset();
  m_weekList.reset();
  GameScreen::onExit();
}

template <typename Entries, typename Points>
RankList* Rank::fillList(stage::RefPtr<RankList>* list, const Entries& entries, Points pointsOf, int myRank,
                         int myPoints, bool* ownRow) {
  if (myRank >= RankRules::kOwnRowRank) *ownRow = true;
  const int highlighted = RankRules::highlightedPosition(myRank);
  if (!*list) *list = RankList::create();
  int i = 0;
  for (const auto& entry : entries) {
    const int points = pointsOf(entry);
    // An entry without points ends the list, not just its own row: points of 90, 40, 0, 10 give
    // two rows.
    if (points == 0) break;
    (*list)->addCell(entry.name(), entry.level(), points, i, headOf(entry.head()), entry.rank(),
                     i == highlighted, entry.userid());
    ++i;
  }
  // i now equals the number of rows added, so the own row follows them directly: after 20 entries
  // with points and a myRank of 57 it gets position 20 and shows rank 57.
  if (*ownRow) {
    const playInfo& player = m_gameManager->m_playerInfo;
    (*list)->addCell(player.name, player.level, myPoints, i, headOf(player.mainCardId), myRank, true,
                     player.uid);
  }
  (*list)->flash();
  (*list)->setPosition(0, 10);
  if ((*list)->getParent() == nullptr) addChild(list->get(), 0);
  return list->get();
}

void Rank::getRank(const GH::getRank_res& reply) {
  showWaitingOverlay(false);
  if (reply.ret() < 1) return;
  RankList* day = fillList(
      &m_dayList, readUpTo(reply.alldayrank(), kMaxRankRows, "day ranking"),
      [](const GH::getRank_res_dayRank& e) { return e.daypoint(); }, reply.mydayrank(), reply.daypoint(),
      &m_ownDayRow);
  fillList(
      &m_weekList, readUpTo(reply.allweekrank(), kMaxRankRows, "week ranking"),
      [](const GH::getRank_res_weekRank& e) { return e.weekpoint(); }, reply.myweekrank(), reply.weekpoint(),
      &m_ownWeekRow);
  day->setVisible(false);
  // The flag starts at 1, so a first reply with no tab pressed before it opens the week list,
  // which sets the flag to 0.
  if (m_tabFlag == 1) {
    showWeekList();
  } else {
    showDayList();
  }
}

// The shown list's own tab becomes unusable. Both lists lie at the same position, so only the
// visible one is left taking touches.
void Rank::showDayList() {
  m_tabFlag = 1;
  setUsable(m_dayRank, false);
  setUsable(m_weekRank, true);
  if (m_dayList) {
    m_dayList->setVisible(true);
    m_dayList->getTable()->setTouchEnabled(true);
  }
  if (m_weekList) {
    m_weekList->setVisible(false);
    m_weekList->getTable()->setTouchEnabled(false);
  }
}

void Rank::showWeekList() {
  m_tabFlag = 0;
  setUsable(m_weekRank, false);
  setUsable(m_dayRank, true);
  if (m_weekList) {
    m_weekList->setVisible(true);
    m_weekList->getTable()->setTouchEnabled(true);
  }
  if (m_dayList) {
    m_dayList->setVisible(false);
    m_dayList->getTable()->setTouchEnabled(false);
  }
}

void Rank::dailyClick(stage::Ref*) {
  playButtonSound();
  showDayList();
}

void Rank::weeklyClick(stage::Ref*) {
  playButtonSound();
  showWeekList();
}

void Rank::buttonReturn(stage::Ref*) {
  playButtonSound();
  SceneFactory::make<gotoSpecialEvent>()->createSpecialEventView();
}
