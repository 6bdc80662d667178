// The round playback: a report is queued on arrival and played one entry a tick; the last tick ends
// the round, the wave or the battle and reports the end of the playback to the server.
//
// Every list of an entry is read within its bounds: a missing damage, gold, experience or drop reads
// 0 and a target without an HP value is skipped. A delayed hurt, death or reward checks that its
// enemy view is still on the field (a cut-short or the end of the wave may have removed it).

#include <climits>
#include <string>

#include "battle/BattleCourse.h"
#include "battle/CardRotate.h"
#include "battle/GameScene.h"
#include "battle/Revive.h"
#include "core/ClampedMath.h"
#include "core/EffectHelper.h"
#include "core/GameManager.h"
#include "core/PlayingGameEffect.h"
#include "core/ScreenHelpers.h"
#include "core/ServerList.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/SoundEngine.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

// Result of nextPlayerFirstTarget when no queued player entry names a target. The death checks
// compare it with enemy indexes, so it has to be a value that no enemy uses; with 0, for instance,
// an enemy at index 0 would be taken for protected and would not be marked dead.
constexpr int kNoTarget = INT_MIN;

// A round of five players and three enemies reports a few dozen entries at most: each list of a
// report is read up to this many.
constexpr int kMaxReportEntries = 100;

// Whose picture a card shows ("card 101's picture"), for the log line of a missing one.
std::string pictureOwner(const GameCard* card) {
  // The template pointer can be null. The log line then names card -1 instead of reading through
  // the pointer.
  const CardsProperties* t = card->getCardProperty();
  return cardPart(t != nullptr ? t->id : -1, "picture");
}

// Whether the list holds an element at i.
bool has(const std::vector<int>& list, size_t i) {
  return i < list.size();
}

}  // namespace

// Shows a one-shot effect with its root as a direct child of the scene, so the point is in scene
// coordinates. A root that already hangs under another parent is detached first, because a node
// can have one parent at a time. An effect without a root shows nothing.
void GameScene::playEffectAt(int animationId, const stage::Point& point) {
  auto effect = stage::RefPtr<PlayingGameEffect>::adopt(new PlayingGameEffect(animationId));
  stage::Node* root = effect->getRoot();
  if (root == nullptr) return;
  if (root->getParent() != this) {
    root->removeFromParent();
    addChild(root, 99);
  }
  root->setPosition(point);
  effect->playAnimationEffect();
}

// ---------------------------------------------------------------- arrival

void GameScene::receiveFightMessage(const GH::FightMessage_res& report) {
  // While m_joinedRound is negative the report is dropped whole, before the queue, the win status
  // or the card nodes are touched.
  if (m_joinedRound < 0) return;
  // A report that arrives while the previous one still plays adds its entries and level-ups to
  // theirs: the queue and the level-up list are emptied only by a wave's cut-short and at the end of
  // the playback. Player effects already shown (they became debuffs) are not shown again.
  const bool playing = isScheduled(STAGE_SEL_SCHEDULE(GameScene::analysisFightMessage));
  // enemyAttack sets the flag when it hands the effects to addDebuff. If the flag is still false,
  // effects of an earlier report are waiting for their first enemy entry, so they stay and the new
  // ones are appended behind them.
  if (m_playerEffectsShown) {
    m_playerEffects.clear();
    m_playerEffectsShown = false;
  }

  m_playbackRunning = 1;
  cardShuffle();
  hideThinkingBubble();
  // The newest report overwrites the status. endPlayback reads it once the queue has run dry, so
  // when two reports are merged into one playback, the status of the second decides how it ends.
  m_winStatus = report.winstatus();

  for (int uid : readUpTo(report.vainplayerid(), kMaxReportEntries, "report idle players")) {
    FightingComrade* player = m_comrades.get(uid);
    if (player == nullptr) break;
    if (player->playedCard) player->playedCard->getCardNode()->setVisible(false);
  }
  // Element 4 of the entity values holds the uid of the card's owner. Shrinking and moving run
  // side by side in a Spawn, so each played card reaches its owner's column at height 440 after
  // 0.2 seconds; an owner without a seat gets the local seat's column.
  for (GameCard* card : m_playedCards) {
    int owner = card->m_entityValues[4];
    const int seat = seatOf(owner);
    const float x = BattleRules::seatPoint(seat < 0 ? BattleRules::kLocalSeat : seat).x;
    card->getCardNode()->runAction(stage::Spawn::create(
        {stage::ScaleTo::create(0.2f, 0.2f), stage::MoveTo::create(0.2f, stage::Point(x, 440))}));
  }
  // Has to run while m_betCount and m_betThisRound still describe the round being reported, since
  // endPlayback resets the latter, and in one branch both.
  betAwardCallBack(report.betgold(), report.betmultiple());

  // A combination type of -1 skips the whole player side: no effect, no SP change, no player or
  // combination entries. Enemy entries, level-ups and player effects are still read below.
  // Otherwise the type itself serves as the animation id of the effect.
  if (report.combinationtype() != -1) {
    playEffectAt(report.combinationtype(), stage::Point(320, 560));
    setSpValue(report.spadd());
    for (const auto& info :
         readUpTo(report.fightnormalmessage(), kMaxReportEntries, "report player entries")) {
      // Skill entries of a player without a card on the table are dropped here and cost no tick.
      // Other entries are queued unchecked; normalAttackMessageManage returns early for them, but
      // their tick still passes.
      if (info.fightinfo_isskill() == 1) {
        FightingComrade* player = m_comrades.get(info.fightinfo_playerid());
        if (player == nullptr || !player->playedCard) continue;
      }
      m_roundQueue.pushBack(NormalMessage::create(info, 1));
    }
    // The order of these loops is the order of play, as the queue is first in, first out: player
    // entries, then combinations, then enemy entries. The lambda tells create which players have a
    // card on the table.
    for (const auto& link : readUpTo(report.superlinkinfo(), kMaxReportEntries, "report combinations"))
      m_roundQueue.pushBack(SuperLinkMessage::create(link, [this](int uid) {
        FightingComrade* player = m_comrades.get(uid);
        return player != nullptr && player->playedCard;
      }));
  }
  for (const auto& info : readUpTo(report.bossmessage(), kMaxReportEntries, "report enemy entries"))
    m_roundQueue.pushBack(NormalMessage::create(info, 0));
  for (const auto& upgrade : readUpTo(report.upgradepeople(), kMaxReportEntries, "report level-ups")) {
    // The local player's next experience goal is taken over on arrival, while the level labels and
    // effects wait for friendLevelUp at the end of the playback.
    SomeOneGrade* grade = SomeOneGrade::create(upgrade);
    m_levelUps.pushBack(grade);
    if (grade->someOne_PlayerId == localUid()) m_nextLevelExp = grade->max_exp;
  }
  for (const auto& effect : readUpTo(report.player_effect(), kMaxReportEntries, "report player effects"))
    m_playerEffects.pushBack(debuffInfoElement::create(effect));
  // The entry being played keeps its time (the tick runs until the end of a playback); the new
  // entries follow the queued ones.
  if (!playing) scheduleNextTick(BattleRules::kFirstTick);
}

// Replaces the running timer instead of adding to it. The timer repeats with the given interval,
// so an entry that needs a different length has to call this again when it starts.
void GameScene::scheduleNextTick(float seconds) {
  stopTick();
  schedule(STAGE_SEL_SCHEDULE(GameScene::analysisFightMessage), seconds);
}

void GameScene::stopTick() {
  unschedule(STAGE_SEL_SCHEDULE(GameScene::analysisFightMessage));
}

// ---------------------------------------------------------------- the tick

void GameScene::analysisFightMessage(float) {
  // Takes away the attacker sprite of the previous entry, which cardAttackPrepare added under this
  // tag. After a combination or an enemy entry there is none.
  removeChildByTag(kAttackerTag);
  // Drops both pictures of each skill in the table from the texture cache at the start of a tick,
  // whether or not they were shown. Empty names are passed over.
  for (const auto& entry : m_gameManager->m_skillImageTable) {
    for (const std::string* name : {&entry.second->imageName1, &entry.second->imageName2}) {
      if (name->empty()) continue;
      stage::TextureCache::getInstance()->removeTextureForKey(*name);
    }
  }
  // The playback ends one tick after the last entry, so that entry gets its full time on screen.
  // With two entries queued, the first two ticks play them and the third ends the playback.
  if (m_roundQueue.empty()) {
    endPlayback();
    return;
  }
  // The reference must be taken before the erase: the queue may hold the last other one, and the
  // entry is used until the end of this method.
  stage::RefPtr<messageBase> entry = m_roundQueue.front();
  m_roundQueue.erase(0);
  // The message type decides the cast below, so a message of type 1 must really be a
  // SuperLinkMessage. The next tick is set before the entry is played; an early return inside the
  // play method therefore cannot stall the playback.
  if (entry->messageType == 1) {
    scheduleNextTick(BattleRules::kSuperLinkTick);
    playSuperLink(static_cast<SuperLinkMessage*>(entry.get()));
    return;
  }
  auto* attack = static_cast<NormalMessage*>(entry.get());
  if (attack->fromPlayer == 1) {
    scheduleNextTick(attack->fightInfo_isSkill >= 1 ? BattleRules::kSkillTick : BattleRules::kPlainTick);
    normalAttackMessageManage(attack);
  } else {
    // No tick is set here because enemyAttack works out its own from the number of targets.
    enemyAttack(attack);
  }
}

// Looks ahead without removing anything; the entry being played has already left the queue.
// Combinations and enemy entries are passed over, and the first player entry found decides alone,
// even if it has no targets. Example: an entry brings enemy 2 to 0 HP and the next player entry
// also starts with enemy 2. The first one then leaves death and reward to the second, so the enemy
// is not marked dead before its last blow.
int GameScene::nextPlayerFirstTarget() const {
  for (messageBase* entry : m_roundQueue) {
    if (entry->messageType != 0 || entry->fromPlayer != 1) continue;
    const auto* attack = static_cast<const NormalMessage*>(entry);
    return attack->fightInfo_targetId.empty() ? kNoTarget : attack->fightInfo_targetId.front();
  }
  return kNoTarget;
}

// Compares the pointer and not just the index. A new enemy may stand at the same index as a
// removed one, and a delayed call meant for the old view must not reach it.
bool GameScene::isCurrentView(BossAI* view) const {
  return view != nullptr && m_bosses.get(view->getIndex()) == view;
}

// The captured reference keeps the view object alive through the delay, but says nothing about
// whether it is still on the field. That is why the callback asks isCurrentView before it hurts
// the view.
void GameScene::hurtLater(BossAI* view, float delay) {
  stage::RefPtr<BossAI> keep(view);
  after(delay, [this, keep] {
    if (isCurrentView(keep.get())) keep->hurt();
  });
}

// ---------------------------------------------------------------- combinations

void GameScene::playSuperLink(SuperLinkMessage* entry) {
  stage::log("---------------------------------Start-------------------------------");
  stage::log("************************SuperLinker*************************");
  // Players who have left or have no card on the table are passed over; the others' cards are
  // raised to order 98 and animated together.
  stage::RefVector<GameCard> cards;
  for (int uid : entry->superLink_PlayerId) {
    FightingComrade* player = m_comrades.get(uid);
    if (player == nullptr || !player->playedCard) continue;
    cards.pushBack(player->playedCard.get());
    stage::log("SuperLinker ------ playerId =%d,cardPokerNum = %d ", uid, player->playedCard->getPokeNum());
  }
  // The last participant's card picks the hit effect through its breed, with 0 for a card without
  // a template. If no participant has a card, the field keeps its former value.
  if (GameCard* last = cards.back())
    m_superLinkEffect = last->getCardProperty() != nullptr ? last->getCardProperty()->breed : 0;
  for (GameCard* card : cards) {
    reorderChild(card->getCardNode(), 98);
    card->cardSuperLinkAnimation();
  }
  after(1.6f, [this] { playEffectAt(23, stage::Point()); });

  const int protectedTarget = nextPlayerFirstTarget();
  // Copied because the hit effects start 2.8 seconds later, when a further combination could have
  // changed m_superLinkEffect.
  const int effect = m_superLinkEffect;
  // The lists run in parallel, with element j belonging to target j. A target without a result is
  // skipped, as its remaining HP is unknown. The delays form one sequence: hit effect at 2.8
  // seconds, hurt at 3.5, gold and experience at 4, drop icon at 5.
  for (size_t j = 0; j < entry->superLink_targetId.size(); ++j) {
    const int target = entry->superLink_targetId[j];
    BossAI* view = m_bosses.get(target);
    if (view == nullptr || !has(entry->superLink_effectResult, j)) continue;
    view->setHurtNum(at(entry->superLink_effectValue, j), entry->superLink_effectResult[j]);
    hurtLater(view, 3.5f);
    // The position is copied now, so the delayed effect needs no view and still plays if the enemy
    // has been removed by then.
    const stage::Point where = view->getNode()->getPosition();
    after(2.8f, [this, effect, where] { playEffectAt(effect, where); });
    // The result is the HP left, so anything below 1 is a death. An enemy that the next player
    // entry hits first is left for that entry to finish.
    if (entry->superLink_effectResult[j] < 1 && target != protectedTarget) {
      view->setDeadFlag();
      addGoldJump(view, at(entry->superLink_gold, j), at(entry->superLink_exp, j), 4.0f);
      if (at(entry->superLink_isDropCard, j) == 1) addRotationSign(view, 5.0f);
    }
  }
  stage::log("************************SuperLinker*************************");
  stage::log("---------------------------------End-------------------------------");
}

// ---------------------------------------------------------------- player entries

void GameScene::normalAttackMessageManage(NormalMessage* entry) {
  FightingComrade* attacker = m_comrades.get(entry->fightInfo_PlayerId);
  // An attacker who has left, or whose card is no longer on the table, shows nothing. The tick for
  // this entry is already set, so the playback moves on by itself.
  if (attacker == nullptr || !attacker->playedCard) return;
  GameCard* card = attacker->playedCard.get();
  // The loss and the remaining HP are stored on the views first, before the attack below schedules
  // the delayed hurt() calls.
  for (size_t i = 0; i < entry->fightInfo_targetId.size(); ++i) {
    BossAI* view = m_bosses.get(entry->fightInfo_targetId[i]);
    if (view == nullptr || !has(entry->fightInfo_effectResult, i)) continue;
    view->setHurtNum(at(entry->fightInfo_effectValue, i), entry->fightInfo_effectResult[i]);
  }
  const bool skill = entry->fightInfo_isSkill >= 1;
  // Must come before the attack itself: singleCardAttact looks up the sprite created here by its
  // tag and gives up if there is none.
  cardAttackPrepare(card, skill, attacker->index);
  if (skill) {
    skillMessageManage(entry, card);
  } else {
    singleCardAttact(entry, card);
  }

  // Deaths are settled after the attack has been set up, with the same look-ahead as for
  // combinations. Gold, experience and the drop flag come from element 0 here, whereas a
  // combination reads them per target.
  const int protectedTarget = nextPlayerFirstTarget();
  for (size_t i = 0; i < entry->fightInfo_targetId.size(); ++i) {
    const int target = entry->fightInfo_targetId[i];
    BossAI* view = m_bosses.get(target);
    if (view == nullptr || !has(entry->fightInfo_effectResult, i)) continue;
    if (entry->fightInfo_effectResult[i] >= 1 || target == protectedTarget) continue;
    view->setDeadFlag();
    addGoldJump(view, at(entry->fightInfo_gold, 0), at(entry->fightInfo_exp, 0), 2.0f);
    if (at(entry->fightInfo_isDropCard, 0) == 1) addRotationSign(view, 2.0f);
  }
}

// Puts an attacker sprite where the card lies and hides the card, so the sprite stands in for it.
// In a plain attack the sprite stays invisible and merely marks the starting point for
// singleCardAttact; in a skill it carries the picture and is animated.
void GameScene::cardAttackPrepare(GameCard* card, bool skill, int attackerSeat) {
  using namespace stage;
  // Removing any earlier attacker keeps the tag unique, so a lookup by kAttackerTag finds the
  // sprite added below.
  removeChildByTag(kAttackerTag);
  // For a skill it takes the card's picture; a card without one attacks with the empty sprite.
  Sprite* attacker = skill ? copyOfPicture(card->getPicture(), pictureOwner(card)) : nullptr;
  if (attacker == nullptr) attacker = Sprite::create();
  const Point from = card->getCardNode()->getPosition();
  attacker->setPosition(from);
  addChild(attacker, 200, kAttackerTag);
  card->getCardNode()->setVisible(false);
  playEffectAt(89, from);
  if (!skill) {
    attacker->setVisible(false);
    return;
  }
  // Two sequences run at the same time after a wait of 0.5 seconds. One grows the sprite from 0.2
  // to full width and 1.2 height, the other hops it up by 70 and sets it down 40 above the seat;
  // both finish at 0.8 seconds.
  attacker->setScale(0.2f);
  const Point seat = BattleRules::seatPoint(attackerSeat < 0 ? BattleRules::kLocalSeat : attackerSeat);
  attacker->runAction(Sequence::create({DelayTime::create(0.5f), ScaleTo::create(0.3f, 1.0f, 1.2f)}));
  attacker->runAction(Sequence::create({DelayTime::create(0.5f), MoveBy::create(0.1f, Point(0, 70)),
                                        MoveTo::create(0.2f, Point(seat.x, seat.y + 40))}));
}

// Sends a particle from the attacker to each target when the card's attack_id is -1, and schedules
// the hurt in either case. It relies on cardAttackPrepare having placed the attacker sprite, whose
// position is the start of the flight.
void GameScene::singleCardAttact(NormalMessage* entry, GameCard* card) {
  using namespace stage;
  Node* attacker = getChildByTag(kAttackerTag);
  if (attacker == nullptr) return;
  SoundEngine::getInstance()->playEffect("zhuanquanputong.mp3");
  const CardsProperties* cardTemplate = card->getCardProperty();
  const Point start = attacker->getPosition();
  for (size_t i = 0; i < entry->fightInfo_targetId.size(); ++i) {
    BossAI* view = m_bosses.get(entry->fightInfo_targetId[i]);
    if (view == nullptr || !has(entry->fightInfo_effectResult, i)) continue;
    if (cardTemplate != nullptr && cardTemplate->attack_id == -1) {
      const Point end = view->getNode()->getPosition();
      // The sign makes the path bow away from the target before it turns. From (320, 440) to an
      // enemy at (100, 800), k is 1 and the control points are (360, 480) and (380, 830), to the
      // right of the start although the target lies to the left.
      const float k = end.x < start.x ? 1.0f : -1.0f;
      ParticleSystem* particle = EffectHelper::produceParticle(cardTemplate->breed);
      particle->setPosition(start);
      addChild(particle, 201);
      BezierConfig path;
      path.controlPoint1 = Point(start.x + 40 * k, start.y + 40);
      path.controlPoint2 = Point(start.x + 60 * k, end.y + 30);
      path.endPosition = end;
      // RemoveSelf ends the sequence, so the particle leaves the scene after its flight of 0.5
      // seconds.
      particle->runAction(Sequence::create({BezierTo::create(0.5f, path), RemoveSelf::create()}));
    }
    // The hurt starts 0.1 seconds before the particle arrives, and also happens when no particle
    // was sent.
    hurtLater(view, 0.4f);
  }
}

// Shows the skill's name banner, its two buffs, its animation and sound, the hurt of the enemies
// and the help for friends. Marking deaths is left to the caller, normalAttackMessageManage, which
// does so even when this method returns early.
void GameScene::skillMessageManage(NormalMessage* entry, GameCard* card) {
  using namespace stage;
  CardSkill* skill = card->getSkillProperty();
  if (skill == nullptr) {
    log("skill of card %d has no record; the skill shows nothing",
        card->getCardProperty() ? card->getCardProperty()->id : -1);
    return;
  }
  auto banner = RefPtr<PlayingGameEffect>::adopt(new PlayingGameEffect(70));
  // The label with tag 1 inside the banner takes the skill's name. It is set before the animation
  // starts, and a banner without such a label plays unchanged.
  if (Node* root = banner->getRoot()) {
    if (auto* label = dynamic_cast<LabelTTF*>(root->getChildByTag(1))) label->setString(skill->name);
    banner->playAnimationEffect();
  }
  log("%d  chufale jineng buffId 1= %d,buffId2 = %d ", entry->fightInfo_PlayerId, skill->buffID1,
      skill->buffID2);
  fightMessageBuffAdd(skill->buffID1, entry);
  fightMessageBuffAdd(skill->buffID2, entry);

  // The action against enemies takes precedence; the friend action is used when there is none,
  // marked by -1.
  m_skillAnimation = skill->enemy_action != -1 ? skill->enemy_action : skill->friend_action;
  AnimationElementModel* animation = m_gameManager->m_animationTable.get(m_skillAnimation);
  // The length of the animation sets the moment of the hurt, one second later than d. A delayTime
  // of 0.8 hurts at 1.8 seconds; an animation without a record counts as 1 second and hurts at 2.
  const float d = animation != nullptr ? animation->delayTime : 1.0f;
  log(" skill delay time  =    %f", static_cast<double>(d));
  // The table can hold the word "null" for no sound, so both that text and an empty one are ruled
  // out.
  if (m_skillAnimation != -1 && animation != nullptr && !animation->soundEffect.empty() &&
      animation->soundEffect != "null") {
    const std::string sound = animation->soundEffect;
    after(1.0f, [sound] { SoundEngine::getInstance()->playEffect(sound); });
  }

  const std::vector<int>& targets = entry->fightInfo_targetId;
  // A single target gets the animation and its hurt. With several, those that have a result are
  // hurt, but the animation is added once, on the last target, rather than on each enemy.
  if (targets.size() == 1) {
    BossAI* view = m_bosses.get(targets.front());
    if (view == nullptr) return;
    view->addAnimation(m_skillAnimation, view->getNode(), view->getHpBar()->getPosition(),
                       view->getPicturePosition(), skill->enemy_round);
    if (has(entry->fightInfo_effectResult, 0)) hurtLater(view, d + 1);
  } else if (!targets.empty()) {
    for (size_t i = 0; i < targets.size(); ++i) {
      BossAI* view = m_bosses.get(targets[i]);
      if (view != nullptr && has(entry->fightInfo_effectResult, i)) hurtLater(view, d + 1);
    }
    if (BossAI* last = m_bosses.get(targets.back()))
      last->addAnimation(m_skillAnimation, last->getNode(), last->getHpBar()->getPosition(),
                         last->getPicturePosition(), skill->enemy_round);
  }

  // Friends helped by the skill: the HP is set if a result was sent, while the number and the
  // friend action are shown regardless, with 0 for a missing amount. Uids without a seat or a team
  // entry are skipped.
  bool helped = false;
  for (size_t i = 0; i < entry->fightInfo_GoodEffecttargetId.size(); ++i) {
    const int uid = entry->fightInfo_GoodEffecttargetId[i];
    Comrades* seat = seatView(seatOf(uid));
    if (seat == nullptr || m_comrades.get(uid) == nullptr) continue;
    helped = true;
    if (has(entry->fightInfo_GoodEffecttargetResult, i))
      seat->setHp(entry->fightInfo_GoodEffecttargetResult[i]);
    EffectHelper::playDemageNumber(at(entry->fightInfo_GoodEffecttargetValue, i), seat->getBarragePos(), 1,
                                   2.0f);
    seat->addAnimation(skill->friend_action, this, seat->getBarragePos(), seat->getBarragePos(),
                       skill->friend_round);
  }
  // A skill that names no friends but has a friend action plays it on the seat of the player who
  // used it.
  if (!helped && entry->fightInfo_GoodEffecttargetId.empty() && skill->friend_action > 0)
    if (Comrades* own = seatView(seatOf(entry->fightInfo_PlayerId)))
      own->addAnimation(skill->friend_action, this, own->getBarragePos(), own->getBarragePos(),
                        skill->friend_round);
}

// Chooses who shows a buff from two table fields. A target other than 0 means enemies, 0 means
// players; an effect_number of 1 means one of them, anything else the whole side. The single enemy
// is the entry's first target and the single player is the attacker. A buffId of -1 stands for no
// buff and returns without a log line.
void GameScene::fightMessageBuffAdd(int buffId, NormalMessage* entry) {
  if (buffId == -1) return;
  BuffModel* buff = m_gameManager->m_buffTable.get(buffId);
  if (buff == nullptr) {
    stage::log("buff %d has no record; nothing is shown", buffId);
    return;
  }
  if (buff->target != 0) {
    auto play = [&](BossAI* view) {
      view->addAnimation(buff->action, view->getNode(), view->getHpBar()->getPosition(),
                         view->getPicturePosition(), buff->effect_round);
    };
    if (buff->effect_number != 1) {
      for (BossAI* view : m_bossList) play(view);
    } else if (!entry->fightInfo_targetId.empty()) {
      if (BossAI* view = m_bosses.get(entry->fightInfo_targetId.front())) play(view);
    }
    return;
  }
  if (buff->effect_number != 1) {
    // A seat view exists for empty seats too; the uid -1 marks those, and they get no buff.
    for (Comrades* seat : m_seatViews)
      if (seat->getUid() != -1) seat->addBuff(buffId);
  } else if (Comrades* own = seatView(seatOf(entry->fightInfo_PlayerId))) {
    own->addBuff(buffId);
  }
}

// ---------------------------------------------------------------- enemy entries

void GameScene::enemyAttack(NormalMessage* entry) {
  stopTick();
  // In an enemy entry the PlayerId field holds the index of the attacking enemy, so it is looked
  // up among the enemy views.
  BossAI* attacker = m_bosses.get(entry->fightInfo_PlayerId);
  if (attacker != nullptr) {
    attacker->attact();
    for (size_t i = 0; i < entry->fightInfo_GoodEffecttargetId.size(); ++i) {
      BossAI* helped = m_bosses.get(entry->fightInfo_GoodEffecttargetId[i]);
      if (helped == nullptr) continue;
      // The result is used directly as the percentage of the HP bar.
      if (has(entry->fightInfo_GoodEffecttargetResult, i))
        helped->getHpBar()->setPercentage(static_cast<float>(entry->fightInfo_GoodEffecttargetResult[i]));
      EffectHelper::playDemageNumber(at(entry->fightInfo_GoodEffecttargetValue, i),
                                     helped->getNode()->getPosition(), 1, 0);
    }
  } else {
    // A missing view leaves out the attack movement and the heals alone. The tick is still
    // scheduled and the blows on the players below are still shown.
    stage::log("enemy %d has no view; its attack and heals are left out", entry->fightInfo_PlayerId);
  }
  const int n = static_cast<int>(entry->fightInfo_targetId.size());
  scheduleNextTick(BattleRules::enemyTick(n));

  float lastDelay = 0;
  for (size_t i = 0; i < entry->fightInfo_targetId.size(); ++i) {
    if (!has(entry->fightInfo_effectResult, i)) continue;
    const int uid = entry->fightInfo_targetId[i];
    const int value = at(entry->fightInfo_effectValue, i);
    const int hp = entry->fightInfo_effectResult[i];
    FightingComrade* player = m_comrades.get(uid);
    // The local player gets the revive popup, another player a sign above the seat unless leaving
    // is negative. A negative uid gets neither.
    if (hp < 1) {
      stage::log("--------------SomeOne is Dead --------------- %d", uid);
      if (uid == localUid()) {
        addDead();
      } else if (uid >= 0) {
        if (player == nullptr) continue;
        if (player->leaving >= 0) managerDeadRemind(player->index, 1);
      }
    }
    if (player == nullptr) continue;
    Comrades* seat = seatView(player->index);
    if (seat == nullptr) continue;
    // Blows on the players start 0.2 seconds apart: the first target at 0, the fourth at 0.6. The
    // step follows the position in the list, so a skipped target leaves its gap.
    const float c = static_cast<float>(i) * 0.2f;
    lastDelay = c;
    const stage::Point point = BattleRules::seatPoint(player->index);
    EffectHelper::playDemageNumber(value, point, 0, c + 1);
    // The delayed HP change holds its own reference to the seat view, which keeps the view valid
    // until the callback has run.
    stage::RefPtr<Comrades> keepSeat(seat);
    after(c, [keepSeat, hp] { keepSeat->setHp(hp); });
    seat->playDabbed(c + 1);
    after(c, [this, point] { playEffectAt(28, point); });
  }
  // The first enemy entry brings in the player effects together with its last blow. The flag is
  // set at once and not in the callback; otherwise another enemy entry could schedule addDebuff
  // again in the meantime.
  if (!m_playerEffectsShown) {
    m_playerEffectsShown = true;
    after(lastDelay, [this] { addDebuff(); });
  }
  // The two lists belong together element by element, so reading stops at the end of the shorter
  // one.
  const size_t pairs = std::min(entry->bufRemovedId.size(), entry->bufRemovedTargetId.size());
  for (size_t i = 0; i < pairs; ++i) {
    Comrades* seat = seatView(seatOf(entry->bufRemovedTargetId[i]));
    if (seat == nullptr) continue;
    BuffModel* buff = m_gameManager->m_buffTable.get(entry->bufRemovedId[i]);
    if (buff == nullptr) {
      stage::log("removed buff %d has no record", entry->bufRemovedId[i]);
      continue;
    }
    seat->removeBuff(buff->buff_type);
  }
}

// Shows the revive popup for the local player. It is stored under kDeathPopupTag, by which
// playerRecoverResMessage removes it after a successful revive.
void GameScene::addDead() {
  if (getChildByTag(kDeathPopupTag) != nullptr) return;  // one popup at a time
  Revive* popup = CreateReviveNode::createReviveNode();
  if (popup == nullptr) return;
  popup->setPosition(320, 250);
  addChild(popup, 999, kDeathPopupTag);
  popup->playAnimation();
}

// Shows or removes the death sign of one seat; flag 0 removes it, any other value adds it. The
// range check comes first because the tag is the base plus the seat, and a seat out of range could
// hit the tag of some other node.
void GameScene::managerDeadRemind(int seat, int flag) {
  if (seat < 0 || seat >= BattleRules::kSeats) return;
  const int tag = kDeathSignTagBase + seat;
  if (flag == 0) {
    removeChildByTag(tag);
    return;
  }
  if (getChildByTag(tag) != nullptr) return;
  auto effect = stage::RefPtr<PlayingGameEffect>::adopt(new PlayingGameEffect(32));
  stage::Node* root = effect->getRoot();
  if (root == nullptr) return;
  root->removeFromParent();
  // Seats are 128 apart, starting at 64: seat 0 is at 64, seat 2 at 320 and seat 4 at 576.
  root->setPosition(static_cast<float>(64 + 128 * seat), 420);
  addChild(root, 99, tag);
  effect->playAnimationEffectWithoutCallBack();
}

// ---------------------------------------------------------------- rewards and drops

void GameScene::addGoldJump(BossAI* view, int gold, int exp, float delay) {
  if (m_comrades.get(localUid()) == nullptr) return;
  // Taken now, because the view may have left the field when the delayed effect plays.
  const stage::Point where = view->getNode()->getPosition();
  after(delay, [this, where] { playEffectAt(21, where); });
  if (gold != 0) EffectHelper::playGetMoney(where, gold, delay);
  if (exp != 0) EffectHelper::playGetEXP(where, exp, delay);
}

// Adds the turning card icon for a drop at the enemy's position. Nothing is shown when the local
// player is not in the team.
void GameScene::addRotationSign(BossAI* view, float delay) {
  if (m_comrades.get(localUid()) == nullptr) return;
  CardRotate* icon = CreateCardRotateItem::createCardRotateItem();
  if (icon == nullptr) return;
  icon->setPosition(view->getNode()->getPosition());
  stage::log("_-------____----_____addd   ");
  stage::log("   delaytime    %f", static_cast<double>(delay));
  icon->initData(view->getCardId(), delay);
  // The first unused one of three tags goes to the icon, and removeRotationSign finds icons by
  // these tags. If all three are in use, the icon is added under kInvalidTag.
  int tag = stage::kInvalidTag;
  static const char* const kLines[3] = {"_-------____----_____addd 1  ", "_-------____----_____addd 2  ",
                                        "_-------____----_____addd 3  "};
  for (int i = 0; i < 3; ++i) {
    if (getChildByTag(kDropIconTags[i]) != nullptr) continue;
    tag = kDropIconTags[i];
    stage::log("%s", kLines[i]);
    break;
  }
  addChild(icon, 50, tag);
}

// Collects one dropped card per call, in the order of the tags, and raises the count shown.
// endPlayback schedules it with 5 repeats, which makes 6 calls half a second apart; a call that
// finds no icon does nothing.
void GameScene::removeRotationSign(float) {
  static const char* const kLines[3] = {"  remove  50 ", "  remove  51 ", "  remove  53 "};
  for (int i = 0; i < 3; ++i) {
    stage::Node* icon = getChildByTag(kDropIconTags[i]);
    if (icon == nullptr) continue;
    stage::log("%s", kLines[i]);
    EffectHelper::playGetCard(icon->getPosition(), 0, 0);
    icon->removeFromParent();
    ++m_dropCount;
    if (m_getCardCount) m_getCardCount->setString(text(m_dropCount));
    return;
  }
}

// Adds gold to the player record with a clamped sum, so a large amount cannot overflow, and then
// refreshes the label if the scene has one.
void GameScene::playGoldIncrease(int amount) {
  stage::SoundEngine::getInstance()->playEffect("lizixiaoguo.mp3");
  m_gameManager->m_playerInfo.goldNum = addClamped(m_gameManager->m_playerInfo.goldNum, amount);
  if (m_playerMoney) m_playerMoney->setString(text(m_gameManager->m_playerInfo.goldNum));
}

void GameScene::playEXPIncrease(int amount) {
  stage::log("start  exp  increase ");
  playInfo& player = m_gameManager->m_playerInfo;
  player.currentExp = addClamped(player.currentExp, amount);
  setExpChange(player.currentExp, player.totalExp);
}

// ---------------------------------------------------------------- the end of a playback

void GameScene::friendLevelUp() {
  // Level-ups of players who have left are skipped. The local player's effect plays at the scene's
  // origin, a teammate's 70 above the point where that seat's shouts appear.
  for (SomeOneGrade* grade : m_levelUps) {
    FightingComrade* player = m_comrades.get(grade->someOne_PlayerId);
    if (player == nullptr) continue;
    Comrades* seat = seatView(player->index);
    if (seat != nullptr && seat->getLevelLabel() != nullptr)
      seat->getLevelLabel()->setString(text(grade->someOne_grade));
    if (grade->someOne_PlayerId == localUid()) {
      playEffectAt(24, stage::Point());
    } else if (seat != nullptr) {
      playEffectAt(6, seat->getBarragePos() + stage::Point(0, 70));
    }
  }
  // Emptied here so that the next playback does not show the same level-ups again.
  m_levelUps.clear();
  stage::log("  clean  boss buff ");
  stage::log("Buff refresh***********************");
}

// Runs when a tick finds the queue empty. Buffs, animations and debuffs age by one round,
// level-ups are shown, and then the win status of the newest report picks the branch. All three
// branches clear the table and report to the server through gotoNextRound; a course is told about
// negative and positive results.
void GameScene::endPlayback() {
  for (Comrades* seat : m_seatViews) {
    seat->buffUpdate();
    seat->animationUpdate();
  }
  for (BossAI* view : m_bossList) {
    view->buffUpdate();
    view->animationUpdate();
  }
  debuffCountDown();
  friendLevelUp();
  // The tick repeats, so without this the next one would find the queue empty and end the playback
  // a second time.
  stopTick();
  stage::log("current winStatus= %d", m_winStatus);

  if (m_winStatus == 0) {
    stage::log("**************************************************************************");
    stage::log("-------------------------------GAME IS OVER--------------------------------");
    stage::log("**************************************************************************");
    schedule(STAGE_SEL_SCHEDULE(GameScene::removeRotationSign), 0.5f, 5, 0.5f);
    gotoNextRound();
    bossClean();
  } else if (m_winStatus < 0) {
    // Makes the payout depend on a new bet: with this at 0, betAwardCallBack pays nothing for the
    // next report. m_betCount is kept, so bets placed earlier still count towards the maximum.
    m_betThisRound = 0;
    gotoNextRound();
    if (m_course) m_course->playbackEnded(*this, m_winStatus);
  } else {
    // A positive status is the branch that ends the running state, takes the stamina step,
    // clamped, from the player, clears the enemies and resets the bet count, which makes the full
    // number of bets available again.
    m_playbackRunning = 0;
    m_betThisRound = 0;
    playInfo& player = m_gameManager->m_playerInfo;
    player.currentStrength = subClamped(player.currentStrength, m_staminaStep);
    setStpChange(player.currentStrength, player.totalStrength);
    schedule(STAGE_SEL_SCHEDULE(GameScene::removeRotationSign), 0.5f, 5, 0.5f);
    bossClean();
    gotoNextRound();
    if (!isCourseMode() && m_comrades.get(localUid()) != nullptr) setBetButton(true);
    m_betCount = 0;
    startPulse();
    if (m_course) m_course->playbackEnded(*this, m_winStatus);
  }
  newCardsPlayingStart();
}

// Lets go of the card each player has on the table. The next report tests playedCard to decide
// whose entries are shown, so a card left over here would count as played again.
void GameScene::clearPlayedCards() {
  for (const auto& entry : m_comrades) entry.second->playedCard.reset();
}

// Clears the cards first and then tells the server that the local player's playback is over;
// offline, just the clearing happens.
void GameScene::gotoNextRound() {
  newCardsPlayingStart();
  sendIfOnline([this] { m_gameManager->getMessageCenter()->sendRoundManageOver(localUid()); });
}

// Cards are detached while the lists still hold them; clearing the lists first would leave nothing
// to call detachCard on. The players' played cards and the selected card are references of their
// own and are dropped separately.
void GameScene::newCardsPlayingStart() {
  for (GameCard* card : m_handCards) card->detachCard();
  for (GameCard* card : m_playedCards) card->detachCard();
  m_handCards.clear();
  m_playedCards.clear();
  clearPlayedCards();
  m_selectedCard.reset();
}
