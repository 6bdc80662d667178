// The rows of other players and the profile popup over the shipped resources with a recording
// transport: what each row's buttons ask, the teammate row's replies, the popup's cards, touches and
// title, and its close on each screen that shows it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/FriendHelpers.h"
#include "core/FriendInfo.h"
#include "core/TipsLabel.h"
#include "engine/TouchDispatcher.h"
#include "friend_fixture.h"
#include "home/Applied.h"
#include "home/Apply.h"
#include "home/Applynew.h"
#include "home/FriendCell.h"
#include "home/FriendDetailView.h"
#include "home/HomeLayer.h"
#include "home/HomeTouch.h"
#include "home/Request.h"

namespace {

using ghtest::FriendScreenTest;

// Each test puts rows or a screen in place, then either presses a callback and reads what the
// transport recorded, or hands in a built reply through quietly and reads the nodes it changed.
// The scene has to be running before teammateRow is called, because that helper adds its row to
// the running scene. Profile replies come from profile, and popup finds the view they open on the
// friends screen. After a close the view has to be looked up again, since the next reply opens
// another one.
class FriendRowsTest : public FriendScreenTest {
 protected:
  // A teammate row on the running scene.
  Applynew* teammateRow(int friendId, int isFriend = 0) {
    stage::LogCapture quiet;
    Applynew* row = CreateApplynewItem::createApplynewListItem();
    if (row == nullptr) return nullptr;
    // The 3 and the 1 are the starting praise and step counts: the reply test reads 3, then 4
    // after a praise, and 2 after a step.
    row->initData("Bo", "head_card_500.png", 8, friendId, 101, 3, 1, isFriend);
    stage::Director::getInstance()->getRunningScene()->addChild(row);
    return row;
  }
  static GH::FriendDetail_res profile(int cards) {
    GH::FriendDetail_res reply;
    reply.set_ret(-5);  // not looked at
    reply.set_friendid("2003");
    reply.set_friendname("Di");
    reply.set_friendsignature("hello there");
    reply.set_friendlevel(20);
    reply.set_friendfightcapacity(5100);
    // Zero minutes since the last login is what makes the popup show the "ingame" text.
    reply.set_lefttimes(0);
    reply.set_popularitynum(3);
    for (int i = 0; i < cards; ++i) {
      auto* card = reply.add_friendcard();
      // The ids alternate, so three cards carry 101, 203, 101. Both ids have templates, so none of
      // these cards is left out unless a test changes its id.
      card->set_id(i % 2 == 0 ? 101 : 203);
      card->set_lv(3);
      card->set_skill_lv(1);
      card->set_cardindex(i + 1);
    }
    return reply;
  }
  // This looks under the node named "Friend", so it finds the popup on the friends screen only. On
  // the home the popup is a child of the running scene and is searched for there.
  FriendDetailView* popup() const { return stage::inspect::childOfKind<FriendDetailView>(named("Friend")); }
};

// Every row's buttons and what they send.
TEST_F(FriendRowsTest, EachRowButtonSendsItsRequest) {
  runScene();
  stage::LogCapture quiet;
  // Unlike the teammate row, these rows get no parent here, so the RefPtr is what keeps them alive
  // while the lambdas below use them.
  stage::RefPtr<Apply> apply(CreateApplyItem::createApplyListItem());
  stage::RefPtr<Applied> applied(CreateAppliedItem::createAppliedListItem());
  stage::RefPtr<Request> request(CreateRequestItem::createRequestListItem());
  stage::RefPtr<Applynew> mate(teammateRow(7007));
  stage::RefPtr<FriendCell> cell(CreateFriendItem::createFriendListItem());
  ASSERT_TRUE(apply && applied && request && mate && cell);
  apply->initData("Hal", "x.png", 12, 7001, 90, 0, 26);
  applied->initData("Eve", "x.png", 11, 7002, 1440, 0, 305);
  request->initData("Fay", "x.png", 7, 7003, 45, 0, 101);
  cell->initData("Bo", "x.png", 15, 7005, 30, 0, 101);
  struct Case {
    const char* what;
    std::function<void()> press;
    const char* request;
    int friendId;
    int type;  // the managed-friend type, the praise's good type; unused for a profile
  };
  const Case cases[] = {
      {"apply", [&] { apply->friendApplyCallback(nullptr); }, "GH.SendManagedFriendInfo_req", 7001, 0},
      {"cancel", [&] { applied->cancelCallback(nullptr); }, "GH.SendManagedFriendInfo_req", 7002, 2},
      {"agree", [&] { request->agreeCallback(nullptr); }, "GH.SendManagedFriendInfo_req", 7003, 3},
      {"refuse", [&] { request->refuseCallback(nullptr); }, "GH.SendManagedFriendInfo_req", 7003, 4},
      {"teammate apply", [&] { mate->friendApplyCallback(nullptr); }, "GH.SendManagedFriendInfo_req", 7007,
       0},
      {"praise", [&] { mate->praise(nullptr); }, "GH.SendGood_req", 7007, 1},
      {"step", [&] { mate->step(nullptr); }, "GH.SendGood_req", 7007, -1},
      {"search profile", [&] { apply->detailCallback(nullptr); }, "GH.FriendDetail_req", 7001, 0},
      {"application profile", [&] { applied->detailCallback(nullptr); }, "GH.FriendDetail_req", 7002, 0},
      {"request profile", [&] { request->detailCallback(nullptr); }, "GH.FriendDetail_req", 7003, 0},
      {"teammate profile", [&] { mate->detailCallback(nullptr); }, "GH.FriendDetail_req", 7007, 0},
      {"friend profile", [&] { cell->detailCallback(nullptr); }, "GH.FriendDetail_req", 7005, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying the record first lets the comparison below prove that one press sends exactly one
    // request. It also drops the request the teammate row sent when it was made.
    transport.clear();
    // The callbacks are called directly with a null sender, so they must work without looking at
    // the pressed item.
    c.press();
    ASSERT_EQ(std::vector<std::string>{c.request}, sentNames());
    // As a std::string the name is compared by content; comparing the const char pointers would
    // compare addresses.
    const std::string name = c.request;
    if (name == "GH.SendManagedFriendInfo_req") {
      EXPECT_EQ(c.friendId, lastSent<GH::SendManagedFriendInfo_req>().friendindex());
      EXPECT_EQ(c.type, lastSent<GH::SendManagedFriendInfo_req>().requesttype());
      EXPECT_EQ(ghtest::kPlayerUid, lastSent<GH::SendManagedFriendInfo_req>().uid());
    } else if (name == "GH.SendGood_req") {
      EXPECT_EQ(c.friendId, lastSent<GH::SendGood_req>().targetplayer());
      EXPECT_EQ(c.type, lastSent<GH::SendGood_req>().goodtype());
    } else {
      EXPECT_EQ(c.friendId, lastSent<GH::FriendDetail_req>().friendid());
    }
  }
  // The praise case sent 1 and the step case after it sent -1, and the later profile press leaves
  // that last action alone.
  EXPECT_EQ(-1, mate->getLastAction());
  // The rows' names and times: the other rows' month threshold is 10040.
  EXPECT_EQ("apply7001", apply->getName());
  // 1440 minutes are 24 * 60, exactly one day, and well below the month threshold.
  EXPECT_EQ("1" + gm->m_textTable->day, stage::inspect::textOf(applied->getChildByName("playerLastTime")));
  EXPECT_EQ(stage::Point(72, 80), applied->getHead()->getPosition());
  EXPECT_EQ(stage::Point(70, 80), request->getHead()->getPosition());
  // The head comes from the template of card 305, the last argument of initData, not from the
  // "x.png" passed as the icon name.
  EXPECT_EQ(gm->getCardProperty(305)->image_head, stage::inspect::imageOf(applied->getHead()));
}

// The teammate row's replies: every row hears them, only the row of the reply's player changes.
TEST_F(FriendRowsTest, TeammateRowsTakeOnlyTheirOwnReplies) {
  runScene();
  Applynew* bo = teammateRow(2002);
  Applynew* cy = teammateRow(3003);
  ASSERT_TRUE(bo && cy);
  // Making a row already sends a request, which tests counting requests have to allow for.
  EXPECT_EQ(2u, sentCount("GH.getTeammate_req"));  // one per row made
  auto praiseEnabled = [](Applynew* row) {
    return static_cast<stage::MenuItem*>(row->getChildByTag(1)->getChildByName("buttonPraise"))->isEnabled();
  };
  // The reply below is given no good type, so each row has to remember its own last action: a
  // praise for bo, a step for cy.
  bo->praise(nullptr);
  cy->step(nullptr);
  GH::SendGood_res good;
  // For this reply 0 is the failure, the reverse of the managed-friend reply further down, where 0
  // is the success.
  good.set_ret(0);
  good.set_targetplayer(2002);
  quietly(good);
  EXPECT_TRUE(praiseEnabled(bo));
  EXPECT_EQ(3, bo->getPraiseCount());
  EXPECT_FALSE(overlayShown());

  good.set_ret(2);  // any value but 0 succeeds
  good.set_targetplayer(3003);
  quietly(good);
  EXPECT_TRUE(praiseEnabled(bo));
  EXPECT_EQ(3, bo->getPraiseCount());
  // A step uses up the praise button as well, although the praise count is not what changed.
  EXPECT_FALSE(praiseEnabled(cy));
  EXPECT_EQ(2, cy->getStepCount());
  EXPECT_EQ("2", stage::inspect::textOf(cy->getChildByName("stepNumber")));
  good.set_targetplayer(2002);
  // Even -1 counts as a success here, so bo's praise count goes from 3 to 4.
  good.set_ret(-1);
  quietly(good);
  EXPECT_EQ(4, bo->getPraiseCount());
  EXPECT_EQ("4", stage::inspect::textOf(bo->getChildByName("praiseNumber")));
  EXPECT_FALSE(praiseEnabled(bo));

  GH::SendManagedFriendInfo_res managed;
  managed.set_ret(0);
  managed.set_requesttype(0);
  managed.set_friendid(3003);
  quietly(managed);
  auto applyEnabled = [](Applynew* row) {
    return static_cast<stage::MenuItem*>(row->getChildByTag(1)->getChildByName("buttonApply"))->isEnabled();
  };
  EXPECT_TRUE(applyEnabled(bo));
  EXPECT_FALSE(applyEnabled(cy));
  // A refusal: each row on stage shows its own copy of the limit hint, the buttons stay.
  managed.set_ret(-1);
  managed.set_maxnum("Full: ");
  managed.set_highlightmaxnum("30");
  stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
  // The count is taken before the refusal so that only the hints it adds are measured.
  const size_t before = scene->getChildrenCount();
  quietly(managed);
  // The reply still names player 3003, yet both bo and cy add a hint: a refusal is not filtered by
  // player as a success is.
  EXPECT_EQ(before + 2, scene->getChildrenCount());
  EXPECT_TRUE(applyEnabled(bo));

  Applynew* friendRow = teammateRow(4004, 1);
  EXPECT_TRUE(friendRow->getChildByName("iconFriend")->isVisible());
  EXPECT_FALSE(friendRow->getChildByTag(1)->getChildByName("buttonApply")->isVisible());
  EXPECT_FALSE(applyEnabled(friendRow));
}

// The popup's cards: the leader with its head, two rows of six; an unknown card is left out.
TEST_F(FriendRowsTest, ThePopupLaysOutTheTeamAndSkipsUnknownCards) {
  Friend* screen = openFriends();
  deliverList(0);
  // Thirteen cards fill the layout exactly: one leader and two rows of six.
  quietly(profile(13));
  FriendDetailView* view = popup();
  ASSERT_NE(nullptr, view);
  EXPECT_EQ(100, view->getZOrder());
  EXPECT_TRUE(screen->getDimmer()->isShown());
  EXPECT_FALSE(overlayShown());
  ASSERT_EQ(13u, view->getCards().size());
  auto at = [&](size_t i) { return view->getCards().at(i)->getCardNode()->getPosition(); };
  // Index 0 is the leader, standing apart. Indexes 1 and 6 are the ends of the upper row, 7 and 12
  // those of the lower row, which has the same x range 140 points further down.
  EXPECT_EQ(stage::Point(-250, -140), at(0));
  EXPECT_EQ(stage::Point(-160, -70), at(1));
  EXPECT_EQ(stage::Point(255, -70), at(6));
  EXPECT_EQ(stage::Point(-160, -210), at(7));
  EXPECT_EQ(stage::Point(255, -210), at(12));
  EXPECT_FLOAT_EQ(5.0f / 13.0f, view->getCards().at(3)->getCardNode()->getScaleX());
  EXPECT_EQ("Di", stage::inspect::textOf(view->getChildByName("playerName")));
  EXPECT_EQ("20", stage::inspect::textOf(view->getChildByName("playerLv")));
  EXPECT_EQ("5100", stage::inspect::textOf(view->getChildByName("playerFightNumber")));
  EXPECT_EQ("hello there", stage::inspect::textOf(view->getChildByName("playerSign")));
  EXPECT_EQ(gm->m_textTable->ingame, stage::inspect::textOf(view->getChildByName("leftTime")));
  EXPECT_EQ("2003", stage::inspect::textOf(view->getChildByName("playerID")));
  EXPECT_FALSE(stage::inspect::textOf(view->getChildByName("playerTitle")).empty());

  view->closeButtonClickButton(nullptr);
  EXPECT_FALSE(screen->getDimmer()->isShown());
  EXPECT_EQ(nullptr, popup());

  GH::FriendDetail_res odd = profile(3);
  // The indexes are zero-based, so cards 1 and 2 become unknown and the leader at 0 is the one
  // card left.
  odd.mutable_friendcard(1)->set_id(999999);
  odd.mutable_friendcard(2)->set_id(-1);
  quietly(odd);
  view = popup();
  ASSERT_NE(nullptr, view);
  ASSERT_EQ(1u, view->getCards().size());
  view->closeButtonClickButton(nullptr);
  quietly(profile(0));  // an empty team: the popup without cards
  ASSERT_NE(nullptr, popup());
  EXPECT_TRUE(popup()->getCards().empty());
}

// A tap on a card opens the card-detail popup; a move step above 10 points is no tap, small steps are.
TEST_F(FriendRowsTest, APopupCardOpensOnATapNotAfterAQuickMove) {
  openFriends();
  quietly(profile(2));
  FriendDetailView* view = popup();
  ASSERT_NE(nullptr, view);
  stage::Node* card = view->getCards().at(1)->getCardNode();
  // The dispatcher is given world points, while the card's position is relative to the popup.
  const stage::Point centre = view->convertToWorldSpace(card->getPosition());
  stage::TouchDispatcher* touches = director()->getTouchDispatcher();
  stage::Layer* detail = gm->getCardInfoView();
  ASSERT_NE(nullptr, detail);
  // The detail view belongs to the game manager and may already be visible; hiding it first makes
  // its visibility proof of the tap.
  detail->setVisible(false);
  {
    stage::LogCapture quiet;
    touches->touchBegan(centre + stage::Point(-15, 0), 1);
    touches->touchMoved(centre, 1);  // one step of 15 points
    // The touch ends on the card's centre, so only the size of the move step can keep the card
    // closed.
    touches->touchEnded(centre, 1);
  }
  EXPECT_FALSE(detail->isVisible());
  {
    stage::LogCapture log;
    touches->touchBegan(centre + stage::Point(-30, 0), 1);
    // Five steps of 6 points go from -30 through -24, -18, -12 and -6 to 0. The sum of 30 is far
    // above 10, but no single step is, so the limit applies to each step and not to the distance
    // travelled.
    for (int i = 1; i <= 5; ++i) touches->touchMoved(centre + stage::Point(-30 + 6 * i, 0), 1);
    touches->touchEnded(centre, 1);
    EXPECT_TRUE(log.contains(" friend card  touch "));
  }
  EXPECT_TRUE(detail->isVisible());
}

// The close undoes what the showing screen did: the home's touches and mask.
TEST_F(FriendRowsTest, ThePopupsCloseOnTheHomeGivesTheHomeItsTouchesBack) {
  {
    stage::LogCapture quiet;
    SceneFactory::make<GotoHomeView>()->createHomeScene();
    step();
  }
  auto* home = screenOfKind<HomeLayer>();
  ASSERT_NE(nullptr, home);
  // Touches are switched on explicitly, so finding them off below is the popup's doing.
  home->setTouchEnabled(true);
  quietly(profile(1));
  auto* view =
      stage::inspect::childOfKind<FriendDetailView>(stage::Director::getInstance()->getRunningScene());
  ASSERT_NE(nullptr, view);
  // On the home the popup sits at z 12, against 100 on the friends screen.
  EXPECT_EQ(12, view->getZOrder());
  EXPECT_EQ(stage::Point(320, 530), view->getPosition());
  EXPECT_FALSE(home->isTouchEnabled());
  HomeTouch* mask = home->getMask();
  EXPECT_TRUE(mask->isVisible());
  // The mask is visible but fully transparent, so the home is covered without being darkened.
  EXPECT_EQ(0, mask->getOpacity());
  EXPECT_FALSE(overlayShown());
  view->closeButtonClickButton(nullptr);
  EXPECT_TRUE(home->isTouchEnabled());
  EXPECT_FALSE(mask->isVisible());
  EXPECT_EQ(nullptr,
            stage::inspect::childOfKind<FriendDetailView>(stage::Director::getInstance()->getRunningScene()));
}

}  // namespace
