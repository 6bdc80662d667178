/*
 * Shows drawn cards as fresh copies and opens the card detail for a tapped one. setResult has to
 * come before the layer enters the stage, because onStageEntered builds the view from m_multiple
 * and m_drawnCards at once; the factory at the end keeps that order. Touches and scrolling share
 * m_scrolled: a new touch clears it, a scroll sets it, and onTouchEnded treats the touch as a tap
 * only while it is clear. onExit undoes the links to the timeline, the scroll view and the copies.
 */
#include "cards/CardLotteryResult.h"

#include "cards/CardLottery.h"
#include "cards/CardWorkHelpers.h"
#include "core/ClassFactory.h"
#include "core/ConfigTables.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "core/ScreenLinks.h"
#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"

namespace {

constexpr int kCardZ = 10;
constexpr int kViewType = 11;
constexpr float kViewHeight = 320;
constexpr float kCardY = 160;
// The size a card rests at in either layout. The pop-up of a single card and the tap animation
// both end on it, so a card returns to the same size.
constexpr float kMultiScale = 0.8f;
constexpr float kSingleScale = 0.5f;

}  // namespace

bool CardLotteryResult::init() {
  bindMenuHandler("buttonOK", STAGE_SEL_NOTIFY(CardLotteryResult::gettedCardConfirmCallback));
  setStageSettings(GAME_SCENE_DRAW_RESULT, kNoScreenCode, kKeepViewType);
  m_heightOffset = isTallLayout() ? 90.0f : 0.0f;
  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
  return true;
}

// Replaces an earlier result and drops null entries, so the code that walks m_drawnCards can use
// each card without a test.
void CardLotteryResult::setResult(bool multiple, const std::vector<GameCard*>& cards) {
  m_multiple = multiple;
  m_drawnCards.clear();
  for (GameCard* card : cards)
    if (card != nullptr) m_drawnCards.pushBack(card);
}

void CardLotteryResult::onStageEntered() {
  showCards();
  if (stage::AnimationManager* timelines = getAnimationManager()) {
    // Starting the timeline again on completion is what makes it loop. The callback is set before
    // the first run so that its end is not missed, and it holds a plain pointer to the manager, so
    // onExit clears it.
    timelines->setCompletedCallback([timelines](const std::string&) { timelines->runTimeline(kTimeline); });
    timelines->runTimeline(kTimeline);
  }
}

void CardLotteryResult::onExit() {
  if (stage::AnimationManager* timelines = getAnimationManager()) timelines->clearCompletedCallback();
  // The delegate is this layer, so the link is cut before the layer goes; the scroll view would
  // otherwise still report scrolls to it.
  if (m_scrollView) m_scrollView->setDelegate(nullptr);
  GameScreen::onExit();
  // The copies are detached while m_shownCards still holds them; clearing the list first would
  // leave nothing to walk over.
  for (GameCard* copy : m_shownCards) copy->detachCard();
  m_shownCards.clear();
  m_drawnCards.clear();
  m_scrollView.reset();
  m_container.reset();
}

// Makes a second card from the same bag cell, because a node can have only one parent and the
// drawn card's own node is left alone. Needs m_container to exist. Gives null when no card can be
// made; otherwise m_shownCards holds the copy, so the plain pointer stays good until onExit.
GameCard* CardLotteryResult::showCopy(GameCard* drawn, int tag) {
  stage::RefPtr<GameCard> copy = ClassFactory::produceCard(drawn->getCardBagCell());
  if (!copy) return nullptr;
  stage::Sprite* node = copy->getCardNode();
  node->setName("lotteryCard" + std::to_string(drawn->getCardBagCell()->bagIndex));
  m_container->addChild(node, kCardZ, tag);
  m_shownCards.pushBack(copy.get());
  return copy.get();
}

void CardLotteryResult::showCards() {
  const stage::Size window = stage::Director::getInstance()->getWinSize();
  m_container = stage::Layer::create();
  m_scrollView = stage::ScrollView::create(stage::Size(window.width, kViewHeight), m_container.get());
  // Stays off for a single card; for several, scrollInDone turns it on.
  m_scrollView->setTouchEnabled(false);

  if (m_multiple) {
    // Allows 230 for each card: 11 cards make a row 2530 wide.
    const float width = static_cast<float>(m_drawnCards.size()) * 230;
    m_container->setContentSize(stage::Size(width, 0));
    // The row starts just beyond the right edge and later moves left by its own width, so its
    // right end stops at the window's edge. In a window 960 wide, 11 cards go from x = 960 to 960
    // - 2530 = -1570.
    m_container->setPosition(window.width, 0);
    for (size_t i = 0; i < m_drawnCards.size(); ++i) {
      GameCard* copy = showCopy(m_drawnCards.at(i), static_cast<int>(i));
      if (copy == nullptr) continue;
      // Half the width of the first card's node sets the spacing.
      const GameCard* first = m_shownCards.front();
      const float w = first->getCardNode()->getContentSize().width * first->getScale() * 0.5f;
      copy->getCardNode()->setScale(kMultiScale);
      // With w = 100 the cards stand at x = 120, 340 and 560, a step of 2w + 20. The step counts
      // drawn cards, so one without a copy leaves its place empty.
      copy->getCardNode()->setPosition(w + 20 + (2 * w + 20) * static_cast<float>(i), kCardY);
    }
    // Only scrollInDone turns touches on again, at the end of the action below. With no cards the
    // width is 0, but the move still takes its full time before that.
    setTouchEnabled(false);
    m_container->runAction(stage::Sequence::create(
        {stage::MoveBy::create(kScrollInSeconds, stage::Point(-width, 0)),
         stage::CallFunc::create(this, STAGE_SEL_CALL(CardLotteryResult::scrollInDone))}));
  } else {
    m_container->setContentSize(stage::Size(window.width, kViewHeight));
    if (GameCard* drawn = m_drawnCards.front()) {
      if (GameCard* copy = showCopy(drawn, 0)) {
        stage::Sprite* node = copy->getCardNode();
        node->setPosition(window.width / 2, kCardY);
        node->setScale(kSingleScale);
        // The card grows from 0.5 to 1.1 and settles at 0.8, in 0.4 s together.
        node->runAction(stage::Sequence::create(
            {stage::ScaleTo::create(0.2f, 1.1f), stage::ScaleTo::create(0.2f, kMultiScale)}));
      }
    }
  }

  m_scrollView->setAnchorPoint(stage::Point(0, 0));
  // The height is 320, or 90 + 320 = 410 in the tall layout.
  m_scrollView->setPosition(0, m_heightOffset + kViewHeight);
  m_scrollView->setDirection(stage::ScrollDirection::Horizontal);
  m_scrollView->setDelegate(this);
  addChild(m_scrollView.get(), kCardZ);
}

void CardLotteryResult::scrollInDone() {
  if (m_scrollView) m_scrollView->setTouchEnabled(true);
  setTouchEnabled(true);
}

// --- touches

bool CardLotteryResult::onTouchBegan(stage::Touch*) {
  m_scrolled = false;
  return true;
}

void CardLotteryResult::onScrollViewScrolled(stage::ScrollView*) {
  m_scrolled = true;
}

void CardLotteryResult::onTouchCancelled(stage::Touch*) {
  m_scrolled = false;
}

void CardLotteryResult::onTouchEnded(stage::Touch* touch) {
  // The release that ends a scroll is used up here, so dragging the row does not open the detail
  // of the card under the finger.
  if (m_scrolled) {
    m_scrolled = false;
    return;
  }
  if (!m_container) return;
  // Bounding boxes are in the space of the node's parent, so the touch is converted to the
  // container's space; this also accounts for how far the row has been scrolled.
  const stage::Point local = m_container->convertToNodeSpace(touch->getLocation());
  // The popup may change what is shown; walk over a copy.
  const stage::RefVector<GameCard> shown = m_shownCards;
  for (GameCard* copy : shown) {
    stage::Sprite* node = copy->getCardNode();
    if (node->getParent() != m_container.get() || !node->getBoundingBox().containsPoint(local)) continue;
    node->runAction(stage::Sequence::create(
        {stage::ScaleTo::create(0.1f, 0.9f), stage::ScaleTo::create(0.1f, kMultiScale)}));
    showInCardDetail(copy);
  }
}

// --- OK

void CardLotteryResult::gettedCardConfirmCallback(stage::Ref*) {
  playButtonSound();
  // Only the value 1 leads to the draw scene; any other value goes to the course.
  if (m_gameManager->m_playerExisted == 1) {
    SceneFactory::make<CreateCardLotteryView>()->goToCardLotteryScene();
  } else {
    ScreenLinks::openScene(ScreenLinks::kCourseHomeScene);
  }
}

// --- the factory

CardLotteryResult* CreateLotteryResultView::getLotteryResultnode(bool multiple,
                                                                 const std::vector<GameCard*>& cards) {
  // The cast gives null both when nothing was read and when the root is of another class. The
  // result is set here, before the caller can put the layer on stage.
  auto* result = dynamic_cast<CardLotteryResult*>(
      readScreen("cardLotteryView.ccbi", "cardLotteryView", CardLotteryResultLoader::loader()));
  if (result != nullptr) result->setResult(multiple, cards);
  return result;
}

void CreateLotteryResultView::goToLotteryResultScene(bool multiple, const std::vector<GameCard*>& cards) {
  CardLotteryResult* result = getLotteryResultnode(multiple, cards);
  // Leaves before the view type changes, so a failed load keeps the current scene and its view
  // type as they were.
  if (result == nullptr) return;
  GameManager::getInstance()->m_viewType = kViewType;
  addCardDetail(10);
  addScreen(result, 0);
  show();
}
