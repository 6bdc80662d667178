// The card screens end to end: the client logs in against the stand-ins (which answer from the player
// fixture's bag), opens a screen by name, and the player walks through it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/BagDetailView.h"
#include "cards/CardTeam.h"
#include "core/GameLogo.h"
#include "core/GameManager.h"
#include "core/ScreenLinks.h"
#include "engine/Probe.h"
#include "proto/Glimmerhold.pb.h"
#include "support/ClientRig.h"

namespace {

using ghtest::ClientRig;

void logIn(ClientRig& rig) {
  rig.launch();
  ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
}

TEST(CardScreensRigTest, TheFramesCardMenuOpensTheBagAndACardShowsItsNumbers) {
  ClientRig rig;
  logIn(rig);
  ASSERT_TRUE(ScreenLinks::openScene(ScreenLinks::kCardTeamScene));
  ASSERT_TRUE(rig.waitForScene("CardTeam")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.updatePlayerStatus_req"));
  ASSERT_TRUE(rig.tap("openCardMenu"));
  ASSERT_TRUE(rig.tap("openCardBag"));
  ASSERT_TRUE(rig.waitForScene("BagDetailView")) << rig.tree();
  ASSERT_TRUE(rig.waitForNode("cardCell1")) << rig.tree();
  ASSERT_TRUE(rig.tap("cardCell1"));  // bag index 1: template 26 at level 5
  ASSERT_TRUE(rig.waitUntil([&] { return rig.isReachable("button_card_revolution"); })) << rig.tree();
  GameCard* card = GameManager::getInstance()->m_bagCardTable.get(1);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ("5", rig.textOf("number_level"));
  EXPECT_EQ(std::to_string(card->getHp()), rig.textOf("number_HP"));
  EXPECT_EQ(std::to_string(card->getAttack()), rig.textOf("number_attack"));
  EXPECT_EQ("Stormcaller Vessa", rig.textOf("card_name"));
  EXPECT_EQ("6 / 60", rig.textOf("cardNumber"));
  EXPECT_FALSE(rig.isReachable("button_card_sell"));  // a team card cannot be sold
}

TEST(CardScreensRigTest, AMemberIsReplacedThroughTheBagAndTheTeamShowsTheNewCard) {
  ghtest::ClientRigOptions options;
  options.player.bag.push_back({102, 7, 3});  // water, outside the team
  ClientRig rig(options);
  logIn(rig);
  ASSERT_TRUE(ScreenLinks::openScene(ScreenLinks::kCardTeamScene));
  ASSERT_TRUE(rig.waitForScene("CardTeam")) << rig.tree();
  stage::Node* row = rig.find("teamRow2");  // slot 2: bag index 2, water
  ASSERT_NE(row, nullptr) << rig.tree();
  ASSERT_TRUE(stage::inspect::tapNode(stage::inspect::findByName(row, "cardReplace")));
  ASSERT_TRUE(rig.waitForScene("BagDetailView")) << rig.tree();
  EXPECT_EQ(5, GameManager::getInstance()->m_viewType);
  ASSERT_TRUE(rig.waitForNode("cardCell7")) << rig.tree();
  EXPECT_FALSE(rig.isReachable("cardCell3"));  // fire: filtered out
  ASSERT_TRUE(rig.tap("cardCell7"));
  ASSERT_TRUE(rig.waitForNode("buttonOK")) << rig.tree();
  const uint64_t bagScene = rig.sceneSwitches();  // the team comes back with the exchange's reply
  ASSERT_TRUE(rig.tap("buttonOK"));
  ASSERT_TRUE(rig.waitForRequest("GH.GetTeamCardExchange_req"));
  const GH::GetTeamCardExchange_req request = rig.lastRequest<GH::GetTeamCardExchange_req>();
  EXPECT_EQ(1001, request.uid());
  EXPECT_EQ(2, request.curteamcardid());
  EXPECT_EQ(7, request.curreplacecardid());

  ASSERT_TRUE(rig.waitForNewScene("CardTeam", bagScene)) << rig.tree();
  GameManager* gm = GameManager::getInstance();
  std::vector<int> team;
  for (GameCard* member : gm->m_teamList) team.push_back(member->getCardBagCell()->bagIndex);
  EXPECT_EQ((std::vector<int>{1, 3, 7}), team);
  EXPECT_EQ("Mistfin Ranger",
            stage::inspect::textOf(stage::inspect::findByName(rig.find("teamRow2"), "cardName")));
  GameCard* newCard = gm->m_bagCardTable.get(7);
  GameCard* oldCard = gm->m_bagCardTable.get(2);
  ASSERT_NE(newCard->getTeamBadge(), nullptr);
  EXPECT_EQ("InTeam.png", stage::inspect::imageOf(newCard->getTeamBadge()));
  EXPECT_EQ(newCard->getPicture(), newCard->getTeamBadge()->getParent());
  EXPECT_EQ(nullptr, oldCard->getTeamBadge());
  EXPECT_EQ(-1, oldCard->getCardBagCell()->teamPosition);
  EXPECT_EQ(2, newCard->getCardBagCell()->teamPosition);
}

// A long bag: the cells below the grid's band cannot be tapped until the list is dragged up to them,
// and a card of a team row opens its popup where a finger taps it.
TEST(CardScreensRigTest, AFarCellIsScrolledIntoViewBeforeItCanBeTapped) {
  ghtest::ClientRigOptions options;
  options.player.fillBag(16);
  ClientRig rig(options);
  logIn(rig);
  ASSERT_TRUE(ScreenLinks::openScene(ScreenLinks::kCardBagScene));
  ASSERT_TRUE(rig.waitForScene("BagDetailView")) << rig.tree();
  ASSERT_TRUE(rig.waitForNode("cardCell1")) << rig.tree();
  ASSERT_NE(nullptr, rig.find("cardCell14"));
  EXPECT_FALSE(rig.isReachable("cardCell14"));  // row 4: below the band
  EXPECT_FALSE(rig.tap("cardCell14"));
  ASSERT_TRUE(rig.scrollTo("cardCell14")) << rig.lastScrollFailure() << "\n" << rig.tree();
  EXPECT_FALSE(rig.isReachable("cardCell1"));  // dragged up out of the band
  ASSERT_TRUE(rig.tap("cardCell14"));
  ASSERT_TRUE(rig.waitForNode("button_cancel")) << rig.tree();
  EXPECT_EQ("Tidecaller Ione", rig.textOf("card_name"));  // bag index 14: template 103

  EXPECT_FALSE(rig.scrollTo("cardCell99"));
  EXPECT_EQ("the list ends before it", rig.lastScrollFailure());

  ASSERT_TRUE(ScreenLinks::openScene(ScreenLinks::kCardTeamScene));
  ASSERT_TRUE(rig.waitForScene("CardTeam")) << rig.tree();
  ASSERT_TRUE(rig.waitForNode("teamCard0")) << rig.tree();
  ASSERT_TRUE(rig.tap("teamCard0"));
  ASSERT_TRUE(rig.waitForNode("number_level")) << rig.tree();
  EXPECT_EQ("Stormcaller Vessa", rig.textOf("card_name"));  // the leader: bag index 1
}

TEST(CardScreensRigTest, TheBookShowsTheOwnedCardsAndPagesThroughThem) {
  ClientRig rig;
  logIn(rig);
  ASSERT_TRUE(ScreenLinks::openScene(ScreenLinks::kCardBookScene));
  ASSERT_TRUE(rig.waitForScene("CardBook")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.getCardBook_req"));
  ASSERT_TRUE(rig.waitUntil([&] { return rig.textOf("cardbookNumber") == "6/120"; })) << rig.tree();
  ASSERT_TRUE(rig.waitForNode("bookCard101")) << rig.tree();
  ASSERT_TRUE(rig.tap("bookCard101"));
  ASSERT_TRUE(rig.waitForNode("cardView")) << rig.tree();
  EXPECT_EQ("Mistfin Scout", rig.textOf("card_name"));
  EXPECT_EQ("2024-03-02", rig.textOf("getTime"));
  ASSERT_TRUE(rig.tap("buttonRight"));
  EXPECT_EQ("Flamebrand Kael", rig.textOf("card_name"));  // the next owned code: 13
  ASSERT_TRUE(rig.tap("buttonReturn"));
  EXPECT_TRUE(rig.isReachable("cardbook"));
}

}  // namespace
