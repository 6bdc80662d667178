// The hand and the table row: where played cards go, a drag that stops short or plays (and sends
// once), the countdown, the row's order, and the played-card notice for the player.

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "engine/Probe.h"

namespace battletest {
namespace {

// Drives a dealt battle scene from two sides, the server's played-card notices handed straight to
// sendCard_res and touches dragged through the dispatcher, then reads the hand list, the table row
// and the requests sent. The two sides meet on the local player's card: whichever comes first
// moves it from hand to table and closes the pick. Scene time moves only when a test steps it, so
// the row's layout is read after an advance.
class HandTest : public BattleTest {};

TEST_F(HandTest, TheRowLinesUpTwoToFiveCardsByNumber) {
  GameScene* s = enterAndDeal();
  const std::vector<std::tuple<int, int>> plays = {{2002, 9}, {3003, 4}, {-1, 11}, {-2, 6}};
  // The row is centred on x 320 with 125 between cards, so each further card moves the start left
  // by about 62.5: three start at 320 - 125 = 195, five at 320 - 250 = 70.
  const float start[] = {320, 257, 195, 133, 70};
  int n = 0;
  for (const auto& [uid, number] : plays) {
    s->sendCard_res(played(uid, 203, number));
    ++n;
    advance(0.75);
    std::vector<int> shown;
    for (int i = 0; i < n; ++i) {
      GameCard* card = s->getPlayedCards().at(static_cast<size_t>(i));
      EXPECT_FLOAT_EQ(start[n - 1] + 125.0f * i, card->getCardNode()->getPositionX()) << n << " " << i;
      EXPECT_FLOAT_EQ(495, card->getCardNode()->getPositionY());
      shown.push_back(card->getPokeNum());
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << n;
  }
  EXPECT_FALSE(static_cast<stage::MenuItem*>(s->boundNode("buttonBet"))->isVisible());  // the fourth card
  dragHandCard(s, 2, 420);
  advance(0.75);
  ASSERT_EQ(5u, s->getPlayedCards().size());
  EXPECT_FLOAT_EQ(70, s->getPlayedCards().at(0)->getCardNode()->getPositionX());
}

TEST_F(HandTest, AnAceGoesAfterAQueenAndAKing) {
  GameScene* s = enterAndDeal({{101, 11, 1}, {203, 12, 5}, {305, 13, 12}, {111, 14, 7}});
  s->sendCard_res(played(2002, 203, 13));
  s->sendCard_res(played(3003, 305, 1));
  dragHandCard(s, 2, 420);  // the queen
  advance(0.75);
  std::vector<int> shown;
  for (GameCard* card : s->getPlayedCards()) shown.push_back(card->getPokeNum());
  // A plain sort by number would give 1, 12, 13.
  EXPECT_EQ(std::vector<int>({12, 13, 1}), shown);
}

TEST_F(HandTest, ADragBelowTheLineReturnsAndPastItPlaysAndSendsOnce) {
  GameScene* s = enterAndDeal();
  const stage::Point home = s->getHandCards().at(1)->getCardNode()->getPosition();
  dragHandCard(s, 1, 290);
  // No frame is stepped after the release, so the card must be home at once.
  EXPECT_EQ(home, s->getHandCards().at(1)->getCardNode()->getPosition());
  EXPECT_EQ(0u, sentCount("GH.sendCard_req"));
  director()->getTouchDispatcher()->tap(stage::Point(600, 900));  // no card there: taken, nothing happens
  EXPECT_EQ(4u, s->getHandCards().size());

  // The finger stays down past the line and moves again, so a send on each move would show as
  // extra requests.
  dragHandCard(s, 1, 500, false);
  director()->getTouchDispatcher()->touchMoved(stage::Point(home.x, 600));
  director()->getTouchDispatcher()->release();
  ASSERT_EQ(1u, sentCount("GH.sendCard_req"));
  const auto request = transport.last<GH::sendCard_req>();
  EXPECT_EQ(kLocal, request.uid());
  // The request names the card by its bag index, 12, not by its number 7 or template 203.
  EXPECT_EQ(12, request.cardindex());
  EXPECT_EQ(-1, request.monsterindex());
  EXPECT_EQ(3u, s->getHandCards().size());
  EXPECT_EQ(-1, s->mayPick());
  EXPECT_EQ(nullptr, s->getChildByTag(GameScene::kCountdownBarTag));
  EXPECT_FALSE(static_cast<stage::MenuItem*>(s->boundNode("buttonSpecial"))->isEnabled());
  // Three cards remain, so the closed pick stops this drag, not an empty hand.
  dragHandCard(s, 0, 500);  // no second card a round
  EXPECT_EQ(1u, sentCount("GH.sendCard_req"));
}

TEST_F(HandTest, TheCountdownRunsTenSecondsAndSendsNothing) {
  // Dealt by hand because enterAndDeal steps 0.4 seconds, which would shift the countdown.
  GameScene* s = enter();
  s->gameStart_res(startReply());
  s->somePreparedPlayingGameCard(deal(kLocal, kHand, {}, hostRoom()));
  auto bar = [&] {
    return static_cast<int>(stage::inspect::percentageOf(s->getChildByTag(GameScene::kCountdownBarTag)));
  };
  EXPECT_EQ(90, bar());
  // The extra 0.01 puts each reading just past a tick: 80 after 1.01 seconds, 0 after 9.01, and no
  // bar after 10.01.
  advance(1.01);
  EXPECT_EQ(80, bar());
  advance(8.0);
  EXPECT_EQ(0, bar());
  advance(1.0);
  EXPECT_EQ(nullptr, s->getChildByTag(GameScene::kCountdownBarTag));
  EXPECT_EQ(nullptr, s->getChildByTag(GameScene::kCountdownEffectTag2));
  EXPECT_EQ(0u, sentCount("GH.sendCard_req"));
  dragHandCard(s, 0, 420);  // still free to play
  EXPECT_EQ(1u, sentCount("GH.sendCard_req"));
}

TEST_F(HandTest, ThePlayersOwnNoticePlaysTheCardOnlyWhenItIsStillInTheHand) {
  GameScene* s = enterAndDeal();
  // In the local player's notice the card id is a bag index, while the other players' carry a
  // template id such as 203.
  s->sendCard_res(played(kLocal, 13, 12));  // the server played bag index 13 for the player
  EXPECT_EQ(0u, sentCount("GH.sendCard_req"));
  ASSERT_EQ(3u, s->getHandCards().size());
  ASSERT_EQ(1u, s->getPlayedCards().size());
  EXPECT_EQ(13, s->getPlayedCards().front()->getCardBagCell()->bagIndex);
  EXPECT_EQ(1, s->hasPlayed());
  EXPECT_EQ(-1, s->mayPick());

  // The echo case needs a fresh scene, since the first has used up its pick.
  director()->reset();
  GameScene* again = enterAndDeal();
  dragHandCard(again, 2, 420);
  again->sendCard_res(played(kLocal, 13, 12));  // the echo after the drag changes nothing
  EXPECT_EQ(1u, again->getPlayedCards().size());
  EXPECT_EQ(3u, again->getHandCards().size());
  EXPECT_EQ(1u, sentCount("GH.sendCard_req"));
}

}  // namespace
}  // namespace battletest
