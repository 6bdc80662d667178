/*
 * Fetches the player's two achievement lists and shows one entry at a time on three reused pages.
 * Entering the stage sends the request; update pumps the replies, and the info reply fills the
 * lists, hands their sizes to m_pages and shows a tab. From then on m_pages decides which node
 * plays left, centre or right and which entry it holds, while the view moves and fills the nodes.
 * Arrows and swipes end in the same two turn methods, whose last move calls back to end the turn.
 * A reward reply changes the player's totals and the record in the completed list.
 */
#include "home/AchievementView.h"

#include <string>

#include "core/ClampedMath.h"
#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenHelpers.h"
#include "core/ScreenLinks.h"
#include "core/ServerList.h"
#include "core/TipsLabel.h"
#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

constexpr float kTallPopupY = 330;
constexpr float kShortPopupY = 210;
// The achievements table lists about a hundred: each list of the reply is read up to this many.
constexpr int kMaxListedAchievements = 500;

}  // namespace

// ---- the scene

stage::Scene* AchievementView::scene() {
  // The cast turns a missing node and a node of another class alike into null, so one check covers
  // both.
  auto* view = dynamic_cast<AchievementView*>(
      ClassFactory::produceViewNode("achievement.ccbi", "achievement", AchievementViewLoader::loader()));
  if (view == nullptr) {
    stage::log("achievements: \"achievement.ccbi\" gives no view");
    return nullptr;
  }
  GameManager* gm = GameManager::getInstance();
  stage::Scene* scene = stage::Scene::create();
  // The overlay and the player frame are both optional: without them the scene is still returned.
  // The overlay starts switched on because the list is requested on entering the stage, and the
  // info reply takes it down.
  if (NewWorkConnection* overlay = gm->getConnectWaitingViewInit()) {
    view->addChild(overlay, kOverlayZ);
    overlay->setNetWorkConnection(1);
  }
  scene->addChild(view);
  if (stage::Layer* frame = gm->getPlayerInfoInit()) scene->addChild(frame, kPlayerFrameZ);
  return scene;
}

// ---- creation and the stage

bool AchievementView::init() {
  GH_BIND_MEMBER("buttonMenu", m_buttonMenu);
  GH_BIND_MEMBER("buttonAchieve", m_buttonAchieve);
  GH_BIND_MEMBER("buttonFail", m_buttonFail);
  GH_BIND_MEMBER("buttonFailOn", m_buttonFailOn);
  GH_BIND_MEMBER("buttonAchieveOn", m_buttonAchieveOn);
  GH_BIND_MEMBER("iconAchieveGet", m_iconAchieveGet);
  GH_BIND_MEMBER("achieveFrame", m_achieveFrame);
  bindMenuHandler("buttonFail", STAGE_SEL_NOTIFY(AchievementView::achievementUnCompletedCallback));
  bindMenuHandler("buttonAchieve", STAGE_SEL_NOTIFY(AchievementView::achievementCompletedCallback));
  bindMenuHandler("buttonLeft", STAGE_SEL_NOTIFY(AchievementView::achievementMoveLeftCallback));
  bindMenuHandler("buttonRight", STAGE_SEL_NOTIFY(AchievementView::achievementMoveRightCallback));
  // The handlers are registered before onStageEntered sends the request, so the reply finds them
  // in place.
  observe(&AchievementView::GetAchievementDetail);
  observe(&AchievementView::getAchievementResponse);
  setStageSettings(GAME_SCENE_ACHIEVEMENTS, kNoScreenCode, kKeepViewType);
  addExtraSheet("SPgift.plist", "SPgift.png");
  m_gameManager->setCurrentView(this);

  const stage::Size window = stage::Director::getInstance()->getWinSize();
  m_width = window.width;
  // The nodes keep their index in m_pageNodes for as long as the view is on stage. A turn changes
  // the role of a node and not its index, so code that wants a certain page must go through
  // pageOf.
  for (int role = 0; role < 3; ++role) {
    auto* page = dynamic_cast<AchievementCell*>(
        ClassFactory::produceViewNode("achieveNode.ccbi", "achieveNode", AchievementCellLoader::loader()));
    if (page == nullptr) {
      stage::log("achievements: \"achieveNode.ccbi\" gives no page");
      return false;
    }
    // Pages stay hidden until a list with entries is shown; showPages then reveals all three
    // together.
    page->setVisible(false);
    addChild(page, kPageZ);
    m_pageNodes.pushBack(page);
  }
  placePages();

  scheduleUpdate();
  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(0);
  setTouchEnabled(true);

  // A missing popup does not fail init, unlike a missing page: the methods that use it check the
  // pointer first.
  m_giftPopup = ClassFactory::produceViewNode("giftNode.ccbi");
  if (m_giftPopup) {
    m_giftPopup->setPosition(window.width / 2, window.height / 2);
    m_giftPopup->setVisible(false);
    addChild(m_giftPopup.get(), kPopupZ);
  }
  return true;
}

// Sends the list request and raises the parts read from the scene file above the pages. The
// completed tab is disabled here and becomes usable once a reply has brought completed entries and
// the other tab is shown.
void AchievementView::onStageEntered() {
  if (m_achieveFrame) m_achieveFrame->setZOrder(kFrameZ);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getAchievementInfo(m_gameManager->m_playerInfo.uid);
  if (m_buttonMenu) m_buttonMenu->setZOrder(kMenuZ);
  setUsable(m_buttonAchieve, false);
  if (m_buttonFailOn) m_buttonFailOn->setZOrder(kHighlightZ);
  if (m_buttonAchieveOn) m_buttonAchieveOn->setZOrder(kHighlightZ);
  if (m_gameManager->m_claimableAchievements >= 1 && m_iconAchieveGet) {
    m_iconAchieveGet->setZOrder(kBadgeZ);
    m_iconAchieveGet->setVisible(true);
  }
}

void AchievementView::onExit() {
  // Holds a reference to the view until the end of the method, so that releasing the children or
  // the base class's exit cannot destroy it while it is still running.
  stage::RefPtr<AchievementView> keep(this);
  m_completedList.clear();
  m_unCompletedList.clear();
  m_pageNodes.clear();
  m_giftPopup.reset();
  GameScreen::onExit();
}

// The reply handlers run from here, on the frame update, and not at the moment of a request.
void AchievementView::update(float) {
  pumpReplies();
}

float AchievementView::pageY() const {
  return isTallLayout() ? kTallPageY : 0;
}

// Gives null while the carousel has no node for the role, as before init has built the pages and
// after onExit has cleared them.
AchievementCell* AchievementView::pageOf(AchievementPages::Role role) const {
  const int node = m_pages.nodeOf(role);
  return node < static_cast<int>(m_pageNodes.size()) ? m_pageNodes.at(node) : nullptr;
}

// ---- the lists

void AchievementView::GetAchievementDetail(const GH::getAchieveInfo_res& reply) {
  // Comes before the result is checked, so a failed request does not leave the screen waiting.
  showWaitingOverlay(false);
  if (reply.ret() < 0) {
    stage::log("Get Achievement Info Failed");
    return;
  }
  // The temporary RefPtr lives until the end of the statement, so the list has taken the record
  // before that reference is dropped.
  for (const auto& entry :
       readUpTo(reply.achieve_completed(), kMaxListedAchievements, "completed achievements"))
    m_completedList.pushBack(
        stage::RefPtr<AchieveCompleted>::adopt(new AchieveCompleted(entry.achieve_id(), entry.isachieve()))
            .get());
  for (const auto& entry :
       readUpTo(reply.achieve_uncompleted(), kMaxListedAchievements, "uncompleted achievements"))
    m_unCompletedList.pushBack(
        stage::RefPtr<AchieveUnCompleted>::adopt(
            new AchieveUnCompleted(entry.achieve_id(),
                                   std::vector<int>(entry.condition().begin(), entry.condition().end())))
            .get());
  // The sizes come from the lists and not from the reply, so entry numbers match what was really
  // kept after the limit. They must be set before openingState is asked which tab to begin with.
  m_pages.setLists(static_cast<int>(m_completedList.size()), static_cast<int>(m_unCompletedList.size()));
  changeCurrentShowState(m_pages.openingState());
}

// Switches tabs: ends a running turn, picks the layout, sets the tab buttons and goes back to page
// 1. Stopping the actions also drops the callback that would have ended the turn, which is why
// cancelTurn has to follow.
void AchievementView::changeCurrentShowState(int state) {
  // A turn still running would rotate the roles of pages laid out anew: it ends here.
  for (AchievementCell* page : m_pageNodes) page->stopAllActions();
  m_pages.cancelTurn();
  m_pages.setState(state);
  // Read back from m_pages, so the layout and the tabs follow the state it really holds.
  const bool completed = m_pages.state() == AchievementPages::kCompleted;
  for (AchievementCell* page : m_pageNodes) page->showLayout(completed);
  if (completed) {
    setUsable(m_buttonAchieve, false);
    setShown(m_buttonAchieveOn, true);
    // The tab of the list not shown is enabled only if that list has entries. With none, its
    // button and highlight are left as they were.
    if (!m_unCompletedList.empty()) {
      setUsable(m_buttonFail, true);
      setShown(m_buttonFailOn, false);
    }
  } else {
    if (!m_completedList.empty()) {
      setUsable(m_buttonAchieve, true);
      setShown(m_buttonAchieveOn, false);
    }
    setUsable(m_buttonFail, false);
    setShown(m_buttonFailOn, true);
  }
  // Fills the pages and puts them back in their places, which also undoes the offset left by an
  // interrupted turn or drag.
  setAchievementInit(1);
  showPages(m_pages.hasPages());
}

void AchievementView::showPages(bool shown) {
  for (AchievementCell* page : m_pageNodes) page->setVisible(shown);
}

// Fills each role with the entry m_pages names for it around page n, then resets the positions. It
// does not change the current page held by m_pages.
void AchievementView::setAchievementInit(int n) {
  fillPage(pageOf(AchievementPages::kLeft), m_pages.entryOf(AchievementPages::kLeft, n));
  fillPage(pageOf(AchievementPages::kCentre), m_pages.entryOf(AchievementPages::kCentre, n));
  fillPage(pageOf(AchievementPages::kRight), m_pages.entryOf(AchievementPages::kRight, n));
  placePages();
}

// Puts the pages one window width apart: at a width of 640 they stand at x -640, 0 and 640, so the
// centre page fills the window and its neighbours wait outside it.
void AchievementView::placePages() {
  const float y = pageY();
  if (AchievementCell* page = pageOf(AchievementPages::kLeft)) page->setPosition(-m_width, y);
  if (AchievementCell* page = pageOf(AchievementPages::kCentre)) page->setPosition(0, y);
  if (AchievementCell* page = pageOf(AchievementPages::kRight)) page->setPosition(m_width, y);
}

// Entries count from 1 and the lists from 0, so entry 1 is read with at(0). A number that is no
// entry, or lies beyond the shown list, leaves the page with its former content.
void AchievementView::fillPage(AchievementCell* page, int n) {
  if (page == nullptr || !m_pages.isEntry(n)) return;
  const int count = m_pages.pageCount();
  if (m_pages.state() == AchievementPages::kCompleted) {
    if (n <= static_cast<int>(m_completedList.size()))
      page->changeAchieveInfo(*m_completedList.at(n - 1), n, count);
  } else if (n <= static_cast<int>(m_unCompletedList.size())) {
    page->changeAchieveInfo(*m_unCompletedList.at(n - 1), n, count);
  }
}

// ---- the tabs and the arrows

void AchievementView::hidePopup() {
  setShown(m_giftPopup, false);
}

void AchievementView::achievementUnCompletedCallback(stage::Ref*) {
  playButtonSound();
  hidePopup();
  changeCurrentShowState(AchievementPages::kUncompleted);
}

void AchievementView::achievementCompletedCallback(stage::Ref*) {
  playButtonSound();
  hidePopup();
  changeCurrentShowState(AchievementPages::kCompleted);
}

void AchievementView::achievementMoveLeftCallback(stage::Ref*) {
  playButtonSound();
  hidePopup();
  turnPrevious();
}

void AchievementView::achievementMoveRightCallback(stage::Ref*) {
  playButtonSound();
  hidePopup();
  turnNext();
}

// ---- the turns

void AchievementView::turnNext() {
  // Covers the cases in which no turn may start; the nodes are used below without a null check, so
  // this must stay first.
  if (!m_pages.canTurn()) return;
  m_pages.beginNext();
  const int n = m_pages.currentPage();
  const float y = pageY();
  AchievementCell* left = pageOf(AchievementPages::kLeft);
  AchievementCell* centre = pageOf(AchievementPages::kCentre);
  AchievementCell* right = pageOf(AchievementPages::kRight);
  // The left node is out of sight, so it can jump to the far side and be filled for its coming
  // role. At a width of 640 it goes from -640 to 640, the old centre slides to -640 and the old
  // right slides to 0. Roles rotate only at the end, so pageOf still gives the old ones here.
  left->setPositionX(m_width);
  fillPage(left, m_pages.entryOf(AchievementPages::kRight, n));
  centre->runAction(stage::MoveTo::create(kNextCentreTime, stage::Point(-m_width, y)));
  // The incoming page takes 0.2 s and the outgoing one 0.1 s, so the callback hangs on the longer
  // move and the turn ends when both have arrived.
  right->runAction(stage::Sequence::create(
      {stage::MoveTo::create(kNextRightTime, stage::Point(0, y)),
       stage::CallFunc::create(this, STAGE_SEL_CALL(AchievementView::animationLeftCallBack))}));
}

// The mirror of turnNext: the left node slides in to 0, the centre leaves to the right, and the
// hidden right node jumps to the left side and gets the entry before the new page.
void AchievementView::turnPrevious() {
  if (!m_pages.canTurn()) return;
  m_pages.beginPrevious();
  const int n = m_pages.currentPage();
  const float y = pageY();
  AchievementCell* left = pageOf(AchievementPages::kLeft);
  AchievementCell* centre = pageOf(AchievementPages::kCentre);
  AchievementCell* right = pageOf(AchievementPages::kRight);
  centre->runAction(stage::MoveTo::create(kNextCentreTime, stage::Point(m_width, y)));
  left->runAction(stage::Sequence::create(
      {stage::MoveTo::create(kNextRightTime, stage::Point(0, y)),
       stage::CallFunc::create(this, STAGE_SEL_CALL(AchievementView::animationRightCallBack))}));
  right->setPositionX(-m_width);
  fillPage(right, m_pages.entryOf(AchievementPages::kLeft, n));
}

void AchievementView::animationLeftCallBack() {
  m_pages.endNext();
}

void AchievementView::animationRightCallBack() {
  m_pages.endPrevious();
}

// ---- touches: a swipe turns the page

bool AchievementView::onTouchBegan(stage::Touch*) {
  stage::log("Hello TouchBegan");
  // Refusing the touch during a turn keeps a drag from moving pages whose actions are still
  // running.
  if (!m_pages.isIdle()) return false;
  hidePopup();
  return true;
}

void AchievementView::onTouchMoved(stage::Touch* touch) {
  stage::log("Hello Move");
  if (!m_pages.hasPages()) return;
  const float dx = touch->getLocation().x - touch->getPreviousLocation().x;
  // All three pages shift by the same amount, so they stay one width apart and a neighbour comes
  // into view as the centre leaves.
  for (AchievementCell* page : m_pageNodes) page->setPositionX(page->getPositionX() + dx);
}

void AchievementView::onTouchEnded(stage::Touch*) {
  AchievementCell* centre = pageOf(AchievementPages::kCentre);
  if (!m_pages.hasPages() || centre == nullptr) return;
  // The drag has moved the centre page away from 0, so its x is the swipe distance and no start
  // point has to be stored. A turn then continues from where the finger left the pages.
  switch (AchievementPages::swipe(centre->getPositionX(), m_width)) {
    case AchievementPages::Swipe::Next:
      turnNext();
      break;
    case AchievementPages::Swipe::Previous:
      turnPrevious();
      break;
    case AchievementPages::Swipe::SnapBack:
      placePages();
      break;
  }
}

// ---- the gift popup

void AchievementView::showAchieveDetailInfo(int tag) {
  if (!m_giftPopup) return;
  AchievementCell* centre = pageOf(AchievementPages::kCentre);
  const AchievementModel* record = centre != nullptr ? centre->getRecord() : nullptr;
  int giftId = -1;
  float x = 0;
  float pointerScale = 1;
  // Each gift button has its own popup x, and the third also mirrors the pointer with a scale of
  // -1. Any other tag returns before the popup is touched.
  switch (tag) {
    case 1:
      giftId = record != nullptr ? record->gift1 : -1;
      x = 270;
      break;
    case 2:
      giftId = record != nullptr ? record->gift2 : -1;
      x = 430;
      break;
    case 3:
      giftId = record != nullptr ? record->gift3 : -1;
      x = 370;
      pointerScale = -1;
      break;
    default:
      return;
  }
  m_giftPopup->setVisible(true);
  m_giftPopup->setPosition(x, isTallLayout() ? kTallPopupY : kShortPopupY);
  if (stage::Node* pointer = m_giftPopup->getChildByTag(5)) pointer->setScaleX(pointerScale);
  // With no record the id is -1. When no gift is found, the popup still opens and its four texts
  // are emptied, so those of an earlier gift do not remain.
  const AchievementGift* gift = m_gameManager->m_achievementGiftTable.get(giftId);
  if (gift == nullptr) stage::log("achievements: no gift %d", giftId);
  setTaggedText(m_giftPopup.get(), 7, gift != nullptr ? std::to_string(gift->number) : std::string());
  setTaggedText(m_giftPopup.get(), 6, gift != nullptr ? gift->name : std::string());
  setTaggedText(m_giftPopup.get(), 8, gift != nullptr ? gift->quest : std::string());
  setTaggedText(m_giftPopup.get(), 9, gift != nullptr ? gift->mession : std::string());
}

// ---- the reward

void AchievementView::getAchievementResponse(const GH::getAchieveRewards_res& reply) {
  showWaitingOverlay(false);
  if (AchievementCell* centre = pageOf(AchievementPages::kCentre)) {
    // The button is disabled whatever the result says, and the server's text is shown in both
    // cases.
    if (stage::MenuItem* claim = centre->getClaimButton()) claim->setEnabled(false);
  }
  m_gameManager->addhint(
      TipsLabel::serverText(reply.content_1(), reply.highlightcontent(), reply.content_2()), nullptr, 0);
  stage::log("RewardType =%d ", reply.acheivetype());
  if (reply.ret() >= 0) {
    applyReward(reply);
    const int page = m_pages.currentPage();
    // Page numbers count from 1, so page 3 marks record 2. The mark goes into the list because
    // pages are refilled from it whenever they come round again.
    if (m_pages.state() == AchievementPages::kCompleted && page >= 1 &&
        page <= static_cast<int>(m_completedList.size()))
      m_completedList.at(page - 1)->isAchieve = 1;
  }
  // A reference, so the new count is written to GameManager and outlasts this screen.
  int& count = m_gameManager->m_claimableAchievements;
  count = count > 0 ? count - 1 : 0;
  if (count == 0) setShown(m_iconAchieveGet, false);
}

// Adds the reward to the local player data and passes new totals to the player frame. Without a
// frame of the expected type the data still changes and only the display call is skipped.
void AchievementView::applyReward(const GH::getAchieveRewards_res& reply) {
  playInfo& player = m_gameManager->m_playerInfo;
  auto* frame = dynamic_cast<PlayerFrameLink*>(m_gameManager->getPlayerInfoView());
  const int amount = reply.acheive();
  switch (reply.acheivetype()) {
    case 0:
      player.goldNum = addClamped(player.goldNum, amount);
      if (frame != nullptr) frame->setPlayerGoldInfo(player.goldNum);
      break;
    case 1:
      player.moneyNum = addClamped(player.moneyNum, amount);
      if (frame != nullptr) frame->setPlayerMoneyInfo(player.moneyNum);
      break;
    case 2:
      player.friendNum = addClamped(player.friendNum, amount);
      break;
    case 3:
      player.bagMaxSize = addClamped(player.bagMaxSize, amount);
      // The frame is given the used size, which this reward leaves alone; the capacity is what
      // grew.
      if (frame != nullptr) frame->setPlayerBagInfo(player.bagUsedSize);
      break;
    // For a card the fields mean something else: acheiveadd is the card id and acheive is its bag
    // index, not a quantity.
    case 5: {
      if (m_gameManager->getCardProperty(reply.acheiveadd()) == nullptr) {
        stage::log("achievements: the reward card %d has no template; not added", reply.acheiveadd());
        break;
      }
      // An index already taken keeps its present card, so a repeated reply adds no second one.
      if (m_gameManager->m_bagCellTable.get(amount) != nullptr) {
        stage::log("achievements: the reward card's bag index %d is in the bag already; not added", amount);
        break;
      }
      auto cell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
      cell->cardId = reply.acheiveadd();
      cell->bagIndex = amount;
      cell->cardIndex = amount;
      cell->level = 1;
      cell->exp = 0;
      cell->skillLevel = 1;
      cell->teamPosition = -1;
      // A card that cannot be produced is not added.
      if (GameCard* card = ClassFactory::produceCard(cell.get())) m_gameManager->cardsAdd(card);
      break;
    }
    default:
      break;  // 4 and kinds the client does not know: nothing
  }
}
