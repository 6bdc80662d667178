/*
 * Carries a card draw from the tapped button to the result scene. Each draw button hands its way
 * to draw(), which keeps it in m_way and sends the request; update() pumps the replies, and
 * pickCardSuccessCallback reads m_way back to learn the price, the effect and the layout of the
 * result. That method fills m_drawnCards, and a delayed action then calls gotoshowCard to pass
 * them on. Friend points and stones live in GameManager's player record, so showNumbers has to run
 * again after a change to them.
 */
#include "cards/CardLotteryContent.h"

#include "cards/CardLotteryResult.h"
#include "cards/CardWorkHelpers.h"
#include "cards/LotteryRules.h"
#include "core/ClampedMath.h"
#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/PlayingGameEffect.h"
#include "core/ScreenHelpers.h"
#include "core/ServerList.h"
#include "core/TipsLabel.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/SpriteFrameCache.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

// These tags have to match those of the menus inside their frames: with a wrong tag menuOf finds
// no menu, and the caller silently skips it.
constexpr int kFriendEntryMenuTag = 1;
// A draw gives up to eleven cards: its reply is read up to this many.
constexpr int kMaxDrawnCards = 20;
constexpr int kStoneEntryMenuTag = 2;
constexpr int kFriendDrawMenuTag = 3;
constexpr int kStoneDrawMenuTag = 4;
constexpr int kPanelMenuTag = 5;

// Gives null for an unbound frame, for a tag without a child and for a child that is not a menu,
// so callers test the result once.
stage::Menu* menuOf(const stage::RefPtr<stage::Sprite>& frame, int tag) {
  return frame ? dynamic_cast<stage::Menu*>(frame->getChildByTag(tag)) : nullptr;
}

}  // namespace

bool CardLotteryContent::init() {
  GH_BIND_MEMBER("lotteryFrame", m_lotteryFrame);
  GH_BIND_MEMBER("friendFrame", m_friendFrame);
  GH_BIND_MEMBER("stoneFrame", m_stoneFrame);
  GH_BIND_MEMBER("friendLotteryFrame", m_friendLotteryFrame);
  GH_BIND_MEMBER("stoneLotteryFrame", m_stoneLotteryFrame);
  GH_BIND_MEMBER("cardLotteryFrame", m_cardLotteryFrame);
  GH_BIND_MEMBER("friendPoint", m_friendPoint);
  GH_BIND_MEMBER("playerStoneNumber", m_playerStoneNumber);

  bindMenuHandler("cardLotteryFriendOne", STAGE_SEL_NOTIFY(CardLotteryContent::pickCardUsingFPCallback));
  bindMenuHandler("cardLotteryFriendMore", STAGE_SEL_NOTIFY(CardLotteryContent::pickCardsUsingFPCallback));
  bindMenuHandler("cardLotteryFriendMater",
                  STAGE_SEL_NOTIFY(CardLotteryContent::pickMaterialUsingFBCallback));
  bindMenuHandler("cardLotteryStoneOne", STAGE_SEL_NOTIFY(CardLotteryContent::stoneOneClick));
  bindMenuHandler("stoneEleven", STAGE_SEL_NOTIFY(CardLotteryContent::pickElevenCardsUsingStoneCallback));
  bindMenuHandler("gotoLotteryFriend", STAGE_SEL_NOTIFY(CardLotteryContent::friendButtonClick));
  bindMenuHandler("gotoLotteryStone", STAGE_SEL_NOTIFY(CardLotteryContent::stoneButtonClick));
  bindMenuHandler("gotoStoneBuy", STAGE_SEL_NOTIFY(CardLotteryContent::stoneBuyClick));

  observe(&CardLotteryContent::pickCardSuccessCallback);
  // The parent CardLottery becomes the current view on stage; until then this layer is.
  setBecomesCurrentView(false);
  m_gameManager->setCurrentView(this);
  // Without this update() would not run, and this layer would pump no draw replies.
  scheduleUpdate();
  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
  return true;
}

void CardLotteryContent::onStageEntered() {
  // Each pair holds the address of a frame member, so a frame that was not bound is still a valid
  // entry; menuOf turns it into null and the loop passes over it.
  const std::pair<const stage::RefPtr<stage::Sprite>*, int> menus[] = {
      {&m_lotteryFrame, kPanelMenuTag},
      {&m_friendLotteryFrame, kFriendDrawMenuTag},
      {&m_stoneLotteryFrame, kStoneDrawMenuTag},
      {&m_friendFrame, kFriendEntryMenuTag},
      {&m_stoneFrame, kStoneEntryMenuTag}};
  // The menus need a priority ahead of the layer's own 129: onTouchBegan claims whatever reaches
  // it, so a menu placed behind the layer would get no taps.
  for (const auto& [frame, tag] : menus)
    if (stage::Menu* menu = menuOf(*frame, tag)) menu->setTouchPriority(kMenuPriority);
  stage::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("CardIcon.plist", "CardIcon.png");
  showNumbers();
}

void CardLotteryContent::onExit() {
  // This also drops the pending delay of a successful draw, so gotoshowCard cannot open the result
  // scene from a layer that has left the stage.
  stopAllActions();
  unscheduleUpdate();
  setTouchEnabled(false);
  GameScreen::onExit();
}

void CardLotteryContent::update(float) {
  pumpReplies();
}

bool CardLotteryContent::onTouchBegan(stage::Touch*) {
  return true;
}

void CardLotteryContent::showNumbers() {
  const playInfo& info = m_gameManager->m_playerInfo;
  if (m_playerStoneNumber) m_playerStoneNumber->setString(std::to_string(info.moneyNum));
  if (m_friendPoint) m_friendPoint->setString(std::to_string(info.friendship));
}

// --- the draws

void CardLotteryContent::draw(int way) {
  // The sound comes before the checks, so a tap that starts no draw is heard too.
  playButtonSound();
  if (m_busy) return;
  // An unknown way leaves before the overlay goes up; otherwise the overlay would wait for a reply
  // to a request that was not sent.
  const LotteryRules::Way* w = LotteryRules::wayOf(way);
  if (w == nullptr) return;
  m_way = way;
  showWaitingOverlay(true);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->cardLottery(m_gameManager->m_playerInfo.uid, w->requestType);
}

void CardLotteryContent::pickCardUsingFPCallback(stage::Ref*) {
  draw(LotteryRules::kFriendOne);
}

void CardLotteryContent::pickCardsUsingFPCallback(stage::Ref*) {
  draw(LotteryRules::kFriendMore);
}

void CardLotteryContent::pickMaterialUsingFBCallback(stage::Ref*) {
  draw(LotteryRules::kFriendMaterial);
}

void CardLotteryContent::stoneOneClick(stage::Ref*) {
  draw(LotteryRules::kStoneOne);
}

void CardLotteryContent::pickElevenCardsUsingStoneCallback(stage::Ref*) {
  draw(LotteryRules::kStoneEleven);
}

void CardLotteryContent::pickCardSuccessCallback(const GH::GetLotteryCard_res& reply) {
  // Taken down before the result is looked at, so that none of the early returns below leaves the
  // overlay standing.
  showWaitingOverlay(false);
  // Only 1 means success. The return comes before m_busy is set, so after a refusal the player can
  // draw again.
  if (reply.ret() != 1) {
    m_gameManager->addhint(
        TipsLabel::serverText(reply.content_1(), reply.highlightcontent(), reply.content_2()), nullptr, 0);
    return;
  }
  const LotteryRules::Way* way = LotteryRules::wayOf(m_way);
  if (way == nullptr) {
    stage::log("card draw: a draw reply came while no draw was asked for; it is ignored");
    return;
  }
  // Set on success and not when the request goes out. Nothing in this class sets it back, so the
  // buttons stay without effect while the result is on its way.
  m_busy = true;
  m_drawnCards.clear();
  for (const GH::GetLotteryCard_res_cardProperties& entry :
       readUpTo(reply.carddata(), kMaxDrawnCards, "drawn cards")) {
    auto cell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
    // The reply gives only an id and an index for a card, so the rest are the starting values of a
    // new card: level 1, no experience, skill level 1. The one index fills both bagIndex and
    // cardIndex.
    cell->cardId = entry.id();
    cell->level = 1;
    cell->exp = 0;
    cell->skillLevel = 1;
    cell->teamPosition = -1;
    cell->bagIndex = entry.cardindex();
    cell->cardIndex = entry.cardindex();
    stage::RefPtr<GameCard> card = ClassFactory::produceCard(cell.get());
    // One card that cannot be made does not stop the others; it reaches neither the bag nor the
    // result scene.
    if (!card) {
      stage::log("card draw: card %d (bag index %d) has no template; it is left out", entry.id(),
                 entry.cardindex());
      continue;
    }
    m_gameManager->cardsAdd(card.get());
    m_drawnCards.pushBack(card.get());
  }

  playInfo& info = m_gameManager->m_playerInfo;
  // Counts the cards that were made, not the entries of the reply: 11 entries with one left out
  // add 10.
  changeBagUse(static_cast<int>(m_drawnCards.size()));
  // The points and stones are the server's: held to the int range rather than wrapped.
  info.friendship = subClamped(info.friendship, way->friendPoints);
  info.moneyNum = subClamped(info.moneyNum, way->stones);
  // Has to follow the subtraction above, as the badge is worked out from the points that remain.
  if (PlayerFrameLink* frame = playerFrame())
    frame->setLotteryState(LotteryRules::badgeCount(info.friendship));
  showNumbers();

  // Comes from the way and not from the number of cards, so a draw of several that yields one card
  // still uses the layout for several.
  m_multiple = way->multiple;
  auto effect = stage::RefPtr<PlayingGameEffect>::adopt(new PlayingGameEffect(way->effectId));
  effect->playAnimationEffect();
  // The callback takes no arguments, which is why the flag and the cards wait in m_multiple and
  // m_drawnCards until the delay is over.
  runAction(stage::Sequence::create(
      {stage::DelayTime::create(kResultDelay),
       stage::CallFunc::create(this, STAGE_SEL_CALL(CardLotteryContent::gotoshowCard))}));
}

// Passes plain pointers that own nothing. m_drawnCards keeps the cards alive until the result
// layer has put them into its own list in setResult.
void CardLotteryContent::gotoshowCard() {
  std::vector<GameCard*> cards;
  for (GameCard* card : m_drawnCards) cards.push_back(card);
  SceneFactory::make<CreateLotteryResultView>()->goToLotteryResultScene(m_multiple, cards);
}

// --- the other buttons

void CardLotteryContent::friendButtonClick(stage::Ref*) {
  playButtonSound();
  // The entry menu goes off because MoveBy is relative: a second tap would push the panel another
  // 350, to 700 from its start.
  if (stage::Menu* menu = menuOf(m_friendFrame, kFriendEntryMenuTag)) menu->setEnabled(false);
  if (m_friendLotteryFrame)
    m_friendLotteryFrame->runAction(stage::MoveBy::create(0.2f, stage::Point(350, 0)));
}

void CardLotteryContent::stoneButtonClick(stage::Ref*) {
  playButtonSound();
  // Switched off for the same reason as the friend entry: a repeated move would add another 365 to
  // the left.
  if (stage::Menu* menu = menuOf(m_stoneFrame, kStoneEntryMenuTag)) menu->setEnabled(false);
  if (m_stoneLotteryFrame) m_stoneLotteryFrame->runAction(stage::MoveBy::create(0.2f, stage::Point(-365, 0)));
}

void CardLotteryContent::stoneBuyClick(stage::Ref*) {
  playButtonSound();
  ScreenLinks::openScene(ScreenLinks::kStoneShopScene);
}
