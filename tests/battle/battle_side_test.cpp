// Around the card play: bets and payouts, the SP bar, SP results and the SP menu, shouts and the shout
// panel, the death popup and revive replies, and the debuffs on the player's hand.

#include <gtest/gtest.h>

#include "battle/Barrage.h"
#include "battle/Revive.h"
#include "battle/SpMenuLayer.h"
#include "battle_fixture.h"
#include "engine/Probe.h"

namespace battletest {
namespace {

// Fixture for what happens beside the card play. Its tests enter a battle, press buttons or hand
// server replies straight to the scene's callbacks, then read labels, nodes and the requests
// recorded by the transport. The game data behind gm outlives a scene, so tests that loop over
// several battles reset the director and put back the gold, or clear the transport, before the
// next one.
class SideTest : public BattleTest {
 protected:
  stage::MenuItem* item(GameScene* s, const char* name) const {
    return static_cast<stage::MenuItem*>(s->boundNode(name));
  }
  std::string text(GameScene* s, const char* name) const {
    return stage::inspect::textOf(s->boundNode(name));
  }
  // A report whose enemy entry puts the player's effects on.
  GH::FightMessage_res withEffects(std::initializer_list<int> effects) {
    GH::FightMessage_res r = report(-1, -1);
    attack(r.mutable_bossmessage(), 0, 0, {kLocal}, {1}, {90});
    for (int id : effects) {
      auto* e = r.add_player_effect();
      e->set_effect_player_id(kLocal);
      e->set_effect_id(id);
      // The effects arrive with the report, but the tests look for them at the deal that follows
      // it.
      e->set_effect_round(2);
    }
    return r;
  }
  // Runs one round so that the effects are in force at the next deal: play a card, receive the
  // report, wait for the round's end request, then deal again. The order matters, as the new hand
  // is changed when it is dealt. The first drag leaves one GH.sendCard_req in the transport, which
  // callers must count.
  GameScene* debuffedDeal(std::initializer_list<int> effects, const std::vector<Card>& hand) {
    GameScene* s = enterAndDeal();
    dragHandCard(s, 0, 420);
    s->receiveFightMessage(withEffects(effects));
    EXPECT_TRUE(advanceUntilSent("GH.showEnd_req", 1, 5));
    s->somePreparedPlayingGameCard(deal(kLocal, hand, {}, hostRoom()));
    // Lets the dealt cards reach their places before a test touches them or reads their positions.
    advance(0.4);
    return s;
  }
};

// A bet costs 10 gold, so ten of them take 1000 down to 900 and bring the label of the local seat
// to 100.
TEST_F(SideTest, TenBetsAWaveTheEleventhDoesNothing) {
  GameScene* s = enterAndDeal();
  for (int i = 0; i < 10; ++i) item(s, "buttonBet")->activate();
  EXPECT_EQ(10u, sentCount("GH.sendBet_req"));
  EXPECT_FALSE(item(s, "buttonBet")->isEnabled());
  // Called directly, because the disabled button would stop the press before the callback's own
  // limit was reached.
  s->betButtonCallBack(nullptr);
  EXPECT_EQ(10u, sentCount("GH.sendBet_req"));
  EXPECT_EQ(10, s->betCount());
  EXPECT_EQ(1000 - 100, gm->m_playerInfo.goldNum);
  EXPECT_EQ("100", text(s, "playerBet3"));
  // Another player's bet raises its seat by one unit whatever the notice says.
  GH::sendBet_res bet;
  bet.set_targetfriendid(2002);
  bet.set_betgold(999);
  s->noticeBet(bet);
  EXPECT_EQ("10", text(s, "playerBet1"));
  bet.set_targetfriendid(4444);
  s->noticeBet(bet);
  // Two notices leave one entry in the queue: an id that is not in the room adds nothing.
  EXPECT_EQ(1u, s->getShoutQueue().size());
}

TEST_F(SideTest, APayoutRaisesTheGoldByExactlyThePayout) {
  for (int payout : {45, 7}) {
    GameScene* s = enterAndDeal();
    s->betButtonCallBack(nullptr);
    // Read after the bet, so the stake is already gone: 1000 - 10 = 990, and a payout of 45 must
    // end at 1035.
    const int before = gm->m_playerInfo.goldNum;
    GH::FightMessage_res r = report(-1, -1);
    r.set_betgold(payout);
    r.set_betmultiple(1);
    s->receiveFightMessage(r);
    EXPECT_TRUE(s->boundNode("frameWin")->isVisible());
    EXPECT_EQ("x 1", text(s, "winNumber"));
    // The money label shows the final sum as soon as the report arrives, ahead of the roll.
    EXPECT_EQ(std::to_string(before + payout), text(s, "playerMoney"));
    advance(0.25);
    EXPECT_EQ("x " + std::to_string(payout), text(s, "playerBet3"));  // rolled up in ten steps
    advance(1.0);
    EXPECT_FALSE(s->boundNode("frameWin")->isVisible());
    EXPECT_EQ(before + payout, gm->m_playerInfo.goldNum) << payout;
    EXPECT_EQ("0", text(s, "playerBet3"));
    EXPECT_EQ(std::to_string(before + payout), text(s, "playerMoney"));
    director()->reset();
    // The gold belongs to gm and survives the reset, so it is put back for the next payout.
    gm->m_playerInfo.goldNum = 1000;
  }
  // Without a bet this round the others' labels go back to 0 and no banner shows.
  GameScene* s = enterAndDeal();
  GH::sendBet_res bet;
  bet.set_targetfriendid(2002);
  // Raises the label of seat 0 first; otherwise the 0 expected below would prove nothing.
  s->noticeBet(bet);
  s->receiveFightMessage(report(-1, -1));
  EXPECT_FALSE(s->boundNode("frameWin")->isVisible());
  EXPECT_EQ("0", text(s, "playerBet1"));
}

TEST_F(SideTest, SpStaysWithinItsBoundsAndSkillsCostHalfWithHalfSp) {
  gm->m_halfSpMinutes = 3;
  GameScene* s = enter();
  EXPECT_EQ(20, s->spValue());
  // setSpValue takes a change, not a new value: 20 + 200 is cut to 100.
  s->setSpValue(200);
  EXPECT_EQ(100, s->spValue());
  EXPECT_EQ("100", text(s, "spNumber"));
  s->setSpIdAndPower(3, 30);
  // The cost of 30 is halved to 15 while minutes remain, leaving 100 - 15.
  EXPECT_EQ(85, s->spValue());
  s->setSpValue(-300);
  EXPECT_EQ(0, s->spValue());
}

TEST_F(SideTest, SpResultsByTheirSkill) {
  GameScene* s = enterAndDeal();
  // The SP is paid when the skill is chosen, not when the reply comes: 20 - 10 leaves 10.
  s->setSpIdAndPower(4, 10);  // lowered before the result
  GH::sendUseSpSkill_res refused;
  refused.set_ret(-1);
  refused.set_skillid(4);
  refused.add_bossindex(1);
  const size_t children = s->getChildrenCount();
  s->useSpSkillCallBack(refused);
  EXPECT_EQ(children + 1, s->getChildrenCount());  // animation 8 on the listed enemy all the same
  EXPECT_FALSE(s->getBosses().get(1)->getNode()->getChildByTag(5)->isVisible());
  EXPECT_EQ(10, s->spValue());  // and the SP stays lowered

  GH::sendUseSpSkill_res hand;
  hand.set_ret(0);
  hand.set_skillid(6);
  auto* card = hand.add_cards();
  card->set_select_cardid(26);
  card->set_select_cardindex(99);
  card->set_select_cardnumber(13);
  card->set_select_cardlv(1);
  card->set_select_skilllv(1);
  // Names the card to give up by its bag index, 12. The new card, bag index 99, takes over its
  // hand position 1.
  card->set_repleacecardindex(12);
  s->useSpSkillCallBack(hand);
  ASSERT_EQ(5u, s->getHandCards().size());
  EXPECT_EQ(99, s->getHandCards().at(1)->getCardBagCell()->bagIndex);
  EXPECT_EQ(12, s->getHandCards().at(4)->getCardBagCell()->bagIndex);  // the old card goes to the end
  advance(0.3);
  EXPECT_FLOAT_EQ(245, s->getHandCards().at(1)->getCardNode()->getPositionX());
  // The replaced card stays in the list while it slides out past the left edge, so the hand holds
  // five for now.
  EXPECT_FLOAT_EQ(-100, s->getHandCards().at(4)->getCardNode()->getPositionX());

  dragHandCard(s, 0, 420);
  // Asks for a different card, bag index 13, so an unchanged hand can't be explained by a
  // replacement already made.
  card->set_repleacecardindex(13);
  s->useSpSkillCallBack(hand);  // after playing: the hand stays
  EXPECT_EQ(4u, s->getHandCards().size());

  GH::sendUseSpSkill_res stakes;
  stakes.set_ret(0);
  stakes.set_skillid(10);
  s->useSpSkillCallBack(stakes);
  EXPECT_EQ(2, s->betMultiplier());
  const int gold = gm->m_playerInfo.goldNum;
  s->betButtonCallBack(nullptr);
  // The multiplier of 2 doubles the unit of 10, so one bet now costs 20.
  EXPECT_EQ(gold - 20, gm->m_playerInfo.goldNum);
}

TEST_F(SideTest, TheSpMenuListsTheFilledSlotsUpToFour) {
  for (int id : {-1, 3, -1, 7}) {
    // A default skill object stands for an empty slot. The menu leaves such slots out, so skills 3
    // and 7 from slots 1 and 3 become entries 0 and 1.
    auto slot = stage::RefPtr<SpSkill>::adopt(new SpSkill());
    if (id != -1) slot = gm->m_spSkillTable.get(id);
    gm->m_ownSpSlots.pushBack(slot.get());
  }
  GameScene* s = enterAndDeal();
  s->setSpValue(20);  // 40: Meteor (50) too dear, Tide Draw (25) not
  item(s, "buttonSpecial")->activate();
  auto* menu = dynamic_cast<SpMenuLayer*>(s->getChildByTag(GameScene::kSpMenuTag));
  ASSERT_NE(nullptr, menu);
  director()->step(0);
  ASSERT_EQ(2u, menu->getSkills().size());
  EXPECT_FLOAT_EQ(10, menu->getIcons().at(0)->getPositionY());
  EXPECT_FLOAT_EQ(82, menu->getIcons().at(1)->getPositionY());
  // Taken before any time has passed, as the menu then slides down by 394 from this height.
  const float y = menu->getPositionY();
  advance(0.35);
  EXPECT_FLOAT_EQ(y - 394, menu->getPositionY());
  EXPECT_FALSE(menu->skillButton(0)->isEnabled());
  EXPECT_TRUE(menu->skillButton(1)->isEnabled());
  EXPECT_FALSE(s->spMenuClosed());
  menu->skillButton(1)->activate();
  EXPECT_EQ(1u, sentCount("GH.sendUseSpSkill_req"));
  EXPECT_EQ(7, transport.last<GH::sendUseSpSkill_req>().skillid());
  // Choosing Tide Draw lowers the SP at once, without a reply: 40 - 25 = 15.
  EXPECT_EQ(15, s->spValue());
  EXPECT_NE(nullptr, s->getChildByTag(GameScene::kSpIconTag));
  // Button 3 can be reached although only two skills are listed, so the handler has to check the
  // index against the list.
  menu->skillButton(3)->activate();  // beyond the list: nothing
  EXPECT_EQ(1u, sentCount("GH.sendUseSpSkill_req"));

  director()->reset();
  gm->m_ownSpSlots.clear();
  // Five filled slots: the fifth is left out of the menu.
  for (int id : {1, 2, 3, 4, 5}) gm->m_ownSpSlots.pushBack(gm->m_spSkillTable.get(id));
  GameScene* five = enterAndDeal();
  item(five, "buttonSpecial")->activate();
  director()->step(0);
  EXPECT_EQ(4u, dynamic_cast<SpMenuLayer*>(five->getChildByTag(GameScene::kSpMenuTag))->getSkills().size());
}

TEST_F(SideTest, ShoutsShowOneAFifthOfASecondAndThePanelPages) {
  GameScene* s = enterAndDeal();
  GH::sendBarrage_res shout;
  shout.set_content("Hi");
  for (int uid : {2002, 3003, 4444, -1}) {
    shout.set_targetfriendid(uid);
    s->noticeBarrage(shout);
  }
  EXPECT_EQ(3u, s->getShoutQueue().size());  // 4444 is not in the room
  std::vector<int> shownAt;
  // Steps single frames to note when an entry leaves the queue. The limit of 60 frames ends the
  // loop even if the queue never empties.
  for (int frame = 1; frame <= 60 && !s->getShoutQueue().empty(); ++frame) {
    const size_t before = s->getShoutQueue().size();
    director()->step(1.0 / 60);
    if (s->getShoutQueue().size() < before) shownAt.push_back(frame);
  }
  ASSERT_EQ(3u, shownAt.size());
  // 0.2 seconds at 60 frames a second is 12 frames; the tolerance of 1 covers rounding in the
  // summed frame times.
  EXPECT_NEAR(12, shownAt[1] - shownAt[0], 1);  // one every 0.2 seconds
  EXPECT_NEAR(12, shownAt[2] - shownAt[1], 1);

  item(s, "buttonShout")->activate();
  Barrage* panel = s->getShoutPanel();
  ASSERT_NE(nullptr, panel);
  // The button of the page on show is disabled, and the panel opens on page 1.
  EXPECT_FALSE(item(s, "buttonTeam1")->isEnabled());
  EXPECT_TRUE(item(s, "buttonClose")->isEnabled());
  // Pages 4 and 5 share the fourth button, so only the yellow point tells them apart: 326 for page
  // 4, 338 for page 5.
  for (int page : {4, 5}) {
    s->setTalkPage(page);
    EXPECT_FALSE(item(s, "buttonTeam4")->isEnabled()) << page;
    EXPECT_TRUE(item(s, "buttonTeam1")->isEnabled()) << page;
    EXPECT_FLOAT_EQ(12.0f * page + 278, s->boundNode("yellowPoint")->getPositionX());
  }
  item(s, "buttonClose")->activate();
  // Closing goes back to page 1 from page 5, so the next opening starts at the beginning.
  EXPECT_EQ(1, panel->getPage());
  EXPECT_FALSE(panel->isTouchEnabled());
  item(s, "buttonShout")->activate();  // later openings let the panel take touches again
  EXPECT_TRUE(panel->isTouchEnabled());
  EXPECT_EQ(-1, panel->getTouchPriority());
  EXPECT_FALSE(panel->isSwallowsTouches());
}

TEST_F(SideTest, ThePanelTurnsPagesBySwipesAndShoutsATappedPhrase) {
  GameScene* s = enterAndDeal();
  item(s, "buttonShout")->activate();
  Barrage* panel = s->getShoutPanel();
  ASSERT_NE(nullptr, panel);
  advance(0.3);
  stage::TouchDispatcher* touch = director()->getTouchDispatcher();
  // Lets the swipes below be written in the panel's own coordinates, wherever it stands on the
  // screen.
  const stage::Point origin = panel->convertToWorldSpace(stage::Point(0, 0));
  auto swipe = [&](float fromX, float toX, float y) {
    touch->touchBegan(origin + stage::Point(fromX, y));
    // The move in between matters: a touch that never moved counts as a tap, however far away it
    // ends.
    touch->touchMoved(origin + stage::Point((fromX + toX) / 2, y));
    touch->touchEnded(origin + stage::Point(toX, y));
  };
  swipe(300, 410, 100);  // to the right on page 1: nothing
  EXPECT_EQ(1, panel->getPage());
  // The distance of 110 is past the 100 or so points a page turn needs, and y = 100 lies inside
  // the band.
  swipe(400, 290, 100);  // to the left: the next page
  EXPECT_EQ(2, panel->getPage());
  EXPECT_EQ("2", text(s, "pageNumber"));
  swipe(400, 290, 250);  // above the band: nothing
  EXPECT_EQ(2, panel->getPage());
  advance(0.3);
  // Phrase 7 (page 2, column 2, row 1): its button at (740, 92) in the panel.
  EXPECT_FLOAT_EQ(612, panel->getLabels().at(7)->getPositionX());
  EXPECT_FLOAT_EQ(85, panel->getLabels().at(7)->getPositionY());
  // Converted afresh instead of using origin, which was taken while page 1 was showing.
  touch->tap(panel->convertToWorldSpace(stage::Point(740, 92)));
  ASSERT_EQ(1u, sentCount("GH.sendBarrage_req"));
  EXPECT_EQ(gm->m_textTable->phrase[7], transport.last<GH::sendBarrage_req>().content());
  panel->getEditBox()->setText("");
  panel->sendInfo(nullptr);  // sent unchanged, also empty
  EXPECT_EQ(2u, sentCount("GH.sendBarrage_req"));
}

// A revive costs 50 stones, yet the yes button needs more than 50: with exactly 50 the popup shows
// 0 left and the button is off. The third death turns it off too, even with 500 stones.
TEST_F(SideTest, TheDeathPopupAsksOnceAndTheRepliesRevive) {
  struct Case {
    int stones, deaths;
    bool yesEnabled;
    const char* left;
  } cases[] = {{50, 1, false, "0"}, {51, 1, true, "1"}, {51, 2, true, "1"}, {500, 3, false, "450"}};
  for (const Case& c : cases) {
    gm->m_playerInfo.moneyNum = c.stones;
    GameScene* s = enterAndDeal();
    // Set after the battle is entered, since leaving a battle puts this count back to 0. The popup
    // adds one, which gives c.deaths.
    gm->m_revivesUsed = c.deaths - 1;
    GH::FightMessage_res r = report(-1, -1);
    attack(r.mutable_bossmessage(), 0, 0, {kLocal}, {999}, {0});
    attack(r.mutable_bossmessage(), 1, 0, {kLocal}, {999}, {0});  // a second death in one report: one popup
    s->receiveFightMessage(r);
    advance(3.5);
    auto* popup = dynamic_cast<Revive*>(s->getChildByTag(GameScene::kDeathPopupTag));
    ASSERT_NE(nullptr, popup) << c.stones;
    EXPECT_EQ(c.deaths, gm->m_revivesUsed) << c.stones;
    EXPECT_EQ(c.yesEnabled, popup->getYesButton()->isEnabled()) << c.stones << " " << c.deaths;
    EXPECT_EQ(c.left, stage::inspect::textOf(popup->getStoneNumberLeft())) << c.stones;
    popup->getNoButton()->activate();
    popup->getNoButton()->activate();
    // The button is off after the first answer, so this call goes past it to check that the
    // callback itself sends nothing more.
    popup->cancelButtonCallBack(nullptr);
    EXPECT_EQ(1u, sentCount("GH.playerRecover_req")) << c.stones;
    // A ret of -1 tells the server that the player declined.
    EXPECT_EQ(-1, transport.last<GH::playerRecover_req>().ret());
    EXPECT_FALSE(popup->getYesButton()->isEnabled());
    director()->reset();
    transport.clear();
  }

  GameScene* s = enterAndDeal();
  // Marks seat 0, where 2002 sits, as dead. The reply with ret 0 must then remove that sign, whose
  // tag is the base plus the seat, and fill the health bar.
  s->managerDeadRemind(0, 1);
  GH::playerRecover_res reply;
  reply.set_uid(2002);
  reply.set_ret(0);
  s->playerRecoverResMessage(reply);
  EXPECT_EQ(nullptr, s->getChildByTag(GameScene::kDeathSignTagBase));
  EXPECT_EQ(100, static_cast<int>(stage::inspect::percentageOf(s->seatView(0)->getHpBar())));
  reply.set_uid(3003);
  // A ret of -1 means no revival: the player stays in the seat with the name DEAD and level 0.
  reply.set_ret(-1);
  s->playerRecoverResMessage(reply);
  EXPECT_EQ("DEAD", text(s, "playerName2"));
  EXPECT_EQ("0", text(s, "playerLevel2"));
  EXPECT_EQ(nullptr, s->getChildByTag(GameScene::kDeathSignTagBase + 1));  // flag 0 adds none
  // The ret of -1 set above still applies here, this time for the local player.
  reply.set_uid(kLocal);
  s->playerRecoverResMessage(reply);  // the player gives up: the battle is left
  EXPECT_EQ(1u, sentCount("GH.sendExitFight_req"));
}

TEST_F(SideTest, DebuffsChangeTheHandAtTheDeal) {
  const std::vector<Card> three = {kHand[0], kHand[1], kHand[2]};
  {
    GameScene* s = debuffedDeal({5}, kHand);
    EXPECT_FLOAT_EQ(0.6f, s->getHandCards().at(0)->getCardNode()->getScaleX());
    // A negative scale on both axes turns the second card upside down; the first card keeps the
    // normal 0.6.
    EXPECT_FLOAT_EQ(-0.6f, s->getHandCards().at(1)->getCardNode()->getScaleX());
    EXPECT_FLOAT_EQ(-0.6f, s->getHandCards().at(1)->getCardNode()->getScaleY());
    director()->reset();
  }
  // Run with four and with three cards, since effect 4 leaves the first two visible and hides the
  // rest, whatever the size of the hand.
  for (const std::vector<Card>* hand : {&kHand, &three}) {
    // Drops the requests of the battle before, so that waiting for one GH.showEnd_req isn't
    // satisfied by an old one.
    transport.clear();
    GameScene* s = debuffedDeal({4}, *hand);
    for (size_t i = 0; i < hand->size(); ++i)
      EXPECT_EQ(i < 2, s->getHandCards().at(i)->getCardNode()->isVisible()) << i << " of " << hand->size();
    dragHandCard(s, 2, 420);  // hidden and unusable
    EXPECT_EQ(0, s->hasPlayed());
    director()->reset();
  }
  {
    transport.clear();
    GameScene* s = debuffedDeal({3}, kHand);
    GameCard* card = s->getHandCards().at(1);
    EXPECT_EQ(GameCard::kStoneCovered, card->getStoneState());
    // Five taps free the covered card, and only then is it dragged out and played.
    for (int tap = 0; tap < 5; ++tap)
      director()->getTouchDispatcher()->tap(card->getCardNode()->getPosition());
    EXPECT_EQ(GameCard::kStoneFree, card->getStoneState());
    dragHandCard(s, 1, 420);
    EXPECT_EQ(1, s->hasPlayed());
    director()->reset();
  }
  for (const std::vector<Card>* hand : {&kHand, &three}) {
    transport.clear();
    GameScene* s = debuffedDeal({2}, *hand);
    // Effect 2 sends another card than the one dragged, by the remapping of hand positions.
    // Position 1 points to 3: with four cards that one is sent, but a hand of three has no
    // position 3, so the dragged card goes itself.
    const int expected = hand->size() == 4 ? (*hand)[3].bagIndex : (*hand)[1].bagIndex;  // 1 -> 3, or itself
    const float x = s->getHandCards().at(1)->getCardNode()->getPositionX();
    director()->getTouchDispatcher()->press(s->getHandCards().at(1)->getCardNode()->getPosition());
    // The card is first moved a little sideways and then up to the table height of 420, where the
    // release plays it.
    director()->getTouchDispatcher()->touchMoved(stage::Point(x + 50, 260));
    director()->getTouchDispatcher()->touchMoved(stage::Point(x + 80, 420));
    director()->getTouchDispatcher()->release();
    ASSERT_EQ(2u, sentCount("GH.sendCard_req")) << hand->size();  // the first round's card, then this one
    EXPECT_EQ(expected, transport.last<GH::sendCard_req>().cardindex()) << hand->size();
    director()->reset();
  }
}

}  // namespace
}  // namespace battletest
