// The card-work screens end to end: the client logs in against the stand-ins (which keep the
// player's bag, gold and SP slots as the server would), opens each flow by its ScreenLinks name, and
// the player walks through it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/CardEvolve.h"
#include "cards/CardLottery.h"
#include "cards/CardLotteryResult.h"
#include "cards/CardUpgrade.h"
#include "cards/SpEquip.h"
#include "core/GameLogo.h"
#include "core/GameManager.h"
#include "core/ScreenLinks.h"
#include "engine/Director.h"
#include "engine/Probe.h"
#include "proto/Glimmerhold.pb.h"
#include "support/ClientRig.h"

namespace {

using ghtest::ClientRig;

// Starts the client and waits until the start button is on stage. ASSERT_TRUE returns from the
// function it stands in, so the helper has to be void, and a failed wait ends the helper but not
// the calling test.
void logIn(ClientRig& rig) {
  rig.launch();
  ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
}

GameManager* gm() {
  return GameManager::getInstance();
}

// Looks a card up by its bag index, not by its place in the grid. The tests read nullptr as "not
// in the bag", both before a card arrives and after it is used up.
GameCard* bagCard(int bagIndex) {
  return gm()->m_bagCardTable.get(bagIndex);
}

// The scene opened by name, once on stage.
void open(ClientRig& rig, const char* name, const char* kind) {
  // The count of scene switches is read before opening, so that only a switch made by this call
  // satisfies the wait, even if a scene of the same kind was up already.
  const uint64_t before = rig.sceneSwitches();
  ASSERT_TRUE(ScreenLinks::openScene(name));
  ASSERT_TRUE(rig.waitForNewScene(kind, before)) << rig.tree();
}

TEST(CardWorkRigTest, OneCardDrawnForFriendPointsComesIntoTheBagAndIsRevealed) {
  ClientRig rig;
  logIn(rig);
  open(rig, ScreenLinks::kCardBagScene, "BagDetailView");  // the bag's grid from now on
  open(rig, ScreenLinks::kCardDrawScene, "CardLottery");
  // Read before the draw, because the client's own total changes with the reply.
  const int friendPoints = gm()->m_playerInfo.friendship;
  ASSERT_TRUE(rig.tapWhenIdle("gotoLotteryFriend"));
  ASSERT_TRUE(rig.waitForNode("cardLotteryFriendOne")) << rig.tree();
  // Taken while the draw screen is up, so the later wait accepts only a scene that comes after the
  // tap.
  const uint64_t drawScene = rig.sceneSwitches();
  ASSERT_TRUE(rig.tap("cardLotteryFriendOne"));
  ASSERT_TRUE(rig.waitForRequest("GH.GetLotteryCard_req"));
  EXPECT_EQ(1, rig.lastRequest<GH::GetLotteryCard_req>().type());
  EXPECT_EQ(1001, rig.lastRequest<GH::GetLotteryCard_req>().uid());

  // The stand-in draws template 101 under the next bag index, 7.
  ASSERT_TRUE(rig.waitUntil([] { return bagCard(7) != nullptr; })) << rig.tree();
  // The moment the card is first seen in the bag, from which the delay before the result scene is
  // measured.
  const int64_t drawn = stage::Director::getInstance()->currentTimeMicros();
  EXPECT_EQ(101, bagCard(7)->getCardBagCell()->cardId);
  // The card has a grid cell only because the bag was opened first and its grid follows the cards
  // added later.
  EXPECT_NE(nullptr, bagCard(7)->getGridCell());
  EXPECT_EQ(friendPoints - 100, gm()->m_playerInfo.friendship);
  EXPECT_EQ(7, gm()->m_playerInfo.bagUsedSize);

  ASSERT_TRUE(rig.waitForNewScene("CardLotteryResult", drawScene)) << rig.tree();
  // Times are in microseconds: the reveal comes at least 1.85 seconds after the card has reached
  // the bag.
  EXPECT_GE(stage::Director::getInstance()->currentTimeMicros() - drawn, 1850000);
  ASSERT_TRUE(rig.waitForNode("lotteryCard7")) << rig.tree();
  const uint64_t resultScene = rig.sceneSwitches();
  ASSERT_TRUE(rig.tap("buttonOK"));
  ASSERT_TRUE(rig.waitForNewScene("CardLottery", resultScene)) << rig.tree();
}

// No card is chosen beforehand, so the screen works on the leader, bag index 1, as the request
// confirms. The materials are picked in the bag, confirmed there and then again on the screen.
TEST(CardWorkRigTest, TwoMaterialsPickedInTheBagStrengthenTheLeader) {
  ClientRig rig;
  logIn(rig);
  open(rig, ScreenLinks::kCardUpgradeScene, "CardUpgrade");
  ASSERT_TRUE(rig.tapWhenIdle("selectCardHint01"));
  ASSERT_TRUE(rig.waitForNode("cardCell5")) << rig.tree();
  ASSERT_TRUE(rig.tap("cardCell5"));   // an N evolution material
  ASSERT_TRUE(rig.tap("cardCell6"));   // an N strengthen material
  ASSERT_TRUE(rig.tap("buttonSure"));  // the bag's
  ASSERT_TRUE(rig.waitForNode("buttonSure")) << rig.tree();
  ASSERT_TRUE(rig.tap("buttonSure"));  // the screen's
  ASSERT_TRUE(rig.tapWhenIdle("sellBtnOnClick"));
  ASSERT_TRUE(rig.waitForRequest("GH.CardStrength_req"));
  // A copy, so the checks below don't depend on requests sent later.
  const GH::CardStrength_req request = rig.lastRequest<GH::CardStrength_req>();
  EXPECT_EQ(1, request.cardid());
  EXPECT_EQ((std::vector<int>{5, 6}), std::vector<int>(request.bagindex().begin(), request.bagindex().end()));

  CardUpgrade* screen = rig.screenOfKind<CardUpgrade>();
  ASSERT_NE(screen, nullptr);
  // The reply is played out by the preview, so the figures and menus are checked only once it has
  // reached its end state.
  ASSERT_TRUE(rig.waitUntil([&] {
    return screen->getPreview()->getResultState() == CardUpgradePreview::ResultState::End;
  })) << rig.tree();
  // The stand-in: a level a material, experience 5, one skill level, 1000 + 100 a level in gold.
  const CardBagCell* leader = bagCard(1)->getCardBagCell();
  // Two materials add two levels, 5 + 2 = 7, and the price goes by the level before: 1000 + 100 x
  // 5 = 1500.
  EXPECT_EQ(7, leader->level);
  EXPECT_EQ(5, leader->exp);
  EXPECT_EQ(2, leader->skillLevel);
  EXPECT_EQ(5400 - 1500, gm()->m_playerInfo.goldNum);
  // A used material must leave both the bag table and the stage, since a cell left behind would
  // still show a card that is gone.
  for (int material : {5, 6}) {
    EXPECT_EQ(nullptr, bagCard(material));
    EXPECT_EQ(nullptr, rig.find("cardCell" + std::to_string(material)));
  }
  EXPECT_EQ(4, gm()->m_playerInfo.bagUsedSize);
  EXPECT_TRUE(rig.isReachable("cardImprove"));  // returnMenu back
  EXPECT_TRUE(rig.isReachable("gotoCardBag"));  // the base-change menu back
  // The cost of the level the preview walked to (11: 4300), more than the 3900 left: the slots stay hidden.
  EXPECT_EQ("4300", rig.textOf("revolution_cost"));
  EXPECT_TRUE(rig.isReachable("backgroundNews"));
  EXPECT_TRUE(rig.isReachable("openCardMenu"));  // the frame's main menu back
}

TEST(CardWorkRigTest, ATeamCardAtItsMaximumEvolvesAndKeepsItsSlot) {
  ghtest::ClientRigOptions options;
  // Level 30 lets card 7 evolve, and the two cards of template 10000 join card 5 as its materials.
  // Card 7 is second in the team, so the slot to be kept is 1, counting from 0.
  options.player.bag.push_back({101, 7, 30});  // N water at its maximum, evolves into 102
  options.player.bag.push_back({10000, 8});
  options.player.bag.push_back({10000, 9});
  options.player.team = {1, 7, 2};
  ClientRig rig(options);
  logIn(rig);
  // Has to come after the login, which fills the bag, and before the screen opens, which takes its
  // base card from this list.
  gm()->m_currentCardList.pushBack(bagCard(7));  // as the card popup's strengthen button leaves it
  open(rig, ScreenLinks::kCardUpgradeScene, "CardUpgrade");
  const uint64_t upgradeScene = rig.sceneSwitches();
  ASSERT_TRUE(rig.tapWhenIdle("cardImprove"));
  ASSERT_TRUE(rig.waitForNewScene("CardEvolve", upgradeScene)) << rig.tree();
  CardEvolve* screen = rig.screenOfKind<CardEvolve>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(rig.waitForNode("buttonSure")) << rig.tree();
  ASSERT_TRUE(rig.tap("buttonSure"));
  ASSERT_TRUE(rig.waitForRequest("GH.CardEvolve_req"));
  const GH::CardEvolve_req request = rig.lastRequest<GH::CardEvolve_req>();
  EXPECT_EQ(7, request.cardid());
  // The test picks no materials: the screen has filled in 5, 8 and 9 by itself.
  EXPECT_EQ((std::vector<int>{5, 8, 9}),
            std::vector<int>(request.bagindex().begin(), request.bagindex().end()));

  // The stand-in gives the evolved card bag index 10.
  ASSERT_TRUE(rig.waitUntil([&] {
    // The base card is tested for null first, as the wait may run while the screen has none. The
    // new bag index shows that the evolved card has taken the old one's place.
    return screen->getBaseCard() != nullptr && screen->getBaseCard()->getCardBagCell()->bagIndex == 10;
  })) << rig.tree();
  EXPECT_EQ(102, screen->getBaseCard()->getCardBagCell()->cardId);
  ASSERT_NE(nullptr, bagCard(10));
  // The team list must hold the very object that is in the bag table; an equal copy would fail
  // this pointer comparison.
  EXPECT_EQ(bagCard(10), gm()->m_teamList.at(1));
  EXPECT_EQ(1, bagCard(10)->getCardBagCell()->teamPosition);
  EXPECT_NE(nullptr, bagCard(10)->getTeamBadge());
  // The old card 7 goes along with its three materials.
  for (int gone : {5, 7, 8, 9}) EXPECT_EQ(nullptr, bagCard(gone)) << gone;
  EXPECT_EQ(5400 - 5000, gm()->m_playerInfo.goldNum);
}

TEST(CardWorkRigTest, AnSpSkillGoesIntoTheEmptySlotAndTheSlotsAreWrittenBack) {
  ClientRig rig;
  logIn(rig);
  open(rig, ScreenLinks::kSpEquipScene, "SpEquip");
  ASSERT_TRUE(rig.waitForRequest("GH.getOwnSpSkill_req"));
  ASSERT_TRUE(rig.tapWhenIdle("buttonEquip"));  // slot 2 of 1, -1, 3
  ASSERT_TRUE(rig.waitForNode("spButtonEquip")) << rig.tree();
  ASSERT_TRUE(rig.tap("spButtonEquip"));  // the first free skill, 2
  ASSERT_TRUE(rig.waitForRequest("GH.manageSpSkill_req"));
  const GH::manageSpSkill_req request = rig.lastRequest<GH::manageSpSkill_req>();
  EXPECT_EQ(1, request.requesttype());
  EXPECT_EQ(2, request.skillid());
  // The index counts from 0, so the second slot is sent as 1.
  EXPECT_EQ(1, request.skillindex());
  SpEquip* screen = rig.screenOfKind<SpEquip>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(rig.waitUntil([&] { return screen->getSlotRows()[1]->getSkillId() == 2; })) << rig.tree();
  // A skill already in a slot can't be equipped a second time from the list.
  EXPECT_FALSE(screen->getSkillList()->rowOf(2)->isEquipEnabled());
  EXPECT_TRUE(rig.waitForNode("spView"));

  // Leaving the screen is part of the test: the player's slots are read only after the bag has
  // replaced it, and must then show 2 where -1 stood.
  open(rig, ScreenLinks::kCardBagScene, "BagDetailView");
  std::vector<int> slots;
  for (SpSkill* slot : gm()->m_ownSpSlots) slots.push_back(slot->id);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), slots);
}

TEST(CardWorkRigTest, TwoCardsSoldFromTheBag) {
  ClientRig rig;
  logIn(rig);
  open(rig, ScreenLinks::kCardBagScene, "BagDetailView");
  ASSERT_TRUE(rig.tapWhenIdle("oneclicksell"));
  ASSERT_TRUE(rig.tap("cardCell4"));
  ASSERT_TRUE(rig.tap("cardCell5"));
  // Two counts are kept because the flow ends on the kind of scene it started from. The second,
  // read on the sale screen, keeps the first bag scene from passing as the return.
  const uint64_t bagScene = rig.sceneSwitches();
  ASSERT_TRUE(rig.tap("button_sell"));
  ASSERT_TRUE(rig.waitForNewScene("CardSell", bagScene)) << rig.tree();
  const uint64_t saleScene = rig.sceneSwitches();
  ASSERT_TRUE(rig.tapWhenIdle("sellBtnOnClick"));
  ASSERT_TRUE(rig.waitForRequest("GH.SellCard_req"));
  const GH::SellCard_req request = rig.lastRequest<GH::SellCard_req>();
  EXPECT_EQ((std::vector<int>{4, 5}), std::vector<int>(request.bagindex().begin(), request.bagindex().end()));
  ASSERT_TRUE(rig.waitForNewScene("BagDetailView", saleScene)) << rig.tree();
  // The stand-in pays 200 and 100 a level: levels 7 and 1.
  EXPECT_EQ(5400 + 900 + 300, gm()->m_playerInfo.goldNum);
  EXPECT_EQ(nullptr, bagCard(4));
  EXPECT_EQ(nullptr, bagCard(5));
  EXPECT_EQ(4, gm()->m_playerInfo.bagUsedSize);
  EXPECT_EQ("6600", rig.textOf("playerMoney"));
  EXPECT_NE(nullptr, stage::inspect::findByNameOrKind(rig.scene(), "TipsLabel")) << rig.tree();
}

}  // namespace
