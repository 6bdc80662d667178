// The achievements screen over the shipped resources, with a recording transport: its scene, the
// opening list and the tabs, the turns by arrow and by swipe, the gift icons and the gift popup, the
// claim and every kind of reward, the badge count, and the empty lists.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/SceneSwitch.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Probe.h"
#include "engine/SceneValidator.h"
#include "engine/SoundEngine.h"
#include "engine/TouchDispatcher.h"
#include "home/AchievementCell.h"
#include "home/AchievementView.h"
#include "proto/Glimmerhold.pb.h"
#include "support/screen_fixture.h"

namespace {

using Role = AchievementPages::Role;

// One completed entry for a reply. A taken value of 1 means the reward has been claimed, which
// disables the claim button; 0 leaves it enabled.
struct Completed {
  int id;
  int taken;
};
// One uncompleted entry for a reply; its conditions are gift ids, and they decide which gift icons
// the page shows.
struct Uncompleted {
  int id;
  std::vector<int> conditions;
};

// Builds the reply to the list request. A negative ret makes it a failed reply but still fills
// both lists, so a test can check that the screen ignores them.
GH::getAchieveInfo_res infoReply(const std::vector<Completed>& completed,
                                 const std::vector<Uncompleted>& uncompleted, int ret = 0) {
  GH::getAchieveInfo_res reply;
  reply.set_ret(ret);
  for (const Completed& c : completed) {
    auto* entry = reply.add_achieve_completed();
    entry->set_achieve_id(c.id);
    entry->set_isachieve(c.taken);
  }
  for (const Uncompleted& u : uncompleted) {
    auto* entry = reply.add_achieve_uncompleted();
    entry->set_achieve_id(u.id);
    for (int condition : u.conditions) entry->add_condition(condition);
  }
  return reply;
}

// Builds the reply to a claim. For kind 5 the amount is the bag index of the new card and added is
// its card id; for kinds 0 to 3 the amount is added to a player number. The achieve_id is always
// 0, so a test that sees entry 1 marked as taken also shows that the mark does not come from that
// field.
GH::getAchieveRewards_res rewardReply(int ret, int kind, int amount, int added = 0) {
  GH::getAchieveRewards_res reply;
  reply.set_ret(ret);
  reply.set_achieve_id(0);
  reply.set_acheivetype(kind);
  reply.set_acheive(amount);
  reply.set_acheiveadd(added);
  reply.set_content_1("You got ");
  reply.set_highlightcontent(std::to_string(amount));
  reply.set_content_2("!");
  return reply;
}

class AchievementTest : public ghtest::ScreenTest {
 protected:
  // Sets the starting numbers that the reward checks count from, such as 1000 gold and a bag with
  // 13 of 50 places used. The reward test calls it again for each case, so that earlier grants do
  // not add up.
  void resetState() override {
    ScreenTest::resetState();
    gm->m_playerInfo.goldNum = 1000;
    gm->m_playerInfo.moneyNum = 120;
    gm->m_playerInfo.friendNum = 3;
    gm->m_playerInfo.bagMaxSize = 50;
    gm->m_playerInfo.bagUsedSize = 13;
    stage::SoundEngine::getInstance()->reset();
  }

  // Opens the screen without delivering any reply, so the view returned is still waiting for its
  // lists.
  AchievementView* open() {
    {
      stage::LogCapture quiet;
      switchScene(AchievementView::scene());
      step();
    }
    return screenOfKind<AchievementView>();
  }
  AchievementView* openWith(const GH::getAchieveInfo_res& reply) {
    AchievementView* view = open();
    deliver(reply);
    return view;
  }
  // Three pages may show one entry: the finders take the page a player could reach.
  stage::Node* named(const std::string& name) const {
    return stage::inspect::findReachable(stage::Director::getInstance()->getRunningScene(), name);
  }
  bool reachable(const std::string& name) const { return named(name) != nullptr; }
  // Returns false without a step when the tap does not land, so callers that depend on the tap
  // assert the result.
  bool tap(const std::string& name) {
    if (!stage::inspect::tapNode(named(name))) return false;
    step();
    return true;
  }
  // Looks the page up by role in the running screen each time. A turn moves the cells to other
  // roles, so a pointer kept from before a turn may no longer be the page of that role.
  AchievementCell* page(Role role) const { return screenOfKind<AchievementView>()->pageOf(role); }
  void advance(double seconds) {
    stage::LogCapture quiet;
    director()->advance(seconds);
  }
  // A finger that goes down in the page area, moves by dx and lifts.
  void swipe(float dx) {
    stage::LogCapture quiet;
    stage::TouchDispatcher* touches = director()->getTouchDispatcher();
    touches->touchBegan(stage::Point(320, 700));
    // The move comes in two parts at a constant height, so the swipe is purely horizontal.
    // swipe(-81) goes from 320 through 279.5 to 239. No time passes here, so a swipe that turns
    // the page needs finishTurn() afterwards.
    touches->touchMoved(stage::Point(320 + dx / 2, 700));
    touches->touchMoved(stage::Point(320 + dx, 700));
    touches->touchEnded(stage::Point(320 + dx, 700));
  }
  // The page state after the turn that a step of time finishes.
  void finishTurn() { advance(0.25); }
};

TEST_F(AchievementTest, ItsSceneFilesBindEveryNameOfTheirTables) {
  stage::LogCapture quiet;
  stage::RefPtr<AchievementView> view(AchievementView::create());
  // An empty report means that the validator found nothing to complain about between the scene
  // file and the screen's tables.
  EXPECT_EQ("", stage::SceneValidator::report("achievement.ccbi", view->sceneBindings()));
  // The pages are cells with a scene file and tables of their own, so they need their own check.
  stage::RefPtr<AchievementCell> cell(AchievementCell::create());
  EXPECT_EQ("", stage::SceneValidator::report("achieveNode.ccbi", cell->sceneBindings()));
}

TEST_F(AchievementTest, ItAsksOnStageAndOpensOnTheUncompletedList) {
  AchievementView* view = open();
  ASSERT_NE(nullptr, view);
  EXPECT_TRUE(overlayShown());
  // The request goes out as part of opening, with no tap, and exactly once.
  EXPECT_EQ(1u, sentCount("GH.getAchieveInfo_req"));
  EXPECT_EQ(view, gm->getCurrentView());
  // Before the reply both tabs are disabled, and no page shows.
  EXPECT_FALSE(reachable("buttonAchieve"));
  EXPECT_FALSE(reachable("buttonFail"));
  EXPECT_FALSE(page(AchievementPages::kCentre)->isVisible());

  // The completed list has entry 1 taken and entry 2 not; the uncompleted list has entry 4. As the
  // uncompleted list is not empty, the screen opens on it.
  deliver(infoReply({{1, 1}, {2, 0}}, {{4, {41}}}));
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(AchievementPages::kUncompleted, view->getPages().state());
  // The tab of the shown list swaps its pressable button for the "On" node, while the other tab
  // keeps the pressable one.
  EXPECT_FALSE(reachable("buttonFail"));
  EXPECT_TRUE(reachable("buttonFailOn"));
  EXPECT_TRUE(reachable("buttonAchieve"));
  EXPECT_FALSE(reachable("buttonAchieveOn"));
  EXPECT_TRUE(reachable("achievement4"));
  EXPECT_EQ("1/1", text("achieveNumber"));
  EXPECT_FALSE(reachable("claim4"));  // the uncompleted layout has no claim

  // The completed tab: page 1 of 2, the taken reward's claim disabled.
  ASSERT_TRUE(tap("buttonAchieve"));
  EXPECT_EQ(AchievementPages::kCompleted, view->getPages().state());
  EXPECT_EQ("achievement1", page(AchievementPages::kCentre)->getName());
  // Read from the centre cell itself, because the side pages have number labels as well.
  EXPECT_EQ("1/2", stage::inspect::textOf(page(AchievementPages::kCentre)->getNumberLabel()));
  EXPECT_FALSE(page(AchievementPages::kCentre)->getClaimButton()->isEnabled());
  // The side pages are filled before they are turned to, each with the claim state of its own
  // entry.
  EXPECT_TRUE(page(AchievementPages::kRight)->getClaimButton()->isEnabled());  // entry 2
  EXPECT_TRUE(reachable("buttonFail"));
  EXPECT_FALSE(reachable("buttonAchieve"));

  // Without uncompleted entries it opens on the completed list.
  openWith(infoReply({{1, 0}}, {}));
  EXPECT_EQ(AchievementPages::kCompleted, screenOfKind<AchievementView>()->getPages().state());
  EXPECT_FALSE(reachable("buttonFail"));  // an empty tab is never enabled
  EXPECT_TRUE(reachable("claim1"));
}

TEST_F(AchievementTest, DuringATurnTheArrowsOnlySoundAndHideThePopupAndTouchesAreDeclined) {
  AchievementView* view = openWith(infoReply({{1, 0}, {2, 0}, {3, 0}}, {}));
  // Kept to check after the turn that the pages moved sideways only.
  const float y = view->pageY();
  ASSERT_TRUE(tap("buttonRight"));
  EXPECT_FALSE(view->getPages().isIdle());
  // The number moves on as soon as the turn starts, although the cells rotate only at its end.
  EXPECT_EQ(2, view->getPages().currentPage());

  advance(0.05);
  // The popup is opened by a direct call in the middle of the turn, so that the next touch has
  // something it could hide.
  view->showAchieveDetailInfo(1);
  {
    stage::LogCapture log;
    tapAt(stage::Point(320, 700));
    // The log line proves that the touch reached the screen. Without it, a popup that stays
    // visible could also mean that the touch never arrived.
    EXPECT_TRUE(log.contains("Hello TouchBegan"));
  }
  EXPECT_TRUE(view->getGiftPopup()->isVisible());  // the touch was declined: the popup stays

  const size_t before = clicks();
  ASSERT_TRUE(tap("buttonLeft"));
  // The arrow still plays its sound and hides the popup during a turn; the page check below shows
  // that it does nothing more. A working left arrow would have gone back to page 1.
  EXPECT_EQ(before + 1, clicks());
  EXPECT_FALSE(view->getGiftPopup()->isVisible());
  EXPECT_EQ(2, view->getPages().currentPage());

  advance(0.06);  // 0.11 s: the old centre has gone, the new one is still moving
  // The roles have not rotated yet, so kCentre still names the outgoing page, now one page width
  // of 640 to the left.
  EXPECT_FLOAT_EQ(-640, page(AchievementPages::kCentre)->getPositionX());
  ASSERT_TRUE(tap("buttonRight"));
  // The right arrow is ignored too; otherwise the page would be 3.
  EXPECT_EQ(2, view->getPages().currentPage());

  advance(0.1);  // past 0.2 s: the roles rotated
  EXPECT_TRUE(view->getPages().isIdle());
  AchievementCell* centre = page(AchievementPages::kCentre);
  // The cell that came in from the right now has the centre role and rests at 0, with its
  // neighbours one width away on either side.
  EXPECT_EQ("achievement2", centre->getName());
  EXPECT_FLOAT_EQ(0, centre->getPositionX());
  EXPECT_FLOAT_EQ(y, centre->getPositionY());
  EXPECT_FLOAT_EQ(-640, page(AchievementPages::kLeft)->getPositionX());
  EXPECT_FLOAT_EQ(640, page(AchievementPages::kRight)->getPositionX());
  // Page 2 of 3 has entry 3 on its right and entry 1 on its left, so the cell that moved to the
  // right role was filled with a new entry.
  EXPECT_EQ("achievement3", page(AchievementPages::kRight)->getName());
  EXPECT_EQ("achievement1", page(AchievementPages::kLeft)->getName());

  // The previous page from 2, then from 1 to the last.
  ASSERT_TRUE(tap("buttonLeft"));
  // Advances 0.25 s, which is past the 0.2 s that a turn lasts, so the next arrow is not ignored.
  finishTurn();
  EXPECT_EQ("achievement1", page(AchievementPages::kCentre)->getName());
  ASSERT_TRUE(tap("buttonLeft"));
  finishTurn();
  // Going back from 1 wraps to 3, the last entry, whose right neighbour wraps to 1.
  EXPECT_EQ("achievement3", page(AchievementPages::kCentre)->getName());
  EXPECT_EQ("3/3", stage::inspect::textOf(page(AchievementPages::kCentre)->getNumberLabel()));
  EXPECT_EQ("achievement1", page(AchievementPages::kRight)->getName());
}

TEST_F(AchievementTest, ASwipeOfAnEighthSnapsBackAndALongerOneTurns) {
  AchievementView* view = openWith(infoReply({{1, 0}, {2, 0}, {3, 0}}, {}));
  // Exactly an eighth of the 640 width. No time is advanced before the checks, so they also show
  // that the pages are back in place as soon as the finger lifts.
  swipe(-80);
  EXPECT_TRUE(view->getPages().isIdle());
  EXPECT_EQ(1, view->getPages().currentPage());
  EXPECT_FLOAT_EQ(0, page(AchievementPages::kCentre)->getPositionX());
  EXPECT_FLOAT_EQ(640, page(AchievementPages::kRight)->getPositionX());

  // One unit beyond the limit of 80 is enough to turn; a movement to the left goes to the next
  // page.
  swipe(-81);
  finishTurn();
  EXPECT_EQ(2, view->getPages().currentPage());
  EXPECT_EQ("achievement2", page(AchievementPages::kCentre)->getName());

  swipe(81);
  finishTurn();
  EXPECT_EQ(1, view->getPages().currentPage());
  EXPECT_EQ("achievement1", page(AchievementPages::kCentre)->getName());
}

TEST_F(AchievementTest, TheGiftIconsOfAnUncompletedPageAreThoseItsConditionsName) {
  struct Case {
    std::vector<int> conditions;
    bool gift1, gift2, gift3;
  };
  // Achievement 1 names the gifts 11, 12 and 13.
  const std::vector<Case> cases = {
      {{}, false, false, false},     {{11}, true, false, false},       {{12, 99}, false, true, false},
      {{13, 11}, true, false, true}, {{11, 12, 13}, true, true, true},
  };
  for (const Case& c : cases) {
    // Opens a fresh screen for each case, so that icons left visible by an earlier case cannot
    // affect the result.
    openWith(infoReply({}, {{1, c.conditions}}));
    AchievementCell* centre = page(AchievementPages::kCentre);
    // Icon n stands for the nth gift of the achievement, whatever the order of the conditions:
    // {13, 11} shows icons 1 and 3. The 99 in {12, 99} is not a gift of achievement 1 and shows
    // nothing.
    EXPECT_EQ(c.gift1, centre->getGiftIcon(1)->isVisible());
    EXPECT_EQ(c.gift2, centre->getGiftIcon(2)->isVisible());
    EXPECT_EQ(c.gift3, centre->getGiftIcon(3)->isVisible());
    // The picture does not depend on the conditions, so it is the same in every case, even with
    // none.
    EXPECT_EQ("achieve_01.png", centre->getPicture(false)->getDisplayFrameName());
  }
  // A completed page shows all three.
  openWith(infoReply({{1, 0}}, {}));
  // A completed entry carries no conditions in the reply, so its icons cannot depend on them.
  for (int tag = 1; tag <= 3; ++tag)
    EXPECT_TRUE(page(AchievementPages::kCentre)->getGiftIcon(tag)->isVisible());
}

TEST_F(AchievementTest, TheGiftPopupShowsTheGiftOfThePressedButton) {
  AchievementView* view = openWith(infoReply({{1, 0}}, {}));
  stage::Node* popup = view->getGiftPopup();
  ASSERT_FALSE(popup->isVisible());
  ASSERT_TRUE(tap("buttonGift3"));
  EXPECT_TRUE(popup->isVisible());
  // Achievement 1 has the gifts 11, 12 and 13, so the third button must show gift 13.
  const AchievementGift* gift = gm->m_achievementGiftTable.get(13);
  ASSERT_NE(nullptr, gift);
  // The popup's labels are found by tag: 6 is the name, 7 the number, 8 the quest and 9 the
  // mession. A change of tags in the scene file has to be followed here.
  EXPECT_EQ(gift->name, stage::inspect::textOf(popup->getChildByTag(6)));
  EXPECT_EQ(std::to_string(gift->number), stage::inspect::textOf(popup->getChildByTag(7)));
  EXPECT_EQ(gift->quest, stage::inspect::textOf(popup->getChildByTag(8)));
  EXPECT_EQ(gift->mession, stage::inspect::textOf(popup->getChildByTag(9)));
  EXPECT_FLOAT_EQ(370, popup->getPositionX());
  EXPECT_FLOAT_EQ(210, popup->getPositionY());
  // For gift 3 the child with tag 5 is mirrored by a negative scale; for gift 1, below, it is not.
  EXPECT_FLOAT_EQ(-1, popup->getChildByTag(5)->getScaleX());
  // Called while the popup is still open: it moves to the new gift's place and resets the
  // mirroring without being hidden first.
  view->showAchieveDetailInfo(1);
  EXPECT_FLOAT_EQ(270, popup->getPositionX());
  EXPECT_FLOAT_EQ(1, popup->getChildByTag(5)->getScaleX());

  // The start of a touch hides it.
  tapAt(stage::Point(320, 700));
  EXPECT_FALSE(popup->isVisible());
}

TEST_F(AchievementTest, AnAchievementTheTablesLackShowsNoPictureAndItsClaimNamesTheEntry) {
  AchievementView* view = openWith(infoReply({{999, 0}}, {}));
  AchievementCell* centre = page(AchievementPages::kCentre);
  // The id 999 has no table record, so the page has to cope with a null record: no picture and no
  // icons, but a claim button that still works.
  EXPECT_EQ(nullptr, centre->getRecord());
  EXPECT_FALSE(centre->getPicture(true)->isVisible());
  for (int tag = 1; tag <= 3; ++tag) EXPECT_FALSE(centre->getGiftIcon(tag)->isVisible());
  // The button's name and the request both take the id from the reply's entry, not from a table
  // record.
  ASSERT_TRUE(tap("claim999"));
  EXPECT_EQ(999, lastSent<GH::getAchieveRewards_req>().achieve_id());
  EXPECT_EQ(ghtest::kPlayerUid, lastSent<GH::getAchieveRewards_req>().uid());
  EXPECT_TRUE(overlayShown());
  // Kind 4 changes none of the numbers that the reward test checks.
  deliver(rewardReply(0, 4, 0));

  // Its gift popup has empty labels.
  view->showAchieveDetailInfo(2);
  for (int tag = 6; tag <= 9; ++tag)
    EXPECT_EQ("", stage::inspect::textOf(view->getGiftPopup()->getChildByTag(tag)));

  // A page of an uncompleted achievement the tables lack shows no picture either.
  openWith(infoReply({}, {{999, {11}}}));
  // Condition 11 is a gift of achievement 1, but without a record for 999 there is no gift to
  // match it with, so icon 1 stays hidden.
  EXPECT_FALSE(page(AchievementPages::kCentre)->getPicture(false)->isVisible());
  EXPECT_FALSE(page(AchievementPages::kCentre)->getGiftIcon(1)->isVisible());
}

TEST_F(AchievementTest, EachKindOfRewardChangesItsNumberOnlyWhenGranted) {
  struct Case {
    int kind;
    int ret;
  };
  // Kinds 0 to 6, each with a granted and a refused reply, give 14 cases. Kinds 4 and 6 are
  // expected to change none of the numbers checked below.
  std::vector<Case> cases;
  for (int kind = 0; kind <= 6; ++kind)
    for (int ret : {0, -1}) cases.push_back({kind, ret});
  for (const Case& c : cases) {
    const std::string what = "kind " + std::to_string(c.kind) + " ret " + std::to_string(c.ret);
    resetState();
    openWith(infoReply({{1, 0}, {2, 0}}, {}));
    // The bag is compared with its size before the claim, so the check does not assume that it
    // starts empty.
    const size_t bagBefore = gm->m_bagCardList.size();
    ASSERT_TRUE(tap("claim1")) << what;
    EXPECT_EQ(1, lastSent<GH::getAchieveRewards_req>().achieve_id());
    {
      stage::LogCapture log;
      // The same numbers serve every kind: 50 is the amount, or the bag index of a card, and 101
      // is the card id that matters for kind 5.
      deliver(rewardReply(c.ret, c.kind, 50, 101));
      EXPECT_TRUE(log.contains("RewardType =" + std::to_string(c.kind))) << what;
    }
    EXPECT_FALSE(overlayShown()) << what;
    // The button is disabled after a refused reply as well. It becomes usable again when the page
    // is filled anew, which the paging at the end of the case shows.
    EXPECT_FALSE(page(AchievementPages::kCentre)->getClaimButton()->isEnabled()) << what;

    const bool granted = c.ret >= 0;
    const playInfo& player = gm->m_playerInfo;
    // A granted kind 0 gives 1000 + 50 = 1050 gold. The label is compared with the player's number
    // in every case, so it must stay right when nothing is granted too.
    EXPECT_EQ(granted && c.kind == 0 ? 1050 : 1000, player.goldNum) << what;
    EXPECT_EQ(std::to_string(player.goldNum), text("playerMoney")) << what;
    EXPECT_EQ(granted && c.kind == 1 ? 170 : 120, player.moneyNum) << what;
    EXPECT_EQ(std::to_string(player.moneyNum), text("playerDragonStone")) << what;
    EXPECT_EQ(granted && c.kind == 2 ? 53 : 3, player.friendNum) << what;
    EXPECT_EQ(0, player.friendship) << what;  // the friend points are not touched
    // The amount is added to the bag size, not set as the new size: 50 + 50 = 100.
    EXPECT_EQ(granted && c.kind == 3 ? 100 : 50, player.bagMaxSize) << what;
    if (granted && c.kind == 3) {
      EXPECT_EQ("13/100", text("playerCardNum")) << what;
    }
    // Kind 5 adds one card, and no other kind changes the bag.
    EXPECT_EQ(bagBefore + (granted && c.kind == 5 ? 1 : 0), gm->m_bagCardList.size()) << what;
    if (granted && c.kind == 5) {
      // The new card is stored under the reply's amount as its bag index, while its card id comes
      // from the added field.
      const CardBagCell* cell = gm->m_bagCellTable.get(50);
      ASSERT_NE(nullptr, cell) << what;
      EXPECT_EQ(101, cell->cardId);
      // The reply carries no level, skill level or experience, so a reward card starts with these
      // fixed values.
      EXPECT_EQ(1, cell->level);
      EXPECT_EQ(1, cell->skillLevel);
      EXPECT_EQ(0, cell->exp);
      EXPECT_EQ(-1, cell->teamPosition);
      EXPECT_EQ(50, cell->cardIndex);
    }

    // The taken mark survives paging away and back: only a granted claim keeps the button disabled.
    AchievementView* view = screenOfKind<AchievementView>();
    // The mark is stored in the view's own list, which the pages are filled from again after a
    // turn.
    EXPECT_EQ(granted ? 1 : 0, view->getCompletedList().at(0)->isAchieve) << what;
    // With 2 entries, two turns to the right go from 1 to 2 and back to 1, so the page of entry 1
    // is filled again from the list.
    ASSERT_TRUE(tap("buttonRight"));
    finishTurn();
    ASSERT_TRUE(tap("buttonRight"));
    finishTurn();
    EXPECT_EQ("achievement1", page(AchievementPages::kCentre)->getName()) << what;
    EXPECT_EQ(!granted, page(AchievementPages::kCentre)->getClaimButton()->isEnabled()) << what;
  }
}

TEST_F(AchievementTest, ARewardCardThatCannotJoinTheBagIsNotAdded) {
  auto cell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
  cell->cardId = 26;
  cell->bagIndex = 317;
  cell->cardIndex = 317;
  // Puts card 26 at bag index 317, so that the first reward below collides with it.
  gm->cardsAdd(ClassFactory::produceCard(cell.get()));
  ASSERT_EQ(1u, gm->m_bagCardList.size());

  openWith(infoReply({{1, 0}, {2, 0}}, {}));
  {
    stage::LogCapture log;
    // The reply is delivered without a tap on the claim button, since only the handling of the
    // reply matters here.
    deliver(rewardReply(0, 5, 317, 101));  // the bag index is taken
    EXPECT_TRUE(log.contains("in the bag already"));
  }
  // The card that was there first keeps its place; the reward card 101 does not replace it.
  EXPECT_EQ(26, gm->m_bagCellTable.get(317)->cardId);
  {
    stage::LogCapture log;
    // Index 318 is free, so the missing template is the only reason to refuse this card.
    deliver(rewardReply(0, 5, 318, 424242));  // no such template
    EXPECT_TRUE(log.contains("no template"));
  }
  // A refused card must be absent from both the cell table and the card list, as an entry in just
  // one of them would leave the two out of step.
  EXPECT_EQ(nullptr, gm->m_bagCellTable.get(318));
  EXPECT_EQ(1u, gm->m_bagCardList.size());
}

TEST_F(AchievementTest, EveryRewardReplyLowersTheClaimableCountButNeverBelowZero) {
  // Set before the screen opens, because the badge is expected to be visible right from the start.
  gm->m_claimableAchievements = 2;
  AchievementView* view = openWith(infoReply({{1, 0}, {2, 0}}, {}));
  EXPECT_TRUE(reachable("iconAchieveGet"));
  deliver(rewardReply(0, 4, 0));
  // The count goes from 2 to 1 on the first reply and to 0 on the second, which hides the badge.
  // The third would make it -1, but it stays at 0.
  EXPECT_EQ(1, gm->m_claimableAchievements);
  EXPECT_TRUE(reachable("iconAchieveGet"));
  deliver(rewardReply(-1, 1, 50));  // a failed reply too
  EXPECT_EQ(0, gm->m_claimableAchievements);
  EXPECT_FALSE(reachable("iconAchieveGet"));
  deliver(rewardReply(0, 4, 0));
  EXPECT_EQ(0, gm->m_claimableAchievements);
  // Both entries are still in the list, so the count is kept apart from it.
  EXPECT_FALSE(view->getCompletedList().empty());

  // Without a count the badge does not show.
  openWith(infoReply({{1, 0}}, {}));
  EXPECT_FALSE(reachable("iconAchieveGet"));
}

TEST_F(AchievementTest, AnEmptyShownListShowsNoPageTurnsNothingAndClaimsNothing) {
  struct Case {
    const char* name;
    GH::getAchieveInfo_res reply;
    bool pressCompletedTab;
  };
  // Three ways to end up with no page. The failed reply has entries in both lists, so it also
  // shows that a negative ret keeps them off the screen. In the last case the screen opens on the
  // uncompleted list and then changes to the empty completed one.
  const std::vector<Case> cases = {
      {"both lists empty", infoReply({}, {}), false},
      {"a failed reply", infoReply({{1, 0}}, {{2, {}}}, -1), false},
      {"an empty tab", infoReply({}, {{2, {21}}, {3, {}}}), true},
  };
  for (const Case& c : cases) {
    AchievementView* view = open();
    {
      stage::LogCapture log;
      deliver(c.reply);
      if (c.reply.ret() < 0) {
        EXPECT_TRUE(log.contains("Get Achievement Info Failed")) << c.name;
        EXPECT_FALSE(reachable("buttonFail")) << c.name;  // the tabs keep the file's state
        EXPECT_FALSE(reachable("buttonAchieve")) << c.name;
      }
    }
    EXPECT_FALSE(overlayShown()) << c.name;
    // Called directly, because the tab of an empty list is disabled and cannot be tapped.
    if (c.pressCompletedTab) view->achievementCompletedCallback(nullptr);
    EXPECT_EQ(0, view->getPages().pageCount()) << c.name;
    for (Role role : {AchievementPages::kLeft, AchievementPages::kCentre, AchievementPages::kRight})
      EXPECT_FALSE(page(role)->isVisible()) << c.name;
    // The arrow handlers are called directly too, and the swipe of 200 is well past the limit of
    // 80. On a list with entries each of them would start a turn.
    view->achievementMoveRightCallback(nullptr);
    view->achievementMoveLeftCallback(nullptr);
    swipe(-200);
    EXPECT_TRUE(view->getPages().isIdle()) << c.name;
    // The page number rests at 1 even though the page count is 0.
    EXPECT_EQ(1, view->getPages().currentPage()) << c.name;
    EXPECT_FLOAT_EQ(0, page(AchievementPages::kCentre)->getPositionX()) << c.name;
    // There is no entry in the centre to take a gift from; the call must simply return.
    view->showAchieveDetailInfo(1);
    deliver(rewardReply(0, 4, 0));  // a reward reply with no page to mark
    EXPECT_EQ(0u, sentCount("GH.getAchieveRewards_req")) << c.name;
  }
}

TEST_F(AchievementTest, TheTallLayoutPlacesThePagesAndThePopupHigher) {
  // The layout is chosen before the screen is opened, so that the pages and the popup are placed
  // for it.
  setUpLayout(true);
  AchievementView* view = openWith(infoReply({{1, 0}}, {}));
  EXPECT_FLOAT_EQ(130, page(AchievementPages::kCentre)->getPositionY());
  view->showAchieveDetailInfo(2);
  EXPECT_FLOAT_EQ(430, view->getGiftPopup()->getPositionX());
  // In the default layout the popup test finds the popup at a height of 210, so here it stands 120
  // higher.
  EXPECT_FLOAT_EQ(330, view->getGiftPopup()->getPositionY());
}

}  // namespace
