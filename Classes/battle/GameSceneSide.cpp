// Around the card play: bets and their payout, the SP bar and SP skills, shouts and the shout panel,
// revives, and the debuffs the server lays on players.

#include <string>

#include "battle/Barrage.h"
#include "battle/GameScene.h"
#include "battle/Revive.h"
#include "battle/SpMenuLayer.h"
#include "core/ClampedMath.h"
#include "core/ClassFactory.h"
#include "core/EffectHelper.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "core/ServerList.h"
#include "engine/ClippingNode.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

const stage::Color3B kWhite(255, 255, 255);

}  // namespace

// ---------------------------------------------------------------- bets

void GameScene::setBetButton(bool on) {
  if (!m_buttonBet) return;
  if (on) {
    // The button is switched on just for a local player who is in the team.
    if (m_comrades.get(localUid()) != nullptr) {
      m_buttonBet->setEnabled(true);
      m_buttonBet->setVisible(true);
    }
  } else {
    m_buttonBet->setEnabled(false);
    m_buttonBet->setVisible(false);
  }
  // Runs after both cases, so it overrules the switch above: with less gold than one bet costs,
  // the button can be visible but cannot be pressed.
  if (m_gameManager->m_playerInfo.goldNum < BattleRules::betUnit(m_gameManager->m_missionStar))
    m_buttonBet->setEnabled(false);
}

// Places one bet. The gold is taken from the local record at once and the server is told
// afterwards, if online. Courses have no bets, and the count is limited to kMaxBets until
// endPlayback resets it.
void GameScene::betButtonCallBack(stage::Ref*) {
  playButtonSound();
  if (isCourseMode()) return;
  if (m_betCount >= BattleRules::kMaxBets) return;
  ++m_betCount;
  // Marks that this round has a bet; betAwardCallBack pays out nothing without it.
  m_betThisRound = 1;
  EffectHelper::playBarrageAction(BattleRules::kLocalSeat, "BET !", kWhite);
  const int unit = BattleRules::betUnit(m_gameManager->m_missionStar);
  playInfo& player = m_gameManager->m_playerInfo;
  // The price is the multiplier times the unit. With a unit of 100 and a multiplier of 2, gold of
  // 1000 falls to 800, and after the third bet the label shows 600. The clamped calls keep the
  // products and the difference from overflowing.
  player.goldNum = subClamped(player.goldNum, mulClamped(m_betMultiplier, unit));
  if (m_playerMoney) m_playerMoney->setString(text(player.goldNum));
  if (m_playerBet[2])
    m_playerBet[2]->setString(text(mulClamped(mulClamped(m_betMultiplier, m_betCount), unit)));
  if (m_betCount == BattleRules::kMaxBets && m_buttonBet) m_buttonBet->setEnabled(false);
  EffectHelper::playbetAction();
  sendIfOnline([this, unit] { m_gameManager->getMessageCenter()->sendBet(localUid(), unit); });
}

// Shows the payout of a round in two stages: the bet label rolls up to the payout, then the banner
// closes and the payout counts down to 0. The gold itself is added at the end of the second stage,
// in payoutCountDown.
void GameScene::betAwardCallBack(int betGold, int betMultiple) {
  if (m_comrades.get(localUid()) == nullptr) return;
  // Without a bet in this round there is nothing to pay, but a banner left from before still has
  // to be hidden.
  if (m_betCount == 0 || m_betThisRound == 0) {
    hidePayoutBanner();
    return;
  }
  if (m_frameWin) m_frameWin->setVisible(true);
  if (m_winNumber) {
    m_winNumber->setVisible(true);
    m_winNumber->setString("x " + text(betMultiple));
  }
  EffectHelper::playBetClearingAction();
  m_payoutLeft = m_payout = mulClamped(betGold, betMultiple);
  m_betShown = mulClamped(m_betCount, m_gameManager->m_missionStar);
  setBetButton(false);
  // Only the label includes the payout at this point; goldNum stays as it is until the countdown
  // has finished.
  if (m_playerMoney)
    m_playerMoney->setString(text(addClamped(m_gameManager->m_playerInfo.goldNum, m_payoutLeft)));
  m_betRoll = PayoutRoll(m_betShown, m_payout);
  // The first call is not counted as a repeat, so kSteps - 1 repeats give exactly kSteps calls,
  // one for each step of the roll.
  schedule(STAGE_SEL_SCHEDULE(GameScene::payoutRollUp), 0.02f, PayoutRoll::kSteps - 1, 0);
  using namespace stage;
  after(0.7f, [this] {
    auto countDown = [this] {
      hidePayoutBanner();
      m_goldRoll = PayoutRoll(m_payout, 0);
      schedule(STAGE_SEL_SCHEDULE(GameScene::payoutCountDown), 0.02f, PayoutRoll::kSteps - 1, 0);
    };
    // The countdown follows the pulse of the gold frame, which takes 0.2 seconds. Without that
    // frame it starts directly, since otherwise the payout would not be added to the gold.
    if (!m_frameGold) {
      countDown();
      return;
    }
    m_frameGold->runAction(Sequence::create(
        {ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.1f, 1.0f), CallFunc::create(countDown)}));
  });
}

void GameScene::payoutRollUp(float) {
  m_betShown = m_betRoll.next();
  if (m_playerBet[2]) m_playerBet[2]->setString("x " + text(m_betShown));
}

// Counts the payout down one step per call. The gold is added in a single sum once the roll is
// done; adding it during the steps would count it more than once.
void GameScene::payoutCountDown(float) {
  m_payoutLeft = m_goldRoll.next();
  playInfo& player = m_gameManager->m_playerInfo;
  if (m_playerBet[2]) m_playerBet[2]->setString("x " + text(m_payoutLeft));
  if (m_playerMoney) m_playerMoney->setString(text(addClamped(player.goldNum, m_payoutLeft)));
  if (!m_goldRoll.done()) return;
  if (m_playerBet[2]) m_playerBet[2]->setString("0");
  player.goldNum = addClamped(player.goldNum, m_payout);
  if (m_playerMoney) m_playerMoney->setString(text(player.goldNum));
}

// Hides the win banner and clears the bets of the other seats. Seat 2 is missing from the list
// because its label is still used by the countdown that starts right after. The bet button returns
// here only if no bets have been placed.
void GameScene::hidePayoutBanner() {
  if (m_frameWin) m_frameWin->setVisible(false);
  if (m_winNumber) m_winNumber->setVisible(false);
  if (!isCourseMode() && m_betCount == 0) setBetButton(true);
  for (int seat : {0, 1, 3, 4})
    if (m_playerBet[seat]) m_playerBet[seat]->setString("0");
  for (const auto& entry : m_comrades) entry.second->betGold = 0;
}

// A teammate's bet is queued as a shout and added to that player's total: two bets at a unit of
// 100 show 200. A bet of a player who is not in the team is ignored.
void GameScene::noticeBet(const GH::sendBet_res& bet) {
  FightingComrade* player = m_comrades.get(bet.targetfriendid());
  if (player == nullptr) return;
  m_shoutQueue.pushBack(BarrageElement::create(player->index, "BET !"));
  player->betGold = addClamped(player->betGold, BattleRules::betUnit(m_gameManager->m_missionStar));
  if (Comrades* seat = seatView(player->index))
    if (seat->getBetLabel() != nullptr) seat->getBetLabel()->setString(text(player->betGold));
}

// ---------------------------------------------------------------- SP

void GameScene::setSpValue(int change) {
  using namespace stage;
  // The old value is kept as the starting point of the bar's movement.
  const int before = m_spValue;
  // The sum is clamped against overflow first and then brought into the SP range. The value is
  // stored even when the scene has no SP frame to show it.
  m_spValue = BattleRules::clampSp(addClamped(m_spValue, change));
  if (m_spNumber) m_spNumber->setString(text(m_spValue));
  if (!m_frameSp) return;
  const Point place = m_spSuccess ? m_spSuccess->getPosition() : Point();
  // The first call builds the bar directly at the current value and returns, without movement or
  // sparks. Later calls find the bar by its tag and move it from the old value to the new one in
  // 0.3 seconds.
  if (!m_spBarMade) {
    m_spBarMade = true;
    ProgressTimer* bar = leftFillingBar(Sprite::create("background_scene_yellow07.png"));
    bar->setPosition(place);
    bar->setPercentage(static_cast<float>(m_spValue));
    m_frameSp->addChild(bar, 1, kSpBarTag);
    return;
  }
  if (Node* bar = m_frameSp->getChildByTag(kSpBarTag))
    bar->runAction(ProgressFromTo::create(0.3f, static_cast<float>(before), static_cast<float>(m_spValue)));
  // Sparks appear for a gain but not for a cost. They sit behind the other content of the frame
  // and remove themselves after half a second.
  if (change > 0) {
    ParticleSystem* sparks = ParticleSystem::create("sfx_current_attack1.plist");
    sparks->setPosition(place);
    sparks->setScale(3.0f);
    m_frameSp->addChild(sparks, -1);
    sparks->runAction(Sequence::create({DelayTime::create(0.5f), RemoveSelf::create()}));
  }
}

void GameScene::setSpButtonUseful(bool on) {
  if (m_spMenu) m_spMenu->setEnabled(on);
  if (m_buttonSpecial) m_buttonSpecial->setEnabled(on);
  if (m_typeSpLight) m_typeSpLight->setVisible(on);
  if (m_typeSpDark) m_typeSpDark->setVisible(!on);
}

// Opens the SP menu if it is closed and SP is usable; both flags must be 1. The menu is built on
// the first use and found again by its tag afterwards.
void GameScene::spButtonCallback(stage::Ref*) {
  playButtonSound();
  if (m_spMenuClosed != 1 || m_spUsable != 1) return;
  auto* menu = dynamic_cast<SpMenuLayer*>(getChildByTag(kSpMenuTag));
  if (menu == nullptr) {
    menu = CreateSPMenuNode::createSpNemuNode();
    if (menu == nullptr) return;
    menu->setAnchorPoint(stage::Point(0, 0));
    menu->setPosition(550, (m_frameSp ? m_frameSp->getPositionY() : 0) + 250);
    addChild(menu, 0, kSpMenuTag);
    // The menu is added at order 0, and the SP frame is raised to 100 so that it is drawn above
    // the menu.
    if (m_frameSp) reorderChild(m_frameSp.get(), 100);
  }
  menu->moveLayer(-1, m_spValue);
  // Clearing both flags makes further presses do nothing until setSPState reports the menu closed
  // and setSpUseful allows SP again.
  m_spMenuClosed = 0;
  m_spUsable = 0;
}

// Locks SP and puts an existing menu back to the position it had when it was created. The menu
// then counts as closed, but m_spUsable stays 0 until setSpUseful changes it, so the button cannot
// reopen it.
void GameScene::spLockedByPlay() {
  setSpButtonUseful(false);
  m_spUsable = 0;
  m_spMenuClosed = 1;
  removeChildByTag(kSpIconTag);
  if (stage::Node* menu = getChildByTag(kSpMenuTag))
    menu->setPosition(550, (m_frameSp ? m_frameSp->getPositionY() : 0) + 250);
}

// The argument is not used: any call means that the menu has closed.
void GameScene::setSPState(bool) {
  m_spMenuClosed = 1;
}

void GameScene::setSpUseful(bool usable) {
  m_spUsable = usable ? 1 : 0;
}

// Pays for an SP skill. setSpValue expects a change, so the cost is negated by subtracting it from
// 0: a cost of 30 becomes -30. The skill id is not used.
void GameScene::setSpIdAndPower(int, int consume) {
  if (m_typeSpDark) m_typeSpDark->setVisible(false);
  if (m_typeSpLight) m_typeSpLight->setVisible(false);
  setSpValue(subClamped(0, BattleRules::spCost(consume, m_halfSpMinutes)));
}

stage::Point GameScene::getSpPosition() const {
  if (!m_frameSp) return stage::Point();
  return stage::Point(m_frameSp->getPositionX(), m_frameSp->getPositionY() + 20);
}

void GameScene::useSpSkillCallBack(const GH::sendUseSpSkill_res& result) {
  const int skill = result.skillid();
  // Shared by success and failure. The hit effect plays on the listed enemies in both cases, while
  // the mark, the child with tag 5, is shown on success alone. Indexes without a view are skipped.
  auto hitEnemies = [&](bool showMark) {
    for (int index : readUpTo(result.bossindex(), BattleRules::kMaxListedCards, "SP skill enemies")) {
      BossAI* view = m_bosses.get(index);
      if (view == nullptr) continue;
      playEffectAt(8, view->getNode()->getPosition());
      if (showMark)
        if (stage::Node* mark = view->getNode()->getChildByTag(5)) mark->setVisible(true);
    }
  };
  if (result.ret() < 0) {
    if (skill >= 3 && skill <= 5) hitEnemies(false);
    return;
  }
  if (m_spSuccess) {
    m_spSuccess->setVisible(true);
    // Above the SP bar and everything else beside it in the SP frame.
    m_spSuccess->setZOrder(200);
    // The delayed callback holds its own reference to the sprite, so it does not depend on the
    // scene's member still being set.
    stage::RefPtr<stage::Sprite> success = m_spSuccess;
    after(0.3f, [success] { success->setVisible(false); });
  }
  // The skill id picks the result: 3 to 5 hit enemies, 6 to 9 exchange hand cards, and 10 doubles
  // the price of later bets through the multiplier. An exchange comes too late once m_hasPlayed is
  // set and is then left out.
  if (skill >= 3 && skill <= 5) {
    hitEnemies(true);
  } else if (skill == 10) {
    m_betMultiplier = 2;
  } else if (skill >= 6 && skill <= 9) {
    if (m_hasPlayed == 0) replaceHandCard(result);
  }
}

// Exchanges hand cards for those the server sent. A new card starts beyond the right edge and
// slides into the place of the old one, which slides out to the left.
void GameScene::replaceHandCard(const GH::sendUseSpSkill_res& result) {
  using namespace stage;
  for (const auto& entry : readUpTo(result.cards(), BattleRules::kMaxListedCards, "SP skill cards")) {
    GameCard* card = makeBattleCard(entry.select_cardid(), entry.select_cardindex(), entry.select_cardlv(),
                                    entry.select_skilllv(), entry.select_cardnumber());
    if (card == nullptr) continue;
    Sprite* node = card->getCardNode();
    node->setPosition(1000, 180);
    node->setScale(0.6f);
    card->m_entityValues[4] = localUid();
    card->m_entityValues[1] = 1;
    addChild(node);
    for (size_t i = 0; i < m_handCards.size(); ++i) {
      GameCard* old = m_handCards.at(i);
      // The old card is found by its bag index, not by its place in the hand. Cards without a bag
      // cell cannot match.
      if (old->getCardBagCell() == nullptr || old->getCardBagCell()->bagIndex != entry.repleacecardindex())
        continue;
      // Erasing drops the list's reference to the old card, which is still needed for the pushBack
      // below.
      RefPtr<GameCard> keep(old);
      card->m_entityValues[0] = old->m_entityValues[0];
      node->runAction(MoveTo::create(0.2f, Point(BattleRules::handX(i), 180)));
      old->getCardNode()->runAction(MoveTo::create(0.2f, Point(-100, 180)));
      // The new card has to take the same place in the list, since the place decides its position
      // through handX. The old one moves to the end and stays in the list, so newCardsPlayingStart
      // detaches it with the rest. The break is needed because the list has changed under the
      // loop.
      m_handCards.erase(i);
      m_handCards.insert(i, card);
      m_handCards.pushBack(old);
      break;
    }
  }
}

// ---------------------------------------------------------------- shouts

void GameScene::noticeBarrage(const GH::sendBarrage_res& shout) {
  FightingComrade* player = m_comrades.get(shout.targetfriendid());
  if (player == nullptr) return;
  m_shoutQueue.pushBack(BarrageElement::create(player->index, shout.content()));
}

// Shows one shout per call, oldest first. The reference is taken before the erase so that the line
// is still valid when it is shown.
void GameScene::showNextShout() {
  if (m_shoutQueue.empty()) return;
  stage::RefPtr<BarrageElement> line = m_shoutQueue.front();
  m_shoutQueue.erase(0);
  EffectHelper::playBarrageAction(line->seat, line->text, kWhite);
}

// Opens the shout panel by sliding its frame up 300; talkCloseCallBack slides it back by the same
// amount, so the two distances must match. Disabling the open button meanwhile keeps a second
// press from moving the frame twice.
void GameScene::talkButtonCallBack(stage::Ref*) {
  using namespace stage;
  playButtonSound();
  if (m_buttonShout) m_buttonShout->setEnabled(false);
  if (m_buttonClose) m_buttonClose->setEnabled(true);
  if (m_frameShout) {
    m_frameShout->setVisible(true);
    m_frameShout->runAction(MoveBy::create(0.2f, Point(0, 300)));
  }
  // The first page is the current one on opening, and the button of the current page is the
  // disabled one.
  if (m_buttonTeam[0]) m_buttonTeam[0]->setEnabled(false);
  m_currentPageButton = m_buttonTeam[0];
  m_phrases.clear();
  if (m_gameManager->m_textTable)
    m_phrases.assign(m_gameManager->m_textTable->phrase.begin(), m_gameManager->m_textTable->phrase.end());
  // A panel from an earlier opening is used again and just gets its touch handling back. The code
  // below therefore builds it a single time.
  if (Barrage* panel = getShoutPanel()) {
    panel->removeTouch(true);
    return;
  }
  if (!m_frameShout) return;
  // The white layer is the stencil: the panel is visible only inside this area of 640 by 260.
  ClippingNode* clip = ClippingNode::create(LayerColor::create(Color4B(255, 255, 255, 255), 640, 260));
  clip->setContentSize(Size(640, 260));
  clip->setAnchorPoint(Point(0, 0));
  clip->setPosition(0, 80);
  Barrage* panel = Barrage::create();
  panel->setAnchorPoint(Point(0, 0));
  panel->setPosition(0, 0);
  panel->setUserData(this);
  panel->initLabel(m_phrases);
  clip->addChild(panel, 0, kShoutPanelTag);
  m_frameShout->addChild(clip, 101, kShoutClipTag);
}

void GameScene::talkCloseCallBack(stage::Ref*) {
  using namespace stage;
  playButtonSound();
  if (m_frameShout) m_frameShout->runAction(MoveBy::create(0.2f, Point(0, -300)));
  if (Barrage* panel = getShoutPanel()) {
    // Goes back to page 1, which matches talkButtonCallBack, where the first button becomes the
    // current one again.
    panel->setDisplayArea(1);
    panel->removeTouch(false);
    panel->resetEditbox();
  }
  // The current page's button is disabled while the panel is open. It has to be enabled before the
  // next opening makes the first button current, or it would stay disabled.
  if (m_currentPageButton) m_currentPageButton->setEnabled(true);
  if (m_buttonShout) m_buttonShout->setEnabled(true);
  if (m_buttonClose) m_buttonClose->setEnabled(false);
}

// The button's tag is the page number; both the page display and the panel are switched with it.
void GameScene::talkCharacterCallBack(stage::Ref* sender) {
  playButtonSound();
  auto* button = dynamic_cast<stage::Node*>(sender);
  if (button == nullptr) return;
  setTalkPage(button->getTag());
  if (Barrage* panel = getShoutPanel()) panel->setDisplayArea(button->getTag());
}

// The marker moves 12 per page: page 1 is at 290, page 2 at 302. If pageButton gives a negative
// index, marker and number still change, but the current button stays the same.
void GameScene::setTalkPage(int page) {
  if (m_yellowPoint) m_yellowPoint->setPositionX(static_cast<float>(12 * page + 278));
  if (m_pageNumber) m_pageNumber->setString(text(page));
  const int index = BattleRules::pageButton(page);
  if (index < 0) return;
  if (m_currentPageButton) m_currentPageButton->setEnabled(true);
  m_currentPageButton = m_buttonTeam[index];
  if (m_currentPageButton) m_currentPageButton->setEnabled(false);
}

// ---------------------------------------------------------------- revives

void GameScene::playerRecoverResMessage(const GH::playerRecover_res& reply) {
  FightingComrade* player = m_comrades.get(reply.uid());
  if (player == nullptr) return;
  const bool local = reply.uid() == localUid();
  // The death sign of a teammate goes away whatever the answer was, since the seat itself shows
  // the outcome below.
  if (reply.uid() > 0 && !local) managerDeadRemind(player->index, 0);
  Comrades* seat = seatView(player->index);
  // A negative result means no revive: the local player leaves the fight, while a teammate's seat
  // stays and shows DEAD with level 0 and no HP.
  if (reply.ret() < 0) {
    if (local) {
      exitFight();
    } else if (seat != nullptr) {
      seat->setHp(0);
      if (seat->getNameLabel() != nullptr) seat->getNameLabel()->setString("DEAD");
      if (seat->getLevelLabel() != nullptr) seat->getLevelLabel()->setString("0");
    }
    return;
  }
  if (seat != nullptr) seat->setHp(100);
  stage::log("I fuhuo success!!!!!!!!!!!!!!!!!!!!!!,%d, weizhi  = %d", reply.uid(), player->index);
  if (local) removeChildByTag(kDeathPopupTag);
}

// ---------------------------------------------------------------- player debuffs

void GameScene::addDebuff() {
  if (m_playerEffects.empty()) return;
  // One element gathers the icons of all waiting effects, and adopt takes over the reference that
  // new created.
  auto element = stage::RefPtr<DebuffElement>::adopt(new DebuffElement());
  for (debuffInfoElement* effect : m_playerEffects) {
    element->effect_player_id = effect->effect_player_id;
    element->effect_id = effect->effect_id;
    element->rounds = effect->effect_round;
    Comrades* seat = seatView(seatOf(effect->effect_player_id));
    // The checks come before the sprite is created: an effect needs a seat with a frame to hang
    // on, and the ids 1 to 5 have pictures. Id 3, for example, loads BossSkill003.png. Other
    // effects are logged and get no icon.
    if (seat == nullptr || seat->getFrame() == nullptr) {
      stage::log("player effect %d on %d: the player has no seat; no icon", effect->effect_id,
                 effect->effect_player_id);
    } else if (effect->effect_id < 1 || effect->effect_id > 5) {
      stage::log("player effect %d has no icon", effect->effect_id);
    } else {
      stage::Sprite* icon = stage::Sprite::create("BossSkill00" + text(effect->effect_id) + ".png");
      icon->setPosition(100, 100);
      seat->getFrame()->addChild(icon);
      element->icons.pushBack(icon);
    }
    // Effect 1 on the local player also plays animation 92 in the scene. The test for an existing
    // effect keeps it to one per element, even if the list names it twice.
    if (effect->effect_id == 1 && effect->effect_player_id == localUid() && !element->effect) {
      element->effect = stage::RefPtr<PlayingGameEffect>::adopt(new PlayingGameEffect(92));
      if (stage::Node* root = element->effect->getRoot()) {
        root->removeFromParent();
        root->setPosition(320, 200);
        addChild(root, 99);
        element->effect->playAnimationEffectWithoutCallBack();
      }
    }
  }
  m_debuffs.pushBack(element.get());
}

void GameScene::debuffCountDown() {
  stage::log(" debuffManager->count  %d", static_cast<int>(m_debuffs.size()));
  // Runs from the end, so erasing an element does not shift those still to be visited. The
  // decrement inside the condition lets the unsigned index stop at 0 and copes with an empty list.
  for (size_t i = m_debuffs.size(); i-- > 0;) {
    DebuffElement* debuff = m_debuffs.at(i);
    stage::log(" debuff->round  %d", debuff->rounds);
    // A debuff is removed in the call after its count has reached 0. With 2 rounds, the first two
    // playbacks lower it to 1 and 0, and the third removes it.
    if (debuff->rounds > 0) {
      --debuff->rounds;
    } else {
      m_debuffs.erase(i);
    }
  }
}
