// The local player's hand and the table row: the deal, the cards already on the table, the layout and
// its countdown, picking and dragging (with the hand debuffs), the row and its sorting, and the
// played-card notice.
//
// A battle card keeps the scene's values in GameCard::m_entityValues: [0] its hand position in deal
// order, [1] 1 while it can be picked (0 once a debuff hides it), [4] its owner's uid.

#include <string>

#include "battle/BattleCourse.h"
#include "battle/GameScene.h"
#include "core/ClassFactory.h"
#include "core/CreateCCBINode.h"
#include "core/GameManager.h"
#include "core/PlayingGameEffect.h"
#include "core/ScreenHelpers.h"
#include "core/ServerList.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

// This is the deal number, not the index in m_handCards: playing a card shortens the list but
// leaves the other cards' numbers as they were.
constexpr int kHandPosition = 0;
constexpr int kUsable = 1;
constexpr int kOwner = 4;

}  // namespace

// Builds the card from a temporary bag cell but puts it in no list and on no stage; the caller
// does both, and must check for null. Cards that do not come from the local hand pass -1 as
// bagIndex.
GameCard* GameScene::makeBattleCard(int templateId, int bagIndex, int level, int skillLevel,
                                    int pokerNumber) {
  auto cell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
  cell->cardId = templateId;
  cell->bagIndex = bagIndex;
  cell->cardIndex = bagIndex;
  cell->level = level;
  cell->skillLevel = skillLevel;
  GameCard* card = ClassFactory::produceCard(cell.get());
  if (card == nullptr) return nullptr;  // logged: no template
  card->addPokeNum(pokerNumber);
  return card;
}

bool GameScene::hasLocalDebuff(int effectId) const {
  for (DebuffElement* debuff : m_debuffs)
    if (debuff->effect_player_id == localUid() && debuff->effect_id == effectId) return true;
  return false;
}

// ---------------------------------------------------------------- the deal

void GameScene::dealHand(const GH::selectCard_res& deal) {
  playEffectAt(25, stage::Point(320, 180));
  // The debuffs are read once, before the loop, so one deal is treated the same from its first
  // card to its last.
  const bool mirrored = hasLocalDebuff(5);
  const bool hidden = hasLocalDebuff(4);
  const bool stoned = hasLocalDebuff(3);
  int position = 0;
  for (const auto& entry : readUpTo(deal.carddata(), BattleRules::kMaxListedCards, "dealt cards")) {
    GameCard* card = makeBattleCard(entry.select_cardid(), entry.select_cardindex(), entry.select_cardlv(),
                                    entry.select_skilllv(), entry.select_cardnumber());
    // A card that cannot be built is skipped before position goes up, so the numbers stay gapless:
    // if the second entry fails, the third gets position 1.
    if (card == nullptr) continue;
    stage::Sprite* node = card->getCardNode();
    // The cards start stacked at x 695; cardShuffle below slides them to their places.
    node->setPosition(695, 180);
    node->setScale(0.6f);
    addChild(node);
    // Every card is turned upside down, and odd positions are flipped sideways too: position 0
    // gets (0.6, -0.6), position 1 gets (-0.6, -0.6).
    if (mirrored) node->setScale(position % 2 == 1 ? -0.6f : 0.6f, -0.6f);
    card->m_entityValues[kUsable] = 1;
    // The third and fourth cards become invisible but stay in m_handCards. The touch test still
    // finds them, so kUsable has to be 0 to refuse the pick.
    if (hidden && (position == 2 || position == 3)) {
      node->setVisible(false);
      card->m_entityValues[kUsable] = 0;
    }
    if (stoned) card->addStoneSign();
    node->setName("handCard" + std::to_string(position));  // for walks: the hand's place
    card->m_entityValues[kHandPosition] = position++;
    card->m_entityValues[kOwner] = localUid();
    m_handCards.pushBack(card);
  }
  // Must be reset before cardShuffle, which reads it: a 1 left from the last round would send the
  // new hand to x -100.
  m_hasPlayed = 0;
  m_mayPick = 1;
  addCountDown();
  cardShuffle();
}

void GameScene::putDealtTableCards(const GH::selectCard_res& deal) {
  const auto tableCards = readUpTo(deal.card(), BattleRules::kMaxListedCards, "table cards");
  // n counts the listed entries, including those whose card cannot be built. Such an entry still
  // uses up its index, so it leaves a gap and the other cards keep their places.
  const int n = static_cast<int>(tableCards.size());
  int i = 0;
  for (const auto& entry : tableCards) {
    GameCard* card = makeBattleCard(entry.previous_cardid(), -1, entry.previous_cardlv(),
                                    entry.previous_skilllv(), entry.previous_cardnumber());
    if (card == nullptr) {
      ++i;
      continue;
    }
    card->m_entityValues[kOwner] = entry.previous_playerid();
    card->getCardNode()->setScale(0.5f);
    m_playedCards.pushBack(card);
    // The card goes on the table even when its owner is not among m_comrades; then no player
    // points to it.
    if (FightingComrade* owner = m_comrades.get(entry.previous_playerid())) owner->playedCard = card;
    addChild(card->getCardNode());
    card->getCardNode()->setPosition(BattleRules::dealtTableX(n, i++), 510);
  }
}

// ---------------------------------------------------------------- layout and countdown

void GameScene::cardShuffle() {
  using namespace stage;
  for (size_t i = 0; i < m_handCards.size(); ++i) {
    Node* node = m_handCards.at(i)->getCardNode();
    // After the local player has played, the rest of the hand slides out to the left instead of to
    // its places.
    const float x = m_hasPlayed == 1 ? -100.0f : BattleRules::handX(i);
    node->runAction(MoveTo::create(0.3f, Point(x, 180)));
  }
  if (m_hasPlayed == 1) return;
  // Touch stays off for the 0.3 seconds of the slide. onTouchBegan stores the card's current
  // position as the place to return to, so a card caught on its way would later be put back at the
  // wrong spot.
  setTouchEnabled(false);
  after(0.3f, [this] { recoverTouch(); });
}

void GameScene::recoverTouch() {
  setTouchEnabled(true);
  if (m_course) m_course->handLaidOut(*this);
}

void GameScene::addCountDown() {
  using namespace stage;
  // Clears an earlier countdown first, so a restart leaves neither a second set of nodes under the
  // same tags nor a second timer.
  removeCountDown();
  ProgressTimer* bar = leftFillingBar(Sprite::create("background_scene_green08.png"));
  bar->setPosition(350, 410);
  bar->setPercentage(90);
  addChild(bar, 0, kCountdownBarTag);
  Sprite* black = Sprite::create("background_time_black01.png");
  black->setPosition(325, 410);
  addChild(black, 0, kCountdownClockTag1);
  Sprite* clock = Sprite::create("background_scene_time.png");
  clock->setPosition(277, 410);
  addChild(clock, 0, kCountdownClockTag2);
  if (Node* backdrop = CreateCCBINode::createCCBINode("actionYellowBackground.ccbi")) {
    backdrop->setPosition(320, 355);
    addChild(backdrop, -10, kCountdownEffectTag1);
  }
  if (Node* drag = CreateCCBINode::createCCBINode("actionCardDrag.ccbi")) {
    drag->setPosition(320, 278);
    addChild(drag, 99, kCountdownEffectTag2);
  }
  m_countdownTicks = 0;
  schedule(STAGE_SEL_SCHEDULE(GameScene::countdownTick), 1.0f);
}

void GameScene::countdownTick(float) {
  ++m_countdownTicks;
  // The bar starts at 90 and loses 10 a second: tick 1 shows 80, tick 9 shows 0, tick 10 removes
  // it. Running out only takes the display away; m_mayPick is not changed here and no card is
  // played.
  if (m_countdownTicks >= 10) {
    removeCountDown();
    return;
  }
  if (auto* bar = dynamic_cast<stage::ProgressTimer*>(getChildByTag(kCountdownBarTag)))
    bar->setPercentage(static_cast<float>(90 - 10 * m_countdownTicks));
}

void GameScene::removeCountDown() {
  unschedule(STAGE_SEL_SCHEDULE(GameScene::countdownTick));
  for (int tag : {kCountdownBarTag, kCountdownClockTag1, kCountdownClockTag2, kCountdownEffectTag1,
                  kCountdownEffectTag2})
    removeChildByTag(tag);
}

// ---------------------------------------------------------------- touch

bool GameScene::onTouchBegan(stage::Touch* touch) {
  // The touch that closes the help picture is not used up by it: it goes on to the card test
  // below.
  if (m_helpShown == 1) {
    if (m_helpPicture) {
      const std::string image = "background_scene_help.jpg";
      m_helpPicture->removeFromParent();
      m_helpPicture.reset();
      stage::TextureCache::getInstance()->removeTextureForKey(image);
    }
    m_helpShown = 0;
    if (m_course) m_course->helpClosed(*this);
  }
  if (m_mayPick != 1) return false;
  const stage::Point at = touch->getLocation();
  GameCard* touched = nullptr;
  for (GameCard* card : m_handCards) {
    stage::Sprite* node = card->getCardNode();
    const stage::Size size = node->getContentSize();
    // The content size is unscaled, so 0.65 gives a box slightly larger than the card drawn at
    // 0.6: a width of 200 shows as 120 and is hit within 130. Where boxes overlap, the earlier
    // card in the hand wins.
    const float w = size.width * 0.65f;
    const float h = size.height * 0.65f;
    const stage::Point c = node->getPosition();
    if (at.x >= c.x - w / 2 && at.x <= c.x + w / 2 && at.y >= c.y - h / 2 && at.y <= c.y + h / 2) {
      touched = card;
      break;
    }
  }
  if (touched == nullptr) return true;
  // The course lets only the third dealt card be picked.
  if (isCourseMode() && touched->m_entityValues[kHandPosition] != 2) return true;

  m_verticalOnly = false;
  auto usable = [](GameCard* card) {
    return card->m_entityValues[kUsable] == 1 && card->getStoneState() == GameCard::kStoneFree;
  };
  if (!usable(touched)) {
    // The first of the local player's debuffs decides: a stone takes one tap, any other ends the touch.
    for (DebuffElement* debuff : m_debuffs) {
      if (debuff->effect_player_id != localUid()) continue;
      if (debuff->effect_id == 3) touched->hit();
      break;
    }
    return true;
  }
  // Under this debuff the tapped card stands for another one. If no card holds the wanted
  // position, the tapped card itself is kept.
  if (hasLocalDebuff(2)) {
    // Only a position the hand still holds is swapped to.
    const int wanted = BattleRules::remappedHandPosition(touched->m_entityValues[kHandPosition]);
    for (GameCard* card : m_handCards)
      if (card->m_entityValues[kHandPosition] == wanted) {
        touched = card;
        break;
      }
    m_verticalOnly = true;
  }
  // Checked again because the swap may have chosen a hidden or stoned card.
  if (!usable(touched)) return true;
  m_selectedCard = touched;
  stage::Sprite* node = touched->getCardNode();
  m_dragStart = node->getPosition();
  // Keeps the distance between finger and card, so the card does not jump. With the card at (320,
  // 180) and the touch at (330, 170), the offset is (-10, 10).
  m_dragOffset = node->getPosition() - at;
  reorderChild(node, 10);
  return true;
}

void GameScene::onTouchMoved(stage::Touch* touch) {
  // m_mayPick can change during a drag, when a notice reports the local play. The card then stops
  // following, and lifting the finger puts it back.
  if (!m_selectedCard || m_mayPick != 1) return;
  stage::Sprite* node = m_selectedCard->getCardNode();
  stage::Point to = touch->getLocation() + m_dragOffset;
  if (m_verticalOnly) to.x = m_dragStart.x;
  node->setPosition(to);
  // The card's own height decides, not the finger's. The selection is cleared before the play, so
  // the later onTouchEnded finds nothing to pull back.
  if (to.y > 300) {
    stage::RefPtr<GameCard> card = m_selectedCard;
    m_selectedCard.reset();
    playSelectedCard(card.get(), true);
  }
}

void GameScene::onTouchEnded(stage::Touch*) {
  if (!m_selectedCard) return;
  stage::Sprite* node = m_selectedCard->getCardNode();
  node->setPosition(m_dragStart);
  reorderChild(node, 0);
  m_selectedCard.reset();
}

void GameScene::playSelectedCard(GameCard* card, bool send) {
  // Holds the card while it leaves m_handCards and before it enters m_playedCards.
  stage::RefPtr<GameCard> keep(card);
  card->getCardNode()->setName("");  // no longer in the hand
  // Also undoes the flip that a mirrored deal gave the card.
  card->getCardNode()->setScale(0.6f);
  if (FightingComrade* me = m_comrades.get(localUid())) me->playedCard = card;
  m_handCards.eraseObject(card);
  someOnePlayingCards(card, BattleRules::kLocalSeat);
  // send is false when the play comes from a server notice, so it is not reported back.
  if (send && card->getCardBagCell() != nullptr)
    sendIfOnline([this, bagIndex = card->getCardBagCell()->bagIndex] {
      m_gameManager->getMessageCenter()->sendMePlayingCardInfo(localUid(), bagIndex, -1);
    });
  removeCountDown();
  m_mayPick = -1;
  // Makes sendCard_res take the server's notice of this same play as already done.
  m_hasPlayed = 1;
  if (m_course) m_course->cardPlayed(*this);
}

// ---------------------------------------------------------------- the table row

void GameScene::someOnePlayingCards(GameCard* card, int seat) {
  using namespace stage;
  Node* node = card->getCardNode();
  // Ends a hand slide still running, which would pull against the move to the table.
  node->stopAllActions();
  m_playedCards.pushBack(card);
  // The cards already there shift towards the places they will take.
  std::vector<int> numbers;
  for (GameCard* played : m_playedCards) numbers.push_back(played->getPokeNum());
  // order holds indices into m_playedCards by place: {2, 0, 1} puts the third arrival first. The
  // list itself stays in arrival order until showCardSorts, while the older cards already open a
  // gap for the new one.
  const std::vector<size_t> order = BattleRules::sortRow(numbers);
  const int n = static_cast<int>(m_playedCards.size());
  if (n <= 5)
    for (size_t place = 0; place < order.size(); ++place) {
      GameCard* played = m_playedCards.at(order[place]);
      if (played == card) continue;
      played->getCardNode()->runAction(
          MoveTo::create(0.1f, Point(BattleRules::rowX(n, static_cast<int>(place)), 495)));
    }
  // The new card first lands at its seat's x, waits, and joins the sorted row after 0.5 seconds in
  // all.
  node->runAction(Sequence::create({MoveTo::create(0.3f, Point(BattleRules::playedCardX(seat), 490)),
                                    DelayTime::create(0.2f), CallFunc::create([this] { showCardSorts(); })}));
  if (m_playedCards.size() == 4) setBetButton(false);
  if (seat == BattleRules::kLocalSeat) spLockedByPlay();
}

void GameScene::showCardSorts() {
  std::vector<int> numbers;
  for (GameCard* card : m_playedCards) numbers.push_back(card->getPokeNum());
  const std::vector<size_t> order = BattleRules::sortRow(numbers);
  stage::RefVector<GameCard> sorted;
  for (size_t i : order) sorted.pushBack(m_playedCards.at(i));
  // From here the index in the list is the place in the row. This runs once for each card played,
  // so when plays follow closely it also sorts cards still on their way.
  m_playedCards = sorted;
  const int n = static_cast<int>(m_playedCards.size());
  if (n > 5) return;
  for (int i = 0; i < n; ++i)
    m_playedCards.at(static_cast<size_t>(i))
        ->getCardNode()
        ->runAction(stage::MoveTo::create(0.2f, stage::Point(BattleRules::rowX(n, i), 495)));
}

// ---------------------------------------------------------------- the played-card notice

void GameScene::sendCard_res(const GH::sendCard_res& notice) {
  if (m_joinedRound < 0) return;
  const auto& played = notice.carddata();
  FightingComrade* player = m_comrades.get(played.uid());
  if (player == nullptr) return;
  stage::log("chupai start,%d", played.uid());
  stage::log("chupai~~~ began  myId = %d,player id = %d,Card num =  %d,CardId = %d,m_isAction=%d,",
             localUid(), played.uid(), played.cardnumber(), played.cardid(), m_hasPlayed);
  if (played.uid() == localUid()) {
    // With m_hasPlayed at 1 the card was already played by dragging. At 0 the server's choice is
    // played here instead.
    if (m_hasPlayed == 0) {
      for (GameCard* card : m_handCards) {
        // For the local player cardid is compared with the bag index; for other players, below, it
        // is used as the template id.
        if (card->getCardBagCell() == nullptr || card->getCardBagCell()->bagIndex != played.cardid())
          continue;
        // A card being dragged is let go first, or lifting the finger would move it back to the
        // hand.
        if (m_selectedCard == card) m_selectedCard.reset();
        playSelectedCard(card, false);
        // The loop must end here, because playSelectedCard has just erased the card from the list
        // being walked.
        break;
      }
    }
    // Set even when no hand card matched, so picking ends for this round either way.
    m_hasPlayed = 1;
    m_mayPick = -1;
  } else {
    GameCard* card =
        makeBattleCard(played.cardid(), -1, played.cardlv(), played.skilllv(), played.cardnumber());
    if (card != nullptr) {
      card->m_entityValues[kOwner] = played.uid();
      stage::Sprite* node = card->getCardNode();
      node->setScale(0.6f);
      // The card appears below the row at its owner's x, behind the other nodes, and
      // someOnePlayingCards moves it up to y 490.
      node->setPosition(BattleRules::playedCardX(player->index), 300);
      addChild(node, -20);
      player->playedCard = card;
      someOnePlayingCards(card, player->index);
    }
  }
  stage::log("chupai end");
  if (m_course) m_course->playedCardNoticed(*this);
}
