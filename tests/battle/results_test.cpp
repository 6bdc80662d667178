// The battle results: the numbers, the drops and their reveal, the score popup of an event battle,
// the teammates, the drops going into the bag, and the end of the first-time course.

#include <string>
#include <vector>

#include "core/ClassFactory.h"
#include "core/GameLogo.h"
#include "quest_fixture.h"

namespace questtest {
namespace {

// Drives the battle results through their real entry point and checks what the player sees and
// what the game manager keeps. A test fills in the arguments, opens the results and steps a frame,
// then reads labels, drop cards or the popup while stepped time plays the reveal. Drops reach the
// bag only when the results leave the stage, so the bag test replaces the scene before looking.
// Player info, the bag lists, the transport record and the home openings are shared with the base
// fixture, so values a test depends on are set before opening and records are cleared before the
// press under test.
class ResultsTest : public QuestTest {
 protected:
  // Start and current values differ so that a label bound to the wrong side fails. The score texts
  // differ from one another for the same reason, and the total is their real sum: 100 + 30 + 40 +
  // 70 + 8 = 248. A drop is a card template followed by its bag index.
  static FightResultArguments arguments(std::vector<FightResultDrop> drops = {{101, 501}}) {
    FightResultArguments a;
    a.curLv = 13;
    a.curExp = 80;
    a.curGold = 5520;
    a.curFirendPoint = 100;
    a.drops = std::move(drops);
    a.startLevel = 12;
    a.startGold = 5400;
    a.startFriendPoints = 90;
    a.killBossNum = "2";
    a.bossPoints = "100";
    a.killCardNum = "3";
    a.cardPoints = "30";
    a.coinA = "5";
    a.coinB = "6";
    a.damage = "700";
    a.damagePoint = "70";
    a.combPoint = "8";
    a.bossBout = "4";
    a.bossBoutPoint = "40";
    a.total = "248";
    a.historyMaxPoint = "999";
    return a;
  }
  // The log is captured because opening may write lines the tests don't judge. The frame has to
  // run before the lookup, which searches the running screen.
  FightResultScene* openResults(const FightResultArguments& a) {
    stage::LogCapture quiet;
    GoToFightResultScene::gotoFightResultScene(a);
    step();
    return results();
  }
  FightResultScene* results() const { return screenOfKind<FightResultScene>(); }
  // Another scene in the results' place (the results leave the stage).
  void leave() {
    stage::Scene* other = stage::Scene::create();
    stage::Director::getInstance()->replaceScene(other);
    step();
  }
  // The local reference ends on return, so the raw pointer is usable only while the manager's bag
  // holds the card.
  GameCard* bagCard(int template_, int bagIndex) {
    auto cell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
    cell->cardId = template_;
    cell->bagIndex = bagIndex;
    cell->cardIndex = bagIndex;
    stage::RefPtr<GameCard> card = ClassFactory::produceCard(cell.get());
    gm->cardsAdd(card.get());
    return card.get();
  }
};

TEST_F(ResultsTest, TheNumbersBeforeAndAfterAndTheExperienceBar) {
  // With 80 of 120 experience, the label shows the remaining 40 and the bar stands at about 66.67
  // percent.
  gm->m_playerInfo.totalExp = 120;
  gm->m_playerInfo.bagUsedSize = 10;
  FightResultScene* r = openResults(arguments({{101, 501}, {203, 502}, {99999, 503}}));
  ASSERT_NE(nullptr, r);
  EXPECT_EQ(11, gm->m_viewType);
  EXPECT_EQ("12", text("lastLevel"));
  EXPECT_EQ("13", text("nowLevel"));
  EXPECT_EQ("80", text("getEXP"));
  EXPECT_EQ("40", text("needEXP"));
  EXPECT_EQ("5400", text("lastGold"));
  EXPECT_EQ("5520", text("nowGold"));
  EXPECT_EQ("90", text("lastFriendPoint"));
  EXPECT_EQ("100", text("nowFriendPoint"));
  EXPECT_EQ(13, gm->m_playerInfo.level);
  EXPECT_EQ(100, gm->m_playerInfo.friendship);
  EXPECT_EQ(12, gm->m_playerInfo.bagUsedSize);  // two new cards; the drop without a template is left out
  EXPECT_EQ(2u, r->getDropCards().size());
  ASSERT_NE(nullptr, r->getExpBar());
  EXPECT_NEAR(80.0 * 100 / 120, r->getExpBar()->getPercentage(), 1e-3);
  EXPECT_FALSE(named("treasureGet")->isVisible());
}

TEST_F(ResultsTest, TheBarStaysWithinItsEndsAndTheTreasureShows) {
  // A total of zero must not be divided by: the bar stays at 0. The label shows the distance
  // without its sign, so 0 - 80 reads as 80.
  gm->m_playerInfo.totalExp = 0;
  FightResultArguments a = arguments({});
  a.treasureKind2 = true;
  FightResultScene* r = openResults(a);
  EXPECT_FLOAT_EQ(0, r->getExpBar()->getPercentage());
  EXPECT_EQ("80", text("needEXP"));
  EXPECT_TRUE(named("treasureGet")->isVisible());
  // The first results leave the stage so that the second opening is looked up on its own.
  leave();
  // 80 of 50 would be 160 percent; the bar stops at 100 and the label reads 30.
  gm->m_playerInfo.totalExp = 50;
  r = openResults(arguments({}));
  EXPECT_FLOAT_EQ(100, r->getExpBar()->getPercentage());
  EXPECT_EQ("30", text("needEXP"));
}

TEST_F(ResultsTest, FiveDropsPopUpOneEvery400MsAndSettleInColumns) {
  // Template 101 comes twice under different bag indexes, and both cards are kept.
  FightResultScene* r = openResults(arguments({{101, 501}, {203, 502}, {305, 503}, {111, 504}, {101, 505}}));
  ASSERT_EQ(5u, r->getDropCards().size());
  const float y = named("cardGetFrame")->getPositionY();
  // Before the reveal the cards lie on one spot at scale 0, so they are on stage but can't be
  // seen.
  for (GameCard* c : r->getDropCards()) {
    EXPECT_EQ(stage::Point(320, y), c->getCardNode()->getPosition());
    EXPECT_FLOAT_EQ(0, c->getCardNode()->getScale());
  }
  stage::Node* fifth = r->getDropCards().at(4)->getCardNode();
  // The first card starts after 1.0 s and the others follow 0.4 s apart, so the fifth starts at
  // 1.0 + 4 * 0.4 = 2.6 s. At 2.55 s it is still at 0 while the fourth, started at 2.2 s, is
  // growing.
  advance(1.0 + 1.6 - 0.05);
  EXPECT_FLOAT_EQ(0, fifth->getScale());
  EXPECT_GT(r->getDropCards().at(3)->getCardNode()->getScale(), 0);
  advance(0.15);
  EXPECT_GT(fifth->getScale(), 0);
  advance(1.0);
  // Places fill a column from top to bottom, then move 140 to the right. Index 3 is column 1,
  // lower row: x = 110 + 140 = 250, y - 113.
  const stage::Point places[5] = {
      {110, y + 67}, {110, y - 113}, {250, y + 67}, {250, y - 113}, {390, y + 67}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(places[i], r->getDropCards().at(static_cast<size_t>(i))->getCardNode()->getPosition()) << i;
    EXPECT_FLOAT_EQ(0.53f, r->getDropCards().at(static_cast<size_t>(i))->getCardNode()->getScale()) << i;
  }
}

TEST_F(ResultsTest, TheCardsCanBeTappedOnlyAfterTheReveal) {
  FightResultScene* r = openResults(arguments({{101, 501}, {203, 502}}));
  stage::Layer* detail = gm->getCardInfoView();
  ASSERT_NE(nullptr, detail);
  // Both cards are already out at 3 s, since the second starts at 1.4 s, yet a tap must still do
  // nothing. The centre is taken now because the card no longer moves.
  advance(3);
  const stage::Point card = centreOf(r->getDropCards().at(1)->getCardNode());
  tapAt(card);
  EXPECT_FALSE(detail->isVisible());
  advance(3.1);
  stage::TouchDispatcher* touch = director()->getTouchDispatcher();
  // Even 3 units of movement between press and release keep the detail closed, so a drag that
  // begins on a card isn't taken for a tap.
  touch->press(card);
  touch->touchMoved(stage::Point(card.x, card.y + 3));
  touch->release();
  step();
  EXPECT_FALSE(detail->isVisible());
  tapAt(card);
  EXPECT_TRUE(detail->isVisible());
}

TEST_F(ResultsTest, AnEventBattleWithoutAchievementsShowsTheBestScore) {
  FightResultArguments a = arguments();
  a.activityType = 1;
  FightResultScene* r = openResults(a);
  FightResultDetail* popup = r->getDetail();
  ASSERT_NE(nullptr, popup);
  EXPECT_EQ(FightResultScene::kPopupZ, popup->getZOrder());
  EXPECT_EQ("2", popup->textOfTag(1));
  EXPECT_EQ("100", popup->textOfTag(2));
  EXPECT_EQ("3", popup->textOfTag(3));
  EXPECT_EQ("30", popup->textOfTag(4));
  // The second number is the tag of the group that holds the label: 21 and 22 lie inside group 20,
  // as 31 lies inside group 30.
  EXPECT_EQ("5", popup->textOfTag(21, 20));
  EXPECT_EQ("6", popup->textOfTag(22, 20));
  EXPECT_EQ("4", popup->textOfTag(5));
  EXPECT_EQ("40", popup->textOfTag(6));
  EXPECT_EQ("700", popup->textOfTag(7));
  EXPECT_EQ("70", popup->textOfTag(8));
  EXPECT_EQ("8", popup->textOfTag(9));
  EXPECT_EQ("248", popup->textOfTag(10));
  EXPECT_TRUE(popup->getChildByTag(30)->isVisible());
  EXPECT_EQ("999", popup->textOfTag(31, 30));
  EXPECT_EQ(nullptr, popup->getRewardList());
  // The cards wait for the popup.
  advance(8);
  EXPECT_FLOAT_EQ(0, r->getDropCards().at(0)->getCardNode()->getScale());
  tapAt(centreOf(r->getDropCards().at(0)->getCardNode()));
  EXPECT_FALSE(gm->getCardInfoView()->isVisible());  // the popup takes every touch
  ASSERT_TRUE(tap("buttonSure"));
  EXPECT_FALSE(popup->isVisible());
  // The reveal's delay counts from the closing of the popup: 1.5 s covers the 1.0 s before the
  // first card.
  advance(1.5);
  EXPECT_GT(r->getDropCards().at(0)->getCardNode()->getScale(), 0);
}

TEST_F(ResultsTest, AchievementsReachedGetARowEachWhenTheTableKnowsThem) {
  FightResultArguments a = arguments();
  a.activityType = 1;
  // The table has no entry for 99, so three ids give two rows.
  a.achievementIds = {1, 99, 3};
  FightResultScene* r = openResults(a);
  FightResultDetail* popup = r->getDetail();
  ASSERT_NE(nullptr, popup->getRewardList());
  EXPECT_FALSE(popup->getChildByTag(30)->isVisible());
  const auto& rows = popup->getRewardList()->getRows();
  ASSERT_EQ(2u, rows.size());
  auto numbers = [](stage::Node* row) {
    std::vector<std::string> out;
    for (int tag : {1, 2, 3}) out.push_back(stage::inspect::textOf(row->getChildByTag(tag)));
    return out;
  };
  EXPECT_EQ((std::vector<std::string>{"100", "5", "20"}), numbers(rows.at(0)));
  EXPECT_EQ((std::vector<std::string>{"600", "15", "60"}), numbers(rows.at(1)));
  // The index counts the rows that were kept, so id 3 gets 1 and not 2.
  EXPECT_EQ(1, dynamic_cast<SuccessCell*>(rows.at(1))->getIndex());
  EXPECT_EQ(popup, popup->getRewardList()->getParent());
  EXPECT_EQ(stage::Point(-320, -357), popup->getRewardList()->getPosition());
  EXPECT_EQ(2u, popup->getRewardList()->getTable()->shownCells().size());
}

TEST_F(ResultsTest, ContinueGoesHomeOrToTheTeammates) {
  GH::getTeammate_res withMate;
  withMate.set_ret(0);
  auto* mate = withMate.add_teammates();
  mate->set_friendid(2002);
  mate->set_level(8);
  mate->set_name("Bo");
  mate->set_headiconname("head.png");
  mate->set_lefttime(3);
  mate->set_isfriend(1);
  GH::getTeammate_res none;
  none.set_ret(0);
  // A negative result differs from an empty list: the empty list leads home, the failure leads
  // nowhere.
  GH::getTeammate_res failed;
  failed.set_ret(-1);
  struct Case {
    const char* what;
    std::vector<const GH::getTeammate_res*> replies;
    bool teammatesScreen;  // a teammates screen is registered
    size_t homes;
    std::vector<int> handed;
  };
  const std::vector<Case> cases = {
      {"no teammates: home", {&none}, true, 1, {}},
      {"teammates: their screen", {&withMate}, true, 0, {2002}},
      {"no teammates screen registered: home", {&withMate}, false, 1, {}},
      // A failed reply: the player stays and may press again.
      {"failed, then teammates", {&failed, &withMate}, true, 0, {2002}},
      // Replies before the next screen takes over: only the first leads on.
      {"a burst of replies", {&withMate, &withMate, &none, &withMate}, true, 0, {2002}},
      {"a burst after going home", {&none, &withMate, &none}, true, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openResults(arguments());
    // Each case counts from zero, since one test runs them all with the same fixture.
    homeOpenings.clear();
    std::vector<int> handed;
    if (c.teammatesScreen)
      TeammatesHandOff::setOpener(
          [&handed](const GH::getTeammate_res& r) { handed.push_back(r.teammates(0).friendid()); });
    else
      TeammatesHandOff::setOpener(nullptr);
    transport.clear();
    ASSERT_TRUE(tap("buttonContinue"));
    EXPECT_EQ(std::vector<std::string>{"GH.getTeammate_req"}, sentNames());
    EXPECT_TRUE(overlayShown());
    stage::LogCapture log;
    for (const GH::getTeammate_res* reply : c.replies) {
      // No frame runs between the replies, so a burst reaches the results before another scene can
      // replace them.
      deliver(*reply);
      EXPECT_FALSE(overlayShown());
    }
    EXPECT_EQ(c.homes, homeOpenings.size());
    EXPECT_EQ(c.handed, handed);
    // Counts the replies that were acted on, including a leading failure. The burst of four leaves
    // 4 - 1 = 3 ignored lines; the failed case leaves 2 - 2 = 0.
    const size_t after = c.replies.front() == &failed ? 2 : 1;
    EXPECT_EQ(c.replies.size() - after, log.count("after the next screen was opened is ignored"));
  }
}

TEST_F(ResultsTest, LeavingPutsEachDropIntoTheBagOnce) {
  GameCard* owned = bagCard(305, 4);
  const size_t before = gm->m_bagCardList.size();
  // Two of the four are refused: the third repeats bag index 501, and the fourth wants index 4,
  // which the owned card already has.
  FightResultScene* r = openResults(arguments({{101, 501}, {203, 502}, {101, 501}, {111, 4}}));
  ASSERT_EQ(4u, r->getDropCards().size());
  // These references keep the nodes alive after the scene is gone, so their parent and actions can
  // still be read.
  std::vector<stage::RefPtr<stage::Node>> nodes;
  for (GameCard* c : r->getDropCards()) nodes.emplace_back(c->getCardNode());
  advance(2);  // in the middle of the reveal
  stage::LogCapture log;
  leave();
  EXPECT_EQ(before + 2, gm->m_bagCardList.size());
  ASSERT_NE(nullptr, gm->m_bagCardTable.get(501));
  EXPECT_EQ(101, gm->m_bagCardTable.get(501)->getCardProperty()->id);
  EXPECT_EQ(203, gm->m_bagCardTable.get(502)->getCardProperty()->id);
  EXPECT_EQ(owned, gm->m_bagCardTable.get(4));  // the card the bag held stays
  EXPECT_EQ(2u, log.count("is not added"));
  for (const auto& node : nodes) EXPECT_EQ(nullptr, node->getParent());
  // A reveal still running would go on scaling a card that now belongs to the bag.
  EXPECT_EQ(0u, nodes[0]->numberOfRunningActions());
}

TEST_F(ResultsTest, TheCourseEndIsReportedOnceAndItsSuccessStartsAgain) {
  // Zero means that the first-time course is running.
  gm->m_courseFlag = 0;
  const size_t before = gm->m_bagCardList.size();
  FightResultScene* r = openResults(arguments());
  EXPECT_EQ(std::vector<int>{14}, NotingGuide::steps());
  EXPECT_EQ(1, NotingGuide::entrances());
  ASSERT_NE(nullptr, gm->getGuideHand());
  EXPECT_EQ(stage::Point(340, 160), gm->getGuideHand()->getPosition());
  transport.clear();
  // The second press comes before any reply and must not send the request again.
  ASSERT_TRUE(tap("buttonContinue"));
  ASSERT_TRUE(tap("buttonContinue"));
  EXPECT_EQ(std::vector<std::string>{"GH.GuideComplete_req"}, sentNames());
  EXPECT_EQ(2, lastSent<GH::GuideComplete_req>().status());
  EXPECT_EQ(nullptr, gm->getGuideHand());
  EXPECT_TRUE(r->courseEndSent());

  GH::GuideComplete_res reply;
  // For this reply 0 is the failure and 1 the success, unlike the teammates reply, where 0 is the
  // success.
  reply.set_ret(0);
  deliver(reply);
  step();
  EXPECT_EQ(r, results());  // a failed end: nothing happens, nothing is sent again
  ASSERT_TRUE(tap("buttonContinue"));
  EXPECT_EQ(1u, sentCount("GH.GuideComplete_req"));
  reply.set_ret(1);
  {
    stage::LogCapture quiet;
    deliver(reply);
    step();
  }
  EXPECT_NE(nullptr, screenOfKind<GameLogo>());
  EXPECT_EQ(before, gm->m_bagCardList.size());  // course drops stay out of the bag
}

}  // namespace
}  // namespace questtest
