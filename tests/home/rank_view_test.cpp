// The rankings over the shipped resources, with a recording transport: the request, the two lists
// with their highlighted and own rows, the tabs, rows ending at 0 points, the head pictures, the
// table's reused cells and the way back to the special events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/Probe.h"
#include "engine/SceneValidator.h"
#include "engine/Sprite.h"
#include "home/Rank.h"
#include "home/RankCell.h"
#include "home/SpecialEvent.h"
#include "proto/Glimmerhold.pb.h"
#include "support/screen_fixture.h"

namespace {

// A ranking reply: day and week lists of that many rows (points falling from 1000; a 0 in `zeroAt`
// ends the list there), the player's ranks and points.
GH::getRank_res rankReply(int dayRows, int weekRows, int myDay, int myWeek, int ret = 1, int zeroAt = -1) {
  GH::getRank_res reply;
  reply.set_ret(ret);
  for (int i = 0; i < dayRows; ++i) {
    auto* entry = reply.add_alldayrank();
    entry->set_head(101);
    entry->set_name("Day" + std::to_string(i + 1));
    entry->set_level(10 + i);
    entry->set_rank(i + 1);
    entry->set_daypoint(i == zeroAt ? 0 : 1000 - i);
    entry->set_userid(5000 + i);
  }
  for (int i = 0; i < weekRows; ++i) {
    auto* entry = reply.add_allweekrank();
    entry->set_head(i == 1 ? 424242 : 203);  // the second names no template
    entry->set_name("Week" + std::to_string(i + 1));
    entry->set_level(20 + i);
    entry->set_rank(i + 1);
    entry->set_weekpoint(i == zeroAt ? 0 : 2000 - i);
    entry->set_userid(6000 + i);
  }
  reply.set_daypoint(11);
  reply.set_weekpoint(77);
  reply.set_mydayrank(myDay);
  reply.set_myweekrank(myWeek);
  return reply;
}

std::string labelOf(stage::Node* row, int tag) {
  return stage::inspect::textOf(row->getChildByTag(tag));
}

class RankTest : public ghtest::ScreenTest {
 protected:
  void resetState() override {
    ScreenTest::resetState();
    gm->m_playerInfo.name = "Ann";
    gm->m_playerInfo.level = 12;
    gm->m_playerInfo.mainCardId = 26;
  }
  Rank* open() {
    {
      stage::LogCapture quiet;
      SceneFactory::make<GoToRankScene>()->gotoRankScene();
      step();
    }
    return screenOfKind<Rank>();
  }
  RankCell* row(RankList* list, int i) const { return dynamic_cast<RankCell*>(list->getRows().at(i)); }
};

TEST_F(RankTest, ItsSceneFilesBindEveryNameOfTheirTables) {
  stage::LogCapture quiet;
  stage::RefPtr<Rank> rank(Rank::create());
  EXPECT_EQ("", stage::SceneValidator::report("rankListLayer.ccbi", rank->sceneBindings()));
  stage::RefPtr<RankCell> cell(RankCell::create());
  EXPECT_EQ("", stage::SceneValidator::report("rankListNode.ccbi", cell->sceneBindings()));
}

TEST_F(RankTest, ItAsksOnStageAndAReplyBelow1ChangesNothing) {
  Rank* rank = open();
  ASSERT_NE(nullptr, rank);
  EXPECT_EQ(1u, sentCount("GH.getRank_req"));
  EXPECT_EQ(ghtest::kPlayerUid, lastSent<GH::getRank_req>().uid());
  EXPECT_TRUE(overlayShown());
  EXPECT_EQ(nullptr, gm->getCurrentView());  // it sets no current view

  deliver(rankReply(3, 3, 1, 1, 0));
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(nullptr, rank->getDayList());
  EXPECT_EQ(nullptr, rank->getWeekList());
  EXPECT_TRUE(reachable("dayRank"));  // the tabs as the file has them
  EXPECT_TRUE(reachable("weekRank"));
}

TEST_F(RankTest, TheTwentiethIsHighlightedAndTheTwentyFirstGetsAnOwnRowOfTwoSmallDigits) {
  Rank* rank = open();
  deliver(rankReply(25, 20, 20, 21));

  // It opens on the week list.
  EXPECT_EQ(0, rank->getTabFlag());
  EXPECT_FALSE(reachable("weekRank"));
  EXPECT_TRUE(reachable("dayRank"));
  RankList* day = rank->getDayList();
  RankList* week = rank->getWeekList();
  ASSERT_NE(nullptr, day);
  ASSERT_NE(nullptr, week);
  EXPECT_FALSE(day->isVisible());
  EXPECT_TRUE(week->isVisible());
  EXPECT_EQ(stage::Point(0, 10), week->getPosition());

  // Day: 25 rows, the 20th the player's, no own row.
  ASSERT_EQ(25, day->getCellCount());
  for (int i = 0; i < 25; ++i) EXPECT_EQ(i == 19, row(day, i)->isHighlighted()) << i;
  EXPECT_EQ(RankCell::kOwnFrame, row(day, 19)->getBackground()->getDisplayFrameName());
  EXPECT_FALSE(rank->hasOwnDayRow());

  // Week: 20 rows none highlighted, then the own row: 21 drawn as the small digits 2 and 1.
  ASSERT_EQ(21, week->getCellCount());
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(row(week, i)->isHighlighted()) << i;
  RankCell* own = row(week, 20);
  EXPECT_TRUE(own->isHighlighted());
  EXPECT_EQ("rankRow21", own->getName());
  EXPECT_EQ("Ann", labelOf(own, 1));
  EXPECT_EQ("12", labelOf(own, 2));
  EXPECT_EQ("77", labelOf(own, 3));
  EXPECT_EQ(ghtest::kPlayerUid, own->getUserId());
  const auto& sign = own->getSignNodes();
  ASSERT_EQ(3u, sign.size());
  auto* tens = dynamic_cast<stage::Sprite*>(sign[0].get());
  auto* units = dynamic_cast<stage::Sprite*>(sign[1].get());
  ASSERT_NE(nullptr, tens);
  ASSERT_NE(nullptr, units);
  EXPECT_EQ(stage::Rect(60, 0, 30, 80), tens->getTextureRect());
  EXPECT_EQ(stage::Rect(30, 0, 30, 80), units->getTextureRect());
  EXPECT_EQ("type_rank.png", stage::inspect::imageOf(sign[2].get()));
  // The player's main card gives the head picture.
  ASSERT_NE(nullptr, own->getHead());
  EXPECT_EQ(gm->getCardProperty(26)->image_head, stage::inspect::imageOf(own->getHead()));

  // A listed row: name, level, points; the first three are medals.
  EXPECT_EQ("Week1", labelOf(row(week, 0), 1));
  EXPECT_EQ("20", labelOf(row(week, 0), 2));
  EXPECT_EQ("2000", labelOf(row(week, 0), 3));
  EXPECT_EQ("type_ranklist_NO1.png", stage::inspect::imageOf(row(week, 0)->getSignNodes()[0].get()));

  // The day tab.
  ASSERT_TRUE(tap("dayRank"));
  EXPECT_EQ(1, rank->getTabFlag());
  EXPECT_TRUE(day->isVisible());
  EXPECT_FALSE(week->isVisible());
  EXPECT_FALSE(reachable("dayRank"));
  EXPECT_TRUE(reachable("weekRank"));
  EXPECT_TRUE(day->getTable()->isTouchEnabled());
  EXPECT_FALSE(week->getTable()->isTouchEnabled());
}

TEST_F(RankTest, AListEndsAtItsFirstEntryWithoutPoints) {
  Rank* rank = open();
  deliver(rankReply(5, 5, 3, 30, 1, 0));  // both lists' first entries have 0 points
  EXPECT_EQ(0, rank->getDayList()->getCellCount());
  ASSERT_EQ(1, rank->getWeekList()->getCellCount());  // only the own row
  RankCell* own = row(rank->getWeekList(), 0);
  EXPECT_TRUE(own->isHighlighted());
  EXPECT_EQ("rankRow1", own->getName());
  ASSERT_EQ(3u, own->getSignNodes().size());
  auto* tens = dynamic_cast<stage::Sprite*>(own->getSignNodes()[0].get());
  ASSERT_NE(nullptr, tens);
  EXPECT_EQ(stage::Rect(90, 0, 30, 80), tens->getTextureRect());

  rank = open();
  deliver(rankReply(5, 5, 0, 0, 1, 2));  // the third ends the list, whatever follows
  EXPECT_EQ(2, rank->getDayList()->getCellCount());
  EXPECT_EQ(2, rank->getWeekList()->getCellCount());
  EXPECT_FALSE(row(rank->getDayList(), 0)->isHighlighted());  // rank 0 marks nothing
}

TEST_F(RankTest, ARowWhoseHeadNamesNoTemplateHasNoHeadPicture) {
  Rank* rank = open();
  {
    stage::LogCapture log;
    deliver(rankReply(0, 3, 0, 0));
    EXPECT_TRUE(log.contains("no card template 424242"));
  }
  RankList* week = rank->getWeekList();
  ASSERT_EQ(3, week->getCellCount());
  ASSERT_NE(nullptr, row(week, 0)->getHead());
  EXPECT_EQ(gm->getCardProperty(203)->image_head, stage::inspect::imageOf(row(week, 0)->getHead()));
  EXPECT_EQ(nullptr, row(week, 1)->getHead());
  EXPECT_EQ(1u, row(week, 1)->getSignNodes().size());  // its medal is still drawn

  // The player's own row without a main card template has none either.
  gm->m_playerInfo.mainCardId = 424242;
  rank = open();
  deliver(rankReply(0, 0, 0, 25));
  EXPECT_EQ(nullptr, row(rank->getWeekList(), 0)->getHead());
}

TEST_F(RankTest, RowsKeepTheirPlacesWhenTheTableReusesCells) {
  Rank* rank = open();
  deliver(rankReply(30, 0, 5, 0));
  ASSERT_TRUE(tap("dayRank"));
  stage::TableView* table = rank->getDayList()->getTable();
  const float bottom = table->getViewSize().height - 30 * 114.0f;
  for (float y : {bottom, bottom / 2, 0.0f, bottom}) {
    table->setContentOffset(stage::Point(0, y));
    step();
    const std::vector<stage::TableViewCell*> cells = table->shownCells();
    ASSERT_FALSE(cells.empty());
    for (stage::TableViewCell* cell : cells) {
      ASSERT_EQ(1u, cell->getChildren().size());
      auto* shown = dynamic_cast<RankCell*>(cell->getChildren().front());
      ASSERT_NE(nullptr, shown);
      EXPECT_EQ(static_cast<int>(cell->getIdx()), shown->getIndex());
      EXPECT_EQ("Day" + std::to_string(cell->getIdx() + 1), labelOf(shown, 1));
      EXPECT_EQ(stage::Point(320, 60), shown->getPosition());
    }
  }
  EXPECT_GT(table->pooledCellCount() + table->shownCells().size(), 0u);
}

TEST_F(RankTest, TheReturnButtonBuildsTheSpecialEventsAnew) {
  open();
  deliver(rankReply(2, 2, 1, 1));
  ASSERT_TRUE(tap("buttonReturn"));
  step();
  EXPECT_NE(nullptr, screenOfKind<SpecialEvent>());
  EXPECT_EQ(1u, sentCount("GH.getEventExchangeGoods_req"));
}

}  // namespace
