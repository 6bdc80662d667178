// The special events over the shipped resources, with a recording transport: the screen's own goods
// request, the mask, the event battles behind their click guard, the bulletin popup and the coin
// achievements popup with their close buttons, and the coin rows read from the event table.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/ScreenLinks.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Probe.h"
#include "engine/SceneValidator.h"
#include "home/NewNotice.h"
#include "home/ScoreAchieve.h"
#include "home/SpecialEvent.h"
#include "home/eventTouch.h"
#include "home/scoreCell.h"
#include "proto/Glimmerhold.pb.h"
#include "support/screen_fixture.h"

namespace {

// Opens the special event screen with its scene change to the battles replaced by a recorder, then
// drives it by button presses, delivered replies and a clock the tests move themselves. The popups
// are reached through the screen and the mask through the running scene. Closing a popup rebuilds
// the screen, so tests look these objects up again afterwards instead of keeping old pointers.
class SpecialEventTest : public ghtest::ScreenTest {
 protected:
  void resetState() override {
    ScreenTest::resetState();
    opened.clear();
    // The room type is read when the opener is called, not when it is set. An entry such as "quest
    // 3" thus shows the type the handler had stored by the time it opened the scene.
    ScreenLinks::setSceneOpener(ScreenLinks::kQuestScene,
                                [this] { opened.push_back("quest " + std::to_string(gm->m_roomType)); });
  }
  // Goes through the same factory as the game, then takes one step so that the screen is on stage
  // before it is looked up. The log is captured only while the screen is being made.
  SpecialEvent* open() {
    {
      stage::LogCapture quiet;
      SceneFactory::make<gotoSpecialEvent>()->createSpecialEventView();
      step();
    }
    return screenOfKind<SpecialEvent>();
  }
  // Null when the running scene has no child with this tag, or one of another kind. It is looked
  // up anew on each call because a rebuilt screen brings a new scene tree.
  eventTouch* mask() const {
    return dynamic_cast<eventTouch*>(stage::Director::getInstance()->getRunningScene()->getChildByTag(99));
  }
  // The clock takes seconds, so 2999 becomes 2.999. Dividing by 1000.0 keeps the fraction, which
  // an integer division would drop.
  void advanceMs(int ms) { advance(ms / 1000.0); }

  std::vector<std::string> opened;
};

GH::getCoinAchievement_res coinReply(int ret, int reached) {
  GH::getCoinAchievement_res reply;
  reply.set_ret(ret);
  reply.set_achievementid(reached);
  return reply;
}

// The title is fixed, so a test can look for it in the entry's label whatever the content is.
GH::getEventBulletin_res bulletinReply(int ret, const std::string& content) {
  GH::getEventBulletin_res reply;
  reply.set_ret(ret);
  reply.set_title("Harvest festival");
  reply.set_content(content);
  return reply;
}

TEST_F(SpecialEventTest, ItsSceneFilesBindEveryNameOfTheirTables) {
  stage::LogCapture quiet;
  // None of the four is put on stage here. Each is only created for its binding table, which is
  // checked against its own scene file.
  stage::RefPtr<SpecialEvent> event(SpecialEvent::create());
  EXPECT_EQ("", stage::SceneValidator::report("specialEventLayer.ccbi", event->sceneBindings()));
  stage::RefPtr<NewNotice> notice(NewNotice::create());
  EXPECT_EQ("", stage::SceneValidator::report("notice.ccbi", notice->sceneBindings()));
  stage::RefPtr<ScoreAchieve> score(ScoreAchieve::create());
  EXPECT_EQ("", stage::SceneValidator::report("scoreAchievement.ccbi", score->sceneBindings()));
  stage::RefPtr<scoreCell> row(scoreCell::create());
  EXPECT_EQ("", stage::SceneValidator::report("scoreAchieveNode.ccbi", row->sceneBindings()));
}

TEST_F(SpecialEventTest, ItAsksForTheGoodsWhenMadeAndOnlyLogsTheReply) {
  SpecialEvent* event = open();
  ASSERT_NE(nullptr, event);
  EXPECT_EQ(1u, sentCount("GH.getEventExchangeGoods_req"));
  // The screen does not become the current view, unlike the settings and the shop; tests find it
  // by its kind.
  EXPECT_EQ(nullptr, gm->getCurrentView());
  ASSERT_NE(nullptr, mask());
  // The mask exists from the start but is hidden and takes no touches, so it does not block the
  // buttons until a popup opens.
  EXPECT_FALSE(mask()->isVisible());
  EXPECT_FALSE(mask()->isTouchEnabled());
  EXPECT_EQ(eventTouch::kDepth, mask()->getZOrder());

  GH::getEventExchangeGoods_res goods;
  goods.set_ret(1);
  goods.set_exa(3);
  goods.set_exb(4);
  // One entry in one of the lists is enough to see that the reply's entries are gone through; its
  // card id must turn up in the log.
  auto* entry = goods.add_exgoods3();
  entry->set_goodid(9);
  entry->set_cardid(203);
  {
    stage::LogCapture log;
    deliver(goods);
    EXPECT_TRUE(log.contains("event goods ret 1"));
    EXPECT_TRUE(log.contains("event goods cardId 203"));
  }
  EXPECT_TRUE(reachable("gotoExchangeShop"));
  // Still one: the reply does not make the screen ask again.
  EXPECT_EQ(1u, sentCount("GH.getEventExchangeGoods_req"));
}

TEST_F(SpecialEventTest, TheTallLayoutRaisesTheMenuAndTheTitle) {
  const float menuY = 0;
  const float titleY = 720;
  open();
  EXPECT_FLOAT_EQ(menuY, screenOfKind<SpecialEvent>()->getChildByTag(1)->getPositionY());
  // The second screen is opened after the switch to the tall layout. Its menu then stands at 0 +
  // 55 and its title at 720 + 80 = 800.
  setUpLayout(true);
  SpecialEvent* event = open();
  EXPECT_FLOAT_EQ(menuY + 55, event->getChildByTag(1)->getPositionY());
  EXPECT_FLOAT_EQ(titleY + 80, event->getChildByTag(7)->getPositionY());
}

TEST_F(SpecialEventTest, TheEventBattlesIgnoreAPressWithin3000Ms) {
  SpecialEvent* event = open();
  // Set to something other than 3, so that "quest 3" can only come from the handler.
  gm->m_roomType = 1;
  ASSERT_TRUE(tap("gotoBattleList"));  // through its button
  EXPECT_EQ(std::vector<std::string>{"quest 3"}, opened);
  // The presses below come at exact times: the handler as the button calls it.
  advanceMs(3000);
  gm->m_roomType = 1;
  {
    stage::LogCapture quiet;
    // This press comes 3000 ms after the one through the button and is accepted, so the limit
    // itself is no longer inside the guard.
    event->gotoBattleList(nullptr);
    advanceMs(2999);
    // One millisecond short, so it opens nothing.
    event->gotoBattleList(nullptr);
    EXPECT_EQ(2u, opened.size());
    // Now 3000 ms have passed since the last accepted press, and the next one opens. Had the
    // ignored press restarted the wait, only 1 ms would have passed and it would be ignored too.
    advanceMs(1);
    event->gotoBattleList(nullptr);
  }
  EXPECT_EQ((std::vector<std::string>{"quest 3", "quest 3", "quest 3"}), opened);
}

TEST_F(SpecialEventTest, AnEmptyBulletinFillsTheBaseHeight) {
  open();
  ASSERT_TRUE(tap("openIntroNode"));
  EXPECT_TRUE(mask()->isVisible());
  EXPECT_TRUE(mask()->isTouchEnabled());
  auto* notice = dynamic_cast<NewNotice*>(screenOfKind<SpecialEvent>()->getPopup());
  ASSERT_NE(nullptr, notice);
  // The popup hangs on the mask, not on the screen, so it lies above what the mask covers.
  EXPECT_EQ(mask(), notice->getParent());
  EXPECT_EQ(eventTouch::kPopupZ, notice->getZOrder());
  EXPECT_EQ(stage::Point(320, 480), notice->getPosition());
  EXPECT_EQ(1u, sentCount("GH.getEventBulletin_req"));
  // The bulletin is fetched without the waiting overlay, so the popup can be closed while the
  // reply is still due.
  EXPECT_FALSE(overlayShown());
  EXPECT_FLOAT_EQ(195, notice->getContentHeight());

  // Code 0 is a success for the bulletin, while the coin achievements need a code above 0.
  deliver(bulletinReply(0, ""));
  ASSERT_NE(nullptr, notice->getContainer());
  EXPECT_FLOAT_EQ(195, notice->getContentHeight());
  EXPECT_EQ(stage::Size(640, 195), notice->getContainer()->getContentSize());
  // The content is lined up with the top of the view: 790 - 195 = 595. Higher content lowers the
  // container by the same amount.
  EXPECT_EQ(stage::Point(0, 595), notice->getContainer()->getPosition());
  ASSERT_NE(nullptr, notice->getEntry());
  EXPECT_EQ(stage::Point(320, 0), notice->getEntry()->getPosition());
  EXPECT_EQ(stage::Point(-320, -420), notice->getScrollView()->getPosition());
  EXPECT_EQ(stage::Size(640, 790), notice->getScrollView()->getViewSize());

  // A text of some height makes the content higher by as much; the entry moves with it.
  const std::string text(300, 'x');
  // The expected height comes from the cell's own measuring, so the test does not depend on the
  // font's exact line height.
  const float height = NoticeCell::contentHeight(text);
  ASSERT_GT(height, 0);
  deliver(bulletinReply(0, text));
  EXPECT_FLOAT_EQ(195 + height, notice->getContentHeight());
  EXPECT_FLOAT_EQ(790 - 195 - height, notice->getContainer()->getPositionY());
  EXPECT_FLOAT_EQ(height, notice->getEntry()->getPositionY());
  EXPECT_EQ("Harvest festival", stage::inspect::textOf(notice->getEntry()->getTitleLabel()));
  EXPECT_EQ(1u, notice->getContainer()->getChildren().size());  // the earlier entry went
}

TEST_F(SpecialEventTest, AFailedBulletinLeavesAnEmptyPopupWhoseCloseRebuildsTheScreen) {
  open();
  ASSERT_TRUE(tap("openIntroNode"));
  auto* notice = dynamic_cast<NewNotice*>(screenOfKind<SpecialEvent>()->getPopup());
  ASSERT_NE(nullptr, notice);
  deliver(bulletinReply(-1, "never shown"));
  // The container is made only by a successful reply, so code using it must allow for null.
  EXPECT_EQ(nullptr, notice->getContainer());
  ASSERT_TRUE(tap("buttonClose"));  // over the mask
  // The rebuild is looked for only after a step. The old popup pointer is not used any more from
  // here on.
  step();
  SpecialEvent* rebuilt = screenOfKind<SpecialEvent>();
  ASSERT_NE(nullptr, rebuilt);
  EXPECT_EQ(nullptr, rebuilt->getPopup());
  // One request came from the first screen and one from the rebuilt one.
  EXPECT_EQ(2u, sentCount("GH.getEventExchangeGoods_req"));
  EXPECT_FALSE(mask()->isVisible());
}

TEST_F(SpecialEventTest, TheCoinRowsAreCrownedUpToTheAchievementsReached) {
  struct Case {
    int ret;
    int reached;
    int crowned;
  };
  // With a positive code the crowned rows are the achievements reached, at most ten, so 12 crowns
  // 10. With 0 or below the number is ignored, and 5 crowns none.
  const std::vector<Case> cases = {{1, 0, 0}, {1, 3, 3}, {1, 10, 10}, {1, 12, 10}, {0, 5, 0}, {-1, 5, 0}};
  for (const Case& c : cases) {
    const std::string what = "ret " + std::to_string(c.ret) + " reached " + std::to_string(c.reached);
    open();
    ASSERT_TRUE(tap("openScoreAchieve")) << what;
    auto* popup = dynamic_cast<ScoreAchieve*>(screenOfKind<SpecialEvent>()->getPopup());
    ASSERT_NE(nullptr, popup) << what;
    EXPECT_EQ(stage::Point(320, 480), popup->getPosition()) << what;
    EXPECT_FALSE(
        dynamic_cast<stage::Layer*>(screenOfKind<SpecialEvent>()->getChildByTag(1))->isTouchEnabled());
    // The count is 1 in every round because the recorded messages are cleared at its end.
    EXPECT_EQ(1u, sentCount("GH.getCoinAchievement_req")) << what;
    {
      stage::LogCapture log;
      deliver(coinReply(c.ret, c.reached));
      EXPECT_EQ(c.ret > 0, log.contains("-----------------------------ID " + std::to_string(c.reached)))
          << what;
    }
    // All ten rows are there even after a refused reply; only the crowns depend on it.
    ASSERT_EQ(10u, popup->getRows().size()) << what;
    for (int i = 0; i < 10; ++i) {
      scoreCell* row = popup->getRows().at(static_cast<size_t>(i));
      // Rows go down in steps of 58 from 230, so the tenth stands at 230 - 522 = -292. The
      // positions count from 0, the names below from 1.
      EXPECT_EQ(stage::Point(0, 230.0f - 58 * i), row->getPosition()) << what;
      EXPECT_EQ("scoreRow" + std::to_string(i + 1), row->getName()) << what;
      // Exactly one of the two crowns shows in each row.
      EXPECT_EQ(i < c.crowned, row->getGoldenCrown()->isVisible()) << what << " row " << i;
      EXPECT_EQ(i >= c.crowned, row->getGreyCrown()->isVisible()) << what << " row " << i;
    }
    // The thresholds and rewards of the table's rows, by position.
    EXPECT_EQ("100", stage::inspect::textOf(popup->getRows().at(0)->getScoreLabel()));
    EXPECT_EQ("5", stage::inspect::textOf(popup->getRows().at(0)->getGoldenLabel()));
    EXPECT_EQ("20", stage::inspect::textOf(popup->getRows().at(0)->getSilverLabel()));
    EXPECT_EQ("7500", stage::inspect::textOf(popup->getRows().at(9)->getScoreLabel()));
    // Clearing after the last round as well leaves only the rebuild's goods request to be counted
    // at the end.
    transport.clear();
  }
  // Its close works over the mask and rebuilds the screen.
  ASSERT_TRUE(tap("buttonClose"));
  step();
  EXPECT_EQ(nullptr, screenOfKind<SpecialEvent>()->getPopup());
  EXPECT_EQ(1u, sentCount("GH.getEventExchangeGoods_req"));
  EXPECT_TRUE(dynamic_cast<stage::Layer*>(screenOfKind<SpecialEvent>()->getChildByTag(1))->isTouchEnabled());
}

TEST_F(SpecialEventTest, AMissingRowOrKeyOfTheEventTableShowsZero) {
  stage::LogCapture quiet;
  stage::RefPtr<scoreCell> row(CreateScoreItem::createScoreItem());
  ASSERT_TRUE(row && row->getScoreLabel() != nullptr);
  // Rows are addressed from 0, so 10 is the first index past the table.
  row->initData(10, true);  // the table has ten rows
  EXPECT_EQ("0", stage::inspect::textOf(row->getScoreLabel()));
  EXPECT_EQ("0", stage::inspect::textOf(row->getGoldenLabel()));
  EXPECT_EQ("0", stage::inspect::textOf(row->getSilverLabel()));
  // The crown follows the flag passed in, even when the table has no such row.
  EXPECT_TRUE(row->getGoldenCrown()->isVisible());

  // A table of two rows, the second without "coin_B".
  testsupport::TempDir dir;
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before the row reads it.
  std::ofstream(dir.file("config_Activity_Achievement.json"))
      << R"([{"ID": 1, "point": 10, "coin_A": 1, "coin_B": 2}, {"ID": 2, "point": 20, "coin_A": 3}])";
  // The row reads the new table although the shipped one was used before, so the root must be
  // switched before initData is called.
  stage::FileUtils::getInstance()->setResourceRoot(dir.path());
  // Index 1 is the second row: 20 and 3 are read, and only the missing "coin_B" turns into 0.
  row->initData(1, false);
  EXPECT_EQ("20", stage::inspect::textOf(row->getScoreLabel()));
  EXPECT_EQ("3", stage::inspect::textOf(row->getGoldenLabel()));
  EXPECT_EQ("0", stage::inspect::textOf(row->getSilverLabel()));
  row->initData(5, false);
  EXPECT_EQ("0", stage::inspect::textOf(row->getScoreLabel()));
  // The file utilities are shared by all tests, and the temporary folder goes away with this one,
  // so the shipped root is put back.
  stage::FileUtils::getInstance()->setResourceRoot(GH_RESOURCES_DIR);
}

}  // namespace
