// The home carousel: its rules without the engine (ranking, places, drag, snap, taps, the touch band)
// and the ring on the home over the shipped resources (cells, pictures, a tap's profile request).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FriendInfo.h"
#include "engine/TouchDispatcher.h"
#include "friend_fixture.h"
#include "home/FightingCapacity.h"
#include "home/FriendRing.h"
#include "home/HomeLayer.h"
#include "home/RotateList.h"

namespace {

FriendRing::Cell friendOf(int id, int capacity) {
  FriendRing::Cell cell;
  cell.id = id;
  cell.kind = -1;
  cell.capacity = capacity;
  cell.name = "f" + std::to_string(id);
  return cell;
}

FriendRing::Cell player(int capacity) {
  FriendRing::Cell cell;
  cell.id = 1001;
  cell.kind = 0;
  cell.capacity = capacity;
  return cell;
}

std::vector<int> capacities(const FriendRing& ring) {
  std::vector<int> out;
  for (const FriendRing::Cell& c : ring.ranking()) out.push_back(c.isBlank() ? -2 : c.capacity);
  return out;
}

// Ranking and places: one table of friend lists.
TEST(FriendRingTest, ThePlayerIsRankedAmongTheFriendsAndTheRingLaidOut) {
  struct Case {
    const char* what;
    std::vector<int> friends;
    int player;
    std::vector<int> ranked;  // capacities in rank order, -2 an empty cell
    int own;
    std::vector<float> xs;  // by rank index
  };
  const Case cases[] = {
      {"900, 500, 500 and the player at 500",
       {500, 900, 500},
       500,
       {900, 500, 500, 500, -2, -2, -2, -2},
       1,
       {190, 320, 450, 580, 710, -200, -70, 60}},
      {"8 stronger friends",
       {10, 20, 30, 40, 50, 60, 70, 80},
       5,
       {80, 70, 60, 50, 40, 30, 20, 10, 5},
       8,
       {450, 580, 710, 840, -200, -70, 60, 190, 320}},
      {"no friend",
       {},
       3100,
       {3100, -2, -2, -2, -2, -2, -2, -2},
       0,
       {320, 450, 580, 710, -200, -70, 60, 190}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<FriendRing::Cell> friends;
    for (size_t i = 0; i < c.friends.size(); ++i)
      friends.push_back(friendOf(2000 + static_cast<int>(i), c.friends[i]));
    FriendRing ring;
    ring.build(friends, player(c.player));
    EXPECT_EQ(c.ranked, capacities(ring));
    EXPECT_EQ(c.own, ring.ownIndex());
    EXPECT_EQ(c.own, ring.centreIndex());
    EXPECT_EQ(1001, ring.ranking()[static_cast<size_t>(c.own)].id);
    ASSERT_EQ(c.xs.size(), ring.ranking().size());
    for (size_t i = 0; i < c.xs.size(); ++i) EXPECT_EQ(c.xs[i], ring.cellX(static_cast<int>(i))) << i;
    // The ring order is left to right.
    for (size_t i = 1; i < ring.ringOrder().size(); ++i)
      EXPECT_LT(ring.cellX(ring.ringOrder()[i - 1]), ring.cellX(ring.ringOrder()[i]));
  }
  // Equal capacities: the player goes before the friends of the same capacity, who keep their order.
  FriendRing ring;
  ring.build({friendOf(1, 500), friendOf(2, 900), friendOf(3, 500)}, player(500));
  EXPECT_EQ(2, ring.ranking()[0].id);
  EXPECT_EQ(1, ring.ranking()[2].id);
  EXPECT_EQ(3, ring.ranking()[3].id);
}

// Drags snap to whole cells and show the capacity of the cell coming to the centre; past a whole cell
// the ring rotates, wrapping both ways; taps and the touch band.
TEST(FriendRingTest, DragsSnapRotateAndWrap) {
  FriendRing ring;
  ring.build({friendOf(1, 900), friendOf(2, 500), friendOf(3, 400)},
             player(600));  // 900, me, 500, 400, 4 empty
  FriendRing::Move move = ring.drag(100, 170, 600, false);
  EXPECT_TRUE(move.inBand);
  EXPECT_EQ(70, move.dx);
  EXPECT_EQ(900, move.shownCapacity);  // the left neighbour
  bool tap = true;
  EXPECT_EQ(60, ring.release(100, 170, &tap));
  EXPECT_FALSE(tap);
  EXPECT_EQ(130, ring.dragOffset());

  FriendRing back;
  back.build({friendOf(1, 900), friendOf(2, 500)}, player(600));
  move = back.drag(100, 160, 600, false);
  EXPECT_EQ(600, move.shownCapacity);
  EXPECT_EQ(-60, back.release(100, 160, &tap));
  EXPECT_EQ(0, back.dragOffset());

  // At 130 the next move rotates the rightmost cell to the front: the centre moves one back.
  const int rightmost = ring.ringOrder().back();
  const float leftX = ring.cellX(ring.ringOrder().front());
  move = ring.drag(170, 171, 600, false);
  EXPECT_EQ(0, ring.centreIndex());
  EXPECT_EQ(rightmost, ring.ringOrder().front());
  EXPECT_EQ(leftX - 130, ring.cellX(rightmost));
  // One more whole cell to the right wraps the centre to the last cell.
  ring.drag(171, 301, 600, false);
  ring.drag(301, 302, 600, false);
  EXPECT_EQ(ring.count() - 1, ring.centreIndex());
  EXPECT_EQ(0, ring.getFighting(ring.centreIndex()));  // an empty cell
  // And back to the left past the start wraps to 0.
  FriendRing left;
  left.build({friendOf(1, 900)}, player(100));  // 900, me, 6 empty: centre 1
  left.drag(300, 100, 600, false);              // -200: the cell after the centre is shown
  left.drag(100, 99, 600, false);               // rotates: the centre moves one on
  EXPECT_EQ(2, left.centreIndex());
  for (int i = 0; i < 6; ++i) {
    left.drag(99, -31, 600, false);
    left.drag(-31, -32, 600, false);
  }
  EXPECT_EQ(0, left.centreIndex());
  EXPECT_EQ(900, left.getFighting(0));
  EXPECT_EQ(900, left.getFighting(-8));
  EXPECT_EQ(100, left.getFighting(9));
  EXPECT_EQ(0, left.getFighting(10));

  // Taps: a release within 9 points of the start in x is a tap, also after moves; 10 is not.
  struct TapCase {
    float dx;
    bool tap;
  };
  for (const TapCase& c : {TapCase{9, true}, TapCase{-9, true}, TapCase{10, false}, TapCase{0, true}}) {
    FriendRing t;
    t.build({}, player(1));
    t.drag(200, 200 + c.dx, 600, false);
    t.release(200, 200 + c.dx, &tap);
    EXPECT_EQ(c.tap, tap) << c.dx;
    EXPECT_TRUE(t.tapAllowed());
  }
  FriendRing still;
  still.build({}, player(1));
  still.release(5, 5, &tap);  // no moves
  EXPECT_TRUE(tap);

  // The band: y 440 to 860, moved up by 176 on the tall layout.
  struct BandCase {
    float y;
    bool tall;
    bool inBand;
  };
  for (const BandCase& c :
       {BandCase{430, false, false}, BandCase{440, false, true}, BandCase{860, false, true},
        BandCase{861, false, false}, BandCase{430 + 176, true, false}, BandCase{440 + 176, true, true},
        BandCase{1036, true, true}, BandCase{1037, true, false}}) {
    FriendRing b;
    b.build({}, player(1));
    move = b.drag(0, 50, c.y, c.tall);
    EXPECT_EQ(c.inBand, move.inBand) << c.y << (c.tall ? " tall" : " short");
    EXPECT_EQ(c.inBand ? 50 : 0, b.dragOffset());
    EXPECT_FALSE(b.tapAllowed());
  }
}

class FriendRingViewTest : public ghtest::FriendScreenTest {
 protected:
  void resetState() override {
    FriendScreenTest::resetState();
    gm->m_loginAwardPending = 0;
    gm->m_dailyGiftPending = 0;
  }
  HomeLayer* homeWithRing() {
    {
      stage::LogCapture quiet;
      SceneFactory::make<GotoHomeView>()->createHomeScene();
      step();
      for (const PlayerFixture::Friend& f : player.friends) {
        FriendInfo* info = FriendInfo::create();
        info->friendId = f.id;
        info->name = f.name;
        info->mainCardId = f.mainCardId;
        info->fightCapacity = f.fightCapacity;
        gm->m_friendTable.set(f.id, info);
      }
      gm->m_friendTable.get(2002)->mainCardId = 999999;  // no template: no picture
      deliver(player.indexReply());
    }
    return screenOfKind<HomeLayer>();
  }
  using PlayerFixture = ghtest::PlayerFixture;
};

TEST_F(FriendRingViewTest, TheRingsCellsAndATapOnAPicture) {
  HomeLayer* home = homeWithRing();
  ASSERT_NE(nullptr, home);
  auto* ring = dynamic_cast<RotateList*>(home->getRing());
  ASSERT_NE(nullptr, ring);
  EXPECT_EQ(stage::Point(0, 670), ring->getPosition());
  EXPECT_EQ(-1, ring->getZOrder());
  ASSERT_EQ(8, ring->getShowCount());
  const std::vector<std::string> names = {"ring2003",   "ring2001",   "ring1001",   "ring2002",
                                          "ringEmpty1", "ringEmpty2", "ringEmpty3", "ringEmpty4"};
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], ring->getRankingList().at(i)->getName());
  auto* di = dynamic_cast<FightingCapacity*>(named("ring2003"));
  auto* cy = dynamic_cast<FightingCapacity*>(named("ring2002"));
  auto* own = dynamic_cast<FightingCapacity*>(named("ring1001"));
  auto* empty = dynamic_cast<FightingCapacity*>(named("ringEmpty1"));
  ASSERT_TRUE(di && cy && own && empty);
  EXPECT_EQ("1", stage::inspect::textOf(di->getChildByName("rankNumber")));
  EXPECT_EQ("Di", stage::inspect::textOf(di->getChildByName("playerName")));
  EXPECT_EQ(gm->getCardProperty(305)->image_feature, stage::inspect::imageOf(di->getPlayerImage()));
  EXPECT_EQ(nullptr, cy->getPlayerImage()->getTexture());  // Cy's main card has no template
  EXPECT_EQ(stage::Color3B(255, 255, 0), own->getChildByName("playerName")->getColor());
  EXPECT_FALSE(empty->getChildByName("rankNumber")->isVisible());
  EXPECT_TRUE(home->isTouchEnabled());
  EXPECT_EQ(HomeLayer::kTouchPriority, home->getTouchPriority());

  // A tap on Di's picture asks for Di's profile under the waiting overlay; on an empty cell's picture
  // nothing.
  transport.clear();
  tapAt(centreOf(di->getPlayerImage()));
  ASSERT_EQ(1u, sentCount("GH.FriendDetail_req"));
  EXPECT_EQ(2003, lastSent<GH::FriendDetail_req>().friendid());
  EXPECT_TRUE(overlayShown());
  gm->getConnectWaitingView()->setNetWorkConnection(0);
  transport.clear();
  // Below its add button, on the picture.
  const stage::Point emptyPicture =
      empty->convertToWorldSpace(empty->getPlayerImage()->getPosition() - stage::Point(0, 60));
  director()->getTouchDispatcher()->touchBegan(emptyPicture, 1);
  director()->getTouchDispatcher()->touchEnded(emptyPicture, 1);
  step();
  ASSERT_EQ(home, screenOfKind<HomeLayer>());
  EXPECT_EQ(0u, sentCount("GH.FriendDetail_req"));

  // A drag of 70 to the right shows the left neighbour's capacity and snaps a cell further.
  stage::TouchDispatcher* touches = director()->getTouchDispatcher();
  const float x0 = ring->getPositionX();
  touches->touchBegan(stage::Point(300, 700), 2);
  touches->touchMoved(stage::Point(370, 700), 2);
  EXPECT_EQ(std::to_string(player.friends[0].fightCapacity), text("playerFightNumber"));  // Bo, 4200
  touches->touchEnded(stage::Point(370, 700), 2);
  advance(0.1);
  EXPECT_FLOAT_EQ(x0 + 130, ring->getPositionX());
  EXPECT_EQ(0u, sentCount("GH.FriendDetail_req"));
}

// Touches before the ring is built do nothing (a bulletin board's close may turn them on).
TEST_F(FriendRingViewTest, TouchesDoNothingWithoutARing) {
  {
    stage::LogCapture quiet;
    SceneFactory::make<GotoHomeView>()->createHomeScene();
    step();
  }
  HomeLayer* home = screenOfKind<HomeLayer>();
  ASSERT_NE(nullptr, home);
  ASSERT_EQ(nullptr, home->getRing());
  gm->getConnectWaitingView()->setNetWorkConnection(0);
  home->setTouchEnabled(true);
  transport.clear();
  stage::TouchDispatcher* touches = director()->getTouchDispatcher();
  touches->touchBegan(stage::Point(300, 700), 1);
  touches->touchMoved(stage::Point(400, 700), 1);
  touches->touchEnded(stage::Point(300, 700), 1);
  step();
  EXPECT_TRUE(sentNames().empty());
  EXPECT_EQ("0", text("playerFightNumber"));
}

}  // namespace
