/*
 * Builds the battle results from one set of arguments, writes the new totals into the shared
 * player info and runs the screen until the player moves on. The factory fills the scene before
 * showing it; entering the stage then starts either the score popup or the card reveal. Server
 * replies are pumped once a frame and lead to the next screen. The dropped cards belong to the
 * scene while it shows and are handed to the bag, outside course mode, only when it leaves.
 */
#include "battle/FightResultScene.h"

#include <set>

#include "battle/FightResultRules.h"
#include "battle/QuestViewHelpers.h"
#include "battle/TeammatesHandOff.h"
#include "core/ClampedMath.h"
#include "core/ClassFactory.h"
#include "core/GameLogo.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenLinks.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

void setNumber(stage::LabelTTF* label, int value) {
  if (label != nullptr) label->setString(std::to_string(value));
}

}  // namespace

FightResultScene::~FightResultScene() = default;

bool FightResultScene::init() {
  GH_BIND_MEMBER("lastLevel", m_lastLevel);
  GH_BIND_MEMBER("nowLevel", m_nowLevel);
  GH_BIND_MEMBER("getEXP", m_getEXP);
  GH_BIND_MEMBER("needEXP", m_needEXP);
  GH_BIND_MEMBER("lastGold", m_lastGold);
  GH_BIND_MEMBER("nowGold", m_nowGold);
  GH_BIND_MEMBER("lastFriendPoint", m_lastFriendPoint);
  GH_BIND_MEMBER("nowFriendPoint", m_nowFriendPoint);
  GH_BIND_MEMBER("treasureGet", m_treasureGet);
  GH_BIND_MEMBER("cardGetFrame", m_cardGetFrame);
  GH_BIND_MEMBER("infoFrame", m_infoFrame);
  bindMenuHandler("buttonContinue", STAGE_SEL_NOTIFY(FightResultScene::continueCallBack));
  observe(&FightResultScene::getTeammateCallBack);
  observe(&FightResultScene::GuideCompleteCallBack);
  setStageSettings(GAME_SCENE_BATTLE_RESULT, kNoScreenCode, kKeepViewType);

  const bool tall = isTallLayout();
  m_heightOffset = tall ? 176.0f : 0.0f;
  m_guideOffset = tall ? 70.0f : 0.0f;
  m_gameManager->m_viewType = 11;
  scheduleUpdate();
  if (NewWorkConnection* overlay = m_gameManager->getConnectWaitingViewInit()) {
    overlay->setNetWorkConnection(0);
    addChild(overlay, 99);
  }
  return true;
}

stage::ProgressTimer* FightResultScene::getExpBar() const {
  return dynamic_cast<stage::ProgressTimer*>(getChildByTag(kExpBarTag));
}

// --- filling

void FightResultScene::setMidposition() {
  // Both frames are needed, because each position depends on the heights of the two; with one
  // missing, both stay where the scene file put them.
  if (!m_cardGetFrame || !m_infoFrame) return;
  const stage::Size& layer = getContentSize();
  const float b = m_cardGetFrame->getContentSize().height;
  const float c = m_infoFrame->getContentSize().height;
  const float cardY = FightResultRules::cardFrameY(layer.height, b, c);
  m_cardGetFrame->setPosition(layer.width / 2, cardY);
  m_infoFrame->setPosition(layer.width / 2, FightResultRules::infoFrameY(cardY, b, c));
}

void FightResultScene::initResult(int curLv, int curExp, int curGold, int curFirendPoint,
                                  const std::vector<FightResultDrop>& drops, bool treasureKind2) {
  playInfo& player = m_gameManager->m_playerInfo;
  // The cards that become new bag cards: with a template, and whose bag index the bag (or an earlier
  // drop) does not hold yet.
  std::set<int> newIndexes;
  for (const FightResultDrop& drop : drops)
    if (m_gameManager->getCardProperty(drop.cardId) != nullptr &&
        !m_gameManager->m_bagCardTable.contains(drop.cardIndex))
      newIndexes.insert(drop.cardIndex);

  // Stored before the labels and the bar are filled: the missing experience and the bar's
  // percentage read currentExp back from the player info. totalExp is not among the arguments and
  // is taken from there as it stands.
  player.currentExp = curExp;
  player.level = curLv;
  player.goldNum = curGold;
  // Drops with bag indexes 7, 7 and 9, when the bag already holds 9, raise the count by one. The
  // cards themselves are added later, in putDropsIntoBag.
  player.bagUsedSize = addClamped(player.bagUsedSize, static_cast<int>(newIndexes.size()));
  player.friendship = curFirendPoint;
  if (auto* frame = dynamic_cast<PlayerFrameLink*>(m_gameManager->getPlayerInfoView())) {
    frame->setPlayerEXPInfo(curExp);
    frame->setPlayerLevelInfo(curLv);
    frame->setPlayerGoldInfo(curGold);
    frame->setPlayerBagInfo(player.bagUsedSize);
    frame->setPlayerSPInfo(player.currentSP);
  }
  setNumber(m_nowLevel.get(), curLv);
  setNumber(m_getEXP.get(), curExp);
  setNumber(m_nowGold.get(), curGold);
  setNumber(m_nowFriendPoint.get(), curFirendPoint);
  setNumber(m_needEXP.get(), FightResultRules::missingExp(player.currentExp, player.totalExp));

  // Reads the position setMidposition gave the frame, so that call has to come first; cards made
  // earlier would start from the wrong height.
  const float cardY = m_cardGetFrame ? m_cardGetFrame->getPositionY() : 0.0f;
  for (const FightResultDrop& drop : drops) {
    auto cell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
    cell->cardId = drop.cardId;
    cell->level = 1;
    cell->cardIndex = drop.cardIndex;
    cell->bagIndex = drop.cardIndex;
    cell->exp = 0;
    cell->skillLevel = 1;
    cell->teamPosition = -1;
    GameCard* card = ClassFactory::produceCard(cell.get());
    // A drop left out here takes no place in m_dropCards, so showCards, which places cards by
    // their position in that list, leaves no gap for it.
    if (card == nullptr) {
      stage::log("results: dropped card %d has no template; left out", drop.cardId);
      continue;
    }
    stage::Sprite* node = card->getCardNode();
    node->setPosition(320, cardY);
    // At scale 0 the card is on the layer but can't be seen until showCards makes it grow.
    node->setScale(0);
    addChild(node, kDropZ);
    m_dropCards.pushBack(card);
  }

  stage::ProgressTimer* bar = leftFillingBar(stage::Sprite::createWithSpriteFrameName("casting_green.png"));
  bar->setPosition(250, (m_infoFrame ? m_infoFrame->getPositionY() : 0.0f) + 39.6f);
  bar->setPercentage(FightResultRules::expPercent(player.currentExp, player.totalExp));
  addChild(bar, 9, kExpBarTag);

  if (m_treasureGet && treasureKind2) m_treasureGet->setVisible(true);
}

void FightResultScene::setOldDate(int level, int gold, int friendPoints) {
  setNumber(m_lastLevel.get(), level);
  setNumber(m_lastGold.get(), gold);
  setNumber(m_lastFriendPoint.get(), friendPoints);
}

// --- on stage

void FightResultScene::onStageEntered() {
  if (m_gameManager->isCourseMode()) {
    m_gameManager->enterGuideLayer(this, stage::Point(320, 694 + m_heightOffset), 14);
    m_gameManager->addGuideHand(this, stage::Point(340, 160 + m_guideOffset), 0);
  }
  // An event battle shows its score first. The reveal isn't started here in that case, since the
  // cards wait until the popup is closed.
  if (m_score.activityType == 1) {
    getFightDetailResult();
    return;
  }
  revealCards();
}

void FightResultScene::update(float) {
  pumpReplies();
}

void FightResultScene::revealCards() {
  // The touch delay runs from the start of the reveal, not from the last card. Card i is at rest
  // 0.4 x i + 0.4 s after showCards, so twelve cards have settled by 4.8 s, just before taps are
  // allowed at 5 s; with more drops the last ones are still moving then.
  runAction(
      stage::Sequence::create({stage::DelayTime::create(kRevealDelay),
                               stage::CallFunc::create(this, STAGE_SEL_CALL(FightResultScene::showCards)),
                               stage::DelayTime::create(kTouchDelay),
                               stage::CallFunc::create(this, STAGE_SEL_CALL(FightResultScene::allowTaps))}));
}

void FightResultScene::showCards() {
  const float cardY = m_cardGetFrame ? m_cardGetFrame->getPositionY() : 0.0f;
  for (size_t i = 0; i < m_dropCards.size(); ++i) {
    stage::Sprite* node = m_dropCards.at(i)->getCardNode();
    const int k = static_cast<int>(i);
    const float delay = FightResultRules::dropDelay(k);
    // Two sequences run side by side on the card: this one grows it and then moves it, while the
    // second shrinks it to 0.53 during the move. Card 3 waits 1.2 s, reaches full size at 1.4 s
    // and is in place and small at 1.6 s.
    node->runAction(
        stage::Sequence::create({stage::DelayTime::create(delay), stage::ScaleTo::create(0.2f, 1.0f),
                                 stage::MoveTo::create(0.2f, FightResultRules::dropPlace(k, cardY))}));
    node->runAction(stage::Sequence::create(
        {stage::DelayTime::create(delay + 0.2f), stage::ScaleTo::create(0.2f, 0.53f)}));
  }
}

void FightResultScene::allowTaps() {
  setTouchMode(stage::TouchMode::OneByOne);
  setTouchEnabled(true);
}

void FightResultScene::getFightDetailResult() {
  m_detail = GotoDetailView::createView(this);
  if (!m_detail) {
    revealCards();  // no popup to close: the cards show as after any battle
    return;
  }
  // Both calls fill the popup from m_score, which setScoreTexts must have set before the scene was
  // shown.
  m_detail->initLogicData(m_score.killBossNum, m_score.bossPoints, m_score.killCardNum, m_score.cardPoints,
                          m_score.coinA, m_score.coinB, m_score.achievementIds, m_score.historyMaxPoint);
  m_detail->initLogicDataSe(m_score.bossBout, m_score.bossBoutPoint, m_score.damage, m_score.damagePoint,
                            m_score.combPoint, m_score.total);
  const stage::Size& size = getContentSize();
  m_detail->setPosition(size.width / 2, size.height / 2);
  addChild(m_detail.get(), kPopupZ);
}

// --- touches: a tap on a revealed card shows it

bool FightResultScene::onTouchBegan(stage::Touch*) {
  // Returning true claims the touch, so the moved and ended calls follow. One moved call is enough
  // to make onTouchEnded drop the tap.
  m_touchMoved = false;
  return true;
}

void FightResultScene::onTouchMoved(stage::Touch*) {
  m_touchMoved = true;
}

void FightResultScene::onTouchEnded(stage::Touch* touch) {
  if (m_touchMoved) {
    m_touchMoved = false;
    return;
  }
  // The card nodes are children of this layer and their bounding boxes are in its coordinates, so
  // the touch is converted to them first. Where cards overlap, the one dropped first wins.
  const stage::Point point = convertTouchToNodeSpace(touch);
  for (GameCard* card : m_dropCards) {
    if (!card->getCardNode()->getBoundingBox().containsPoint(point)) continue;
    showInCardDetail(card);
    return;
  }
}

// --- continue

void FightResultScene::continueCallBack(stage::Ref*) {
  playButtonSound();
  MessageCenter* centre = m_gameManager->getMessageCenter();
  const int uid = m_gameManager->m_playerInfo.uid;
  // Outside course mode each press asks for the teammates, and getTeammateCallBack decides where
  // to go. In course mode the end of the course is reported instead, and later presses stop at
  // m_courseEndSent.
  if (!m_gameManager->isCourseMode()) {
    if (centre != nullptr) centre->getTeammate(uid);
    showWaitingOverlay(true);
    return;
  }
  if (m_courseEndSent) return;
  m_gameManager->removeGuideHand();
  if (centre != nullptr) centre->GuideComplete(uid, 2);
  m_courseEndSent = true;
}

void FightResultScene::getTeammateCallBack(const GH::getTeammate_res& reply) {
  // One reply leads on; the screen it opened takes over with the next frame, and replies arriving
  // before then (a server's burst) would each build another screen.
  if (m_ledOn) {
    stage::log("results: a teammates reply after the next screen was opened is ignored");
    return;
  }
  showWaitingOverlay(false);
  // A negative result leaves m_ledOn false, so the player can press continue again and a later
  // reply still counts.
  if (reply.ret() < 0) return;
  m_ledOn = true;
  // When open returns false, control falls through to the home scene, just as it does for an empty
  // list of teammates.
  if (reply.teammates_size() > 0 && TeammatesHandOff::open(reply)) return;
  stage::log("gotoHomepage");
  ScreenLinks::openScene(ScreenLinks::kHomeScene);
}

void FightResultScene::GuideCompleteCallBack(const GH::GuideComplete_res& reply) {
  // Zero counts as a failure here, unlike in the teammates reply, where only a negative result
  // does.
  if (reply.ret() <= 0) return;
  // The sprite frames and textures are dropped before the restart; done afterwards, this would
  // also empty the caches of what the start scene had just loaded.
  stage::SpriteFrameCache::getInstance()->removeSpriteFrames();
  stage::TextureCache::getInstance()->removeAllTextures();
  GameLogo::restartAtStartScene();
}

// --- off stage

void FightResultScene::putDropsIntoBag() {
  for (GameCard* card : m_dropCards) {
    stage::Sprite* node = card->getCardNode();
    // Stopped by hand because the removal below does without cleanup; otherwise a card caught in
    // mid-reveal would keep its pending moves and scaling.
    node->stopAllActions();
    node->removeFromParentAndCleanup(false);  // out of this layer before the bag takes the card
    const CardBagCell* cell = card->getCardBagCell();
    // Looked up afresh for each card, since an earlier drop in this loop may have taken the same
    // bag index.
    if (cell != nullptr && m_gameManager->m_bagCardTable.contains(cell->bagIndex)) {
      stage::log("results: the bag already holds a card of bag index %d; the drop is not added",
                 cell->bagIndex);
      continue;
    }
    m_gameManager->cardsAdd(card);
  }
}

void FightResultScene::onExit() {
  unscheduleUpdate();
  // Cancels a reveal still waiting, so that showCards and allowTaps don't run on a screen that has
  // left.
  stopAllActions();
  if (m_gameManager->isCourseMode()) {
    m_gameManager->removeGuideHand();
    m_gameManager->removeGuideLayer();
  } else {
    // Must come before m_dropCards is cleared, as the list holds the cards until the bag takes
    // them. In course mode the drops are let go without entering the bag.
    putDropsIntoBag();
  }
  m_dropCards.clear();
  // The popup keeps a plain pointer to this scene, so it is cleared before the exit goes on. The
  // reference itself is kept until the base class has finished its own exit.
  if (m_detail) m_detail->initIsOK(nullptr);
  setTouchEnabled(false);
  GameScreen::onExit();
  m_detail.reset();
}

// --- the factory

void GotoFightResultView::createFightResultScene(const FightResultArguments& arguments) {
  stage::Node* node = readScreen("battleResult.ccbi", "battleResult", FightResultViewLoader::loader());
  auto* screen = dynamic_cast<FightResultScene*>(node);
  if (screen == nullptr) return;  // logged; the running scene stays
  // The frames are placed before initResult, which takes the height of the cards and of the bar
  // from them.
  screen->setMidposition();
  addPlayerFrame(10);
  addCardDetail(10);
  screen->initResult(arguments.curLv, arguments.curExp, arguments.curGold, arguments.curFirendPoint,
                     arguments.drops, arguments.treasureKind2);
  screen->setOldDate(arguments.startLevel, arguments.startGold, arguments.startFriendPoints);
  // Has to precede show: onStageEntered reads the activity type from these texts to choose between
  // popup and cards.
  screen->setScoreTexts(arguments);
  addScreen(screen, 0);
  show();
}
