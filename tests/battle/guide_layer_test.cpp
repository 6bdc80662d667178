// The guide layer on stepped time: its pages, the same step shown twice, step 3's text by the
// starting card, what the end of each step does, its touch over the screen below, a step the file
// lacks, and its slides.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GuideLayer.h"
#include "core/GameManager.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Probe.h"
#include "engine/TouchDispatcher.h"
#include "support/screen_fixture.h"
#include "support/temp_dir.h"

namespace {

// A screen that takes the guide's step ends, noting them.
class ListeningLayer : public stage::Layer, public GuideStepListener {
 public:
  static ListeningLayer* create() { return stage::autoreleased(new ListeningLayer()); }
  void setNextStep(int step) override { ends.push_back(step); }
  std::vector<int> ends;
  int presses = 0;
};

// The steps of the tests' own guide file: 20 to 24 by their page counts (24 and 23 out of range),
// 25 absent; every step of the course with one page.
const char* const kGuideFile = R"([
  {"id": 20, "acount": 1, "message1": "one"},
  {"id": 21, "acount": 2, "message1": "two-1", "message2": "two-2"},
  {"id": 22, "acount": 3, "message1": "three-1", "message2": "three-2", "message3": "three-3"},
  {"id": 23, "acount": 0, "message1": "none-1", "message2": "none-2"},
  {"id": 24, "acount": 4, "message1": "four-1", "message2": "four-2", "message3": "four-3"},
  {"id": 1, "acount": 1, "message1": "s1"}, {"id": 2, "acount": 1, "message1": "s2"},
  {"id": 3, "acount": 1, "message1": "s3"}, {"id": 4, "acount": 1, "message1": "s4"},
  {"id": 5, "acount": 1, "message1": "s5"}, {"id": 6, "acount": 1, "message1": "s6"},
  {"id": 7, "acount": 1, "message1": "s7"}, {"id": 8, "acount": 1, "message1": "s8"},
  {"id": 9, "acount": 1, "message1": "s9"}, {"id": 10, "acount": 1, "message1": "s10"},
  {"id": 11, "acount": 1, "message1": "s11"}, {"id": 12, "acount": 1, "message1": "s12"},
  {"id": 13, "acount": 1, "message1": "s13"}, {"id": 14, "acount": 1, "message1": "s14"},
  {"id": 15, "acount": 1, "message1": "s15"}
])";

class GuideLayerTest : public ghtest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    files.write(GuideLayer::kStepFile, kGuideFile);
    stage::FileUtils::getInstance()->setSearchPaths({files.path(), GH_RESOURCES_DIR});
    host = ListeningLayer::create();
    runScene()->addChild(host.get());
  }
  void TearDown() override {
    host.reset();
    ScreenTest::TearDown();
  }

  // A new guide layer on the host, showing the step (GameManager::addGuideLayer), after a frame.
  GuideLayer* show(int step) {
    gm->addGuideLayer(host.get(), stage::Point(320, 694), step);
    step1();
    return guide();
  }
  GuideLayer* guide() const { return GuideLayer::current(); }
  void step1() { step(); }
  // A tap in the middle of the window.
  void tapGuide() { tapAt(stage::Point(320, 480)); }

  testsupport::TempDir files;
  stage::RefPtr<ListeningLayer> host;
};

TEST_F(GuideLayerTest, ItShowsAStepPageByPageAndHandsControlBackAfterTheLast) {
  struct Case {
    int step;
    std::vector<std::string> pages;
  };
  const std::vector<Case> cases = {
      {20, {"one"}},
      {21, {"two-1", "two-2"}},
      {22, {"three-1", "three-2", "three-3"}},
      {23, {"none-1"}},                      // a page count below 1 is one page
      {24, {"four-1", "four-2", "four-3"}},  // above 3: three pages
      {25, {""}},                            // a step the file lacks: one empty page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    stage::LogCapture log;
    GuideLayer* layer = show(c.step);
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ(c.step == 25, log.contains("guide step 25 is not in config_guide_log.json"));
    EXPECT_EQ(static_cast<int>(c.pages.size()), layer->getPageCount());
    for (size_t page = 0; page < c.pages.size(); ++page) {
      EXPECT_EQ(static_cast<int>(page) + 1, layer->getPage());
      EXPECT_EQ(c.pages[page], layer->getText());
      EXPECT_EQ(c.pages[page], layer->getTextLabel()->getString());
      EXPECT_TRUE(layer->isTouchOn());
      EXPECT_TRUE(stage::inspect::isReachable(layer));
      tapGuide();
    }
    EXPECT_FALSE(layer->isTouchOn());  // control is back after the last page
    EXPECT_EQ(stage::inspect::Reach::Disabled, stage::inspect::reachOf(layer));
    tapGuide();  // a tap now goes past the guide
    EXPECT_EQ(c.pages.back(), layer->getText());
    gm->removeGuideLayer();
  }
}

TEST_F(GuideLayerTest, TheGuideFileMissingShowsOneEmptyPage) {
  testsupport::TempDir empty;
  stage::FileUtils::getInstance()->setSearchPaths({empty.path()});
  stage::LogCapture log;
  GuideLayer* layer = show(1);
  EXPECT_TRUE(log.contains("guide step 1 is not in config_guide_log.json"));
  EXPECT_EQ(1, layer->getPageCount());
  EXPECT_EQ("", layer->getText());
  tapGuide();
  EXPECT_EQ(std::vector<int>{1}, host->ends);
}

TEST_F(GuideLayerTest, TheSameStepAgainDoesNotStartOverButAnotherDoes) {
  GuideLayer* layer = show(22);
  tapGuide();
  ASSERT_EQ(2, layer->getPage());
  layer->initData(22);
  EXPECT_EQ(2, layer->getPage());
  EXPECT_EQ("three-2", layer->getText());
  layer->initData(21);
  layer->initData(22);
  EXPECT_EQ(1, layer->getPage());
  EXPECT_EQ("three-1", layer->getText());
}

TEST_F(GuideLayerTest, StepThreeTellsOfTheChosenCardAndAnotherChoiceShowsItAgain) {
  const GameConfig& texts = *gm->m_textTable;
  const std::string expected[3] = {texts.selectBlue, texts.selectRed, texts.selectGreen};
  for (int element = 0; element < 3; ++element) {
    SCOPED_TRACE(element);
    gm->addGuideLayer(host.get(), stage::Point(320, 694), 1);
    guide()->setSelectCard(element);
    guide()->initData(3);
    EXPECT_EQ(element, guide()->getSelectedCard());
    EXPECT_EQ(expected[element], guide()->getText());  // whatever message1 of step 3 says
    EXPECT_FALSE(expected[element].empty());
    gm->removeGuideLayer();
  }

  // Read, then another card: step 3 from page 1 with that card's text, taking taps again.
  GuideLayer* layer = show(2);
  layer->setSelectCard(1);
  layer->initData(3);
  tapGuide();
  ASSERT_FALSE(layer->isTouchOn());
  layer->initData(3);  // no new card: nothing
  EXPECT_FALSE(layer->isTouchOn());
  layer->setSelectCard(2);
  layer->initData(3);
  EXPECT_TRUE(layer->isTouchOn());
  EXPECT_EQ(1, layer->getPage());
  EXPECT_EQ(texts.selectGreen, layer->getText());
}

TEST_F(GuideLayerTest, TheEndOfAStepCallsBackOrSlidesOutByItsNumber) {
  struct Case {
    int step;
    bool callsBack;
    bool slidesOut;
  };
  const std::vector<Case> cases = {
      {1, true, false},  {2, true, false}, {3, true, false}, {4, false, true},  {5, false, false},
      {6, false, false}, {7, false, true}, {8, true, false}, {9, true, true},   {10, true, true},
      {11, true, true},  {12, true, true}, {13, true, true}, {14, false, true}, {15, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    host->ends.clear();
    GuideLayer* layer = show(c.step);
    tapGuide();
    EXPECT_EQ(c.callsBack ? std::vector<int>{c.step} : std::vector<int>{}, host->ends);
    EXPECT_FALSE(layer->isTouchOn());
    advance(0.4);
    EXPECT_EQ(c.slidesOut ? stage::Point(960, 694) : stage::Point(320, 694),
              layer->getBackdrop()->getPosition());
    gm->removeGuideLayer();
  }
}

TEST_F(GuideLayerTest, AParentWithoutAStepEndGetsALogLine) {
  stage::Layer* plain = stage::Layer::create();
  director()->getRunningScene()->addChild(plain);
  gm->addGuideLayer(plain, stage::Point(320, 694), 2);
  step();
  stage::LogCapture log;
  tapGuide();
  EXPECT_TRUE(log.contains("guide step 2 ended, but the screen below takes no step end"));
}

TEST_F(GuideLayerTest, WhileItTakesTapsNoButtonBelowReacts) {
  ListeningLayer* below = host.get();
  stage::MenuItem* item = stage::MenuItem::create([below](stage::MenuItem*) { ++below->presses; });
  item->setContentSize(stage::Size(200, 80));
  item->setPosition(320, 480);
  host->addChild(stage::Menu::create({item}));
  step();
  GuideLayer* layer = show(21);
  tapGuide();
  EXPECT_EQ(0, host->presses);
  EXPECT_EQ(2, layer->getPage());
  tapGuide();  // the last page: the guide lets go
  EXPECT_EQ(0, host->presses);
  tapGuide();
  EXPECT_EQ(1, host->presses);
}

TEST_F(GuideLayerTest, ItComesInAndItsSlidesAreMovesFromWhereItIs) {
  GuideLayer* layer = show(20);
  layer->beginGuide();
  EXPECT_EQ(0, layer->getBubble()->getScaleX());
  advance(0.7);
  EXPECT_EQ(1, layer->getBubble()->getScaleX());
  EXPECT_EQ(stage::Point(400, 30), layer->getFigure()->getPosition());

  layer->endGuide();
  advance(0.4);
  EXPECT_EQ(stage::Point(960, 694), layer->getBackdrop()->getPosition());
  layer->moveBack();
  advance(0.4);
  EXPECT_EQ(stage::Point(320, 694), layer->getBackdrop()->getPosition());
  // Moves from where the backdrop is: placed elsewhere, it slides by the same distance.
  layer->setContentPosition(stage::Point(100, 500));
  layer->endGuide();
  advance(0.4);
  EXPECT_EQ(stage::Point(740, 500), layer->getBackdrop()->getPosition());
  layer->moveBack();
  advance(0.4);
  EXPECT_EQ(stage::Point(100, 500), layer->getBackdrop()->getPosition());
}

}  // namespace
