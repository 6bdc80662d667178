// The shared helpers: the hint's colour markup and lifetime, the click guard, the waiting overlay.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/ClickGuard.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/TipsLabel.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Probe.h"
#include "engine/Scene.h"
#include "support/stage_fixture.h"

// Readable failures: a segment as its text and colour.
void PrintTo(const TipsSegment& s, std::ostream* out) {
  *out << '"' << s.text << "\" (" << int(s.color.r) << ", " << int(s.color.g) << ", " << int(s.color.b)
       << ")";
}

namespace {

// Every suite of this program reads the shipped resources (the game state, the overlay's scene file).
class ShippedResources : public ::testing::Environment {
 public:
  void SetUp() override { stage::FileUtils::getInstance()->setResourceRoot(GH_RESOURCES_DIR); }
};
const ::testing::Environment* const kResources = ::testing::AddGlobalTestEnvironment(new ShippedResources());

using stage::Color3B;
using stage::RefPtr;

const Color3B kWhite(255, 255, 255);

TipsSegment seg(const std::string& text, Color3B color) {
  TipsSegment s;
  s.text = text;
  s.color = color;
  return s;
}

TEST(TipsMarkup, WellFormedAndMalformedTexts) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<TipsSegment> expected;
  };
  const std::string longText(300, 'x');  // longer than any fixed buffer the texts once had
  const std::vector<Case> cases = {
      {"word, tag, word", "Gold<255;215;000>now", {seg("Gold", {255, 215, 0}), seg("now", kWhite)}},
      {"no tag", "plain text", {seg("plain text", kWhite)}},
      {"empty", "", {seg("", kWhite)}},
      {"only a tag", "<010;020;030>", {seg("", {10, 20, 30}), seg("", kWhite)}},
      {"only tags", "<001;002;003><004;005;006>", {seg("", {1, 2, 3}), seg("", {4, 5, 6}), seg("", kWhite)}},
      {"server format",
       TipsLabel::serverText("You got ", "3 stones", "!"),
       {seg("You got ", kWhite), seg("3 stones", {255, 183, 1}), seg("!", kWhite), seg("", kWhite)}},
      {"lone <", "<", {seg("<", kWhite)}},
      {"< near the end", "abc<12", {seg("abc<12", kWhite)}},
      {"tag cut short at the end", "abc<255;255;25", {seg("abc<255;255;25", kWhite)}},
      {"tag without its >", "a<255;255;2555b", {seg("a<255;255;2555b", kWhite)}},
      {"wrong separators", "a<255,255,255>b", {seg("a<255,255,255>b", kWhite)}},
      {"letters for digits", "a<2x5;255;255>b", {seg("a<2x5;255;255>b", kWhite)}},
      {"a < before a tag", "1<2 <100;000;000>red", {seg("1<2 ", {100, 0, 0}), seg("red", kWhite)}},
      {"values above 255 clamped", "hot<999;300;256>", {seg("hot", {255, 255, 255}), seg("", kWhite)}},
      {"long text",
       longText + "<000;128;000>" + longText,
       {seg(longText, {0, 128, 0}), seg(longText, kWhite)}},
  };
  for (const Case& c : cases) {
    // The text in a buffer of exactly its own size, so that a read past its end is caught.
    std::vector<char> exact(c.text.begin(), c.text.end());
    const std::string text(exact.data(), exact.size());
    EXPECT_EQ(TipsLabel::parseMarkup(text), c.expected) << c.name;
  }
}

class HintTest : public stage_test::StageTest {};

TEST_F(HintTest, SegmentsSitSideBySideCentredOnTheHint) {
  stage::Scene* scene = runScene();
  TipsLabel* hint = TipsLabel::create();
  scene->addChild(hint);
  hint->setTipsText("ab<255;000;000>cde", 3.7f, stage::Point(100, 200));
  EXPECT_EQ(hint->getDuration(), 3);
  ASSERT_EQ(hint->getLabels().size(), 2u);
  stage::LabelTTF* first = hint->getLabels()[0].get();
  stage::LabelTTF* second = hint->getLabels()[1].get();
  // 30-point Arial: 15 points a character.
  EXPECT_EQ(hint->getTotalWidth(), 75);
  EXPECT_EQ(first->getString(), "ab");
  EXPECT_EQ(first->getColor(), Color3B(255, 0, 0));
  EXPECT_EQ(second->getColor(), kWhite);
  EXPECT_EQ(first->getAnchorPoint(), stage::Point(0, 0.5f));
  // Centred on the background, 520 wide (Resources/imageSizes.json).
  EXPECT_EQ(first->getPositionX(), (520 - 75) / 2.0f);
  EXPECT_EQ(second->getPositionX(), (520 - 75) / 2.0f + 30);
  EXPECT_EQ(first->getParent(), hint->getBackground());
  EXPECT_EQ(hint->getBackground()->getPosition(), stage::Point(100, 200));
  EXPECT_EQ(stage::inspect::imageOf(hint->getBackground()), "hint.png");
}

TEST_F(HintTest, HintRisesFadesAndGoesAfterTwoSeconds) {
  stage::Scene* scene = runScene();
  stage::Layer* layer = stage::Layer::create();
  scene->addChild(layer);
  GameManager::getInstance()->addhint("Saved<255;183;001>!", layer, 1);
  ASSERT_EQ(layer->getChildrenCount(), 1u);
  auto* hint = static_cast<TipsLabel*>(layer->getChildren().at(0));
  RefPtr<stage::Sprite> background = hint->getBackground();
  RefPtr<stage::LabelTTF> label = hint->getLabels()[0];
  EXPECT_EQ(background->getPosition(), stage::Point(320, 750));

  director()->advance(1.0);
  EXPECT_EQ(layer->getChildrenCount(), 1u);
  EXPECT_NEAR(background->getPositionY(), 800, 1);
  EXPECT_NEAR(background->getOpacity(), 128, 2);
  EXPECT_LT(label->getOpacity(), 255);
  director()->advance(0.95);
  EXPECT_EQ(layer->getChildrenCount(), 1u);
  director()->advance(0.1);
  EXPECT_EQ(layer->getChildrenCount(), 0u);
  EXPECT_EQ(background->getPosition(), stage::Point(320, 850));
  EXPECT_EQ(background->getOpacity(), 0);
  EXPECT_EQ(background->getParent(), nullptr);
}

class ClickGuardTest : public stage_test::StageTest {
 protected:
  void TearDown() override {
    director()->setClockEpochMicros(savedEpoch_);
    StageTest::TearDown();
  }
  // The clock reads `millis` ms (of the 64-bit wall clock) once the next frame has run.
  void startAt(int64_t millis) {
    director()->setClockEpochMicros(millis * 1000);
    director()->reset();
  }
  void advanceMs(int ms) { director()->advance(ms / 1000.0); }

 private:
  int64_t savedEpoch_ = stage::Director::getInstance()->getClockEpochMicros();
};

TEST_F(ClickGuardTest, ClockIsTheDirectorsInMilliseconds) {
  startAt(1234567);
  EXPECT_EQ(getCurrentTime(), 1234567);
  advanceMs(500);
  EXPECT_EQ(getCurrentTime(), 1235067);
  startAt(int64_t{1} << 32);  // the 32-bit value wraps
  EXPECT_EQ(getCurrentTime(), 0);
}

TEST_F(ClickGuardTest, AcceptsTheFirstClickThenOnlyAfterThreeSeconds) {
  struct Case {
    const char* name;
    int64_t start;  // ms when the first click comes
  };
  const Case cases[] = {
      {"an ordinary time", 1700000000123},
      {"a clock that reads 1 s", 1000},             // the first click is not taken for a repeat of 0
      {"just before the 32-bit wrap", 2147482647},  // the later clicks come after it wraps to negative
      {"just before the unsigned wrap", (int64_t{1} << 32) - 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startAt(c.start);
    stage::LogCapture log;
    ClickGuard guard;
    EXPECT_TRUE(guard.accept());
    advanceMs(1500);
    EXPECT_FALSE(guard.accept());
    advanceMs(1499);  // 2999 ms after the accepted click
    EXPECT_FALSE(guard.accept());
    advanceMs(1);  // 3000 ms
    EXPECT_TRUE(guard.accept());
    advanceMs(2999);
    EXPECT_FALSE(guard.accept());
    advanceMs(1);
    EXPECT_TRUE(guard.accept());
    EXPECT_TRUE(log.contains("@debug click"));
  }
}

class WaitingOverlayTest : public stage_test::StageTest {
 protected:
  // A menu at the default priority with one button at (100, 100).
  stage::Menu* makeMenu() {
    auto* item = stage::MenuItem::create([this](stage::MenuItem*) { ++taps; });
    item->setContentSize(stage::Size(100, 50));
    item->setPosition(100, 100);
    return stage::Menu::create({item});
  }
  int taps = 0;
};

TEST_F(WaitingOverlayTest, ShownItBlocksMenusBeneathWhicheverRegisteredFirst) {
  for (bool overlayFirst : {true, false}) {
    SCOPED_TRACE(overlayFirst ? "overlay registered first" : "menu registered first");
    taps = 0;
    stage::Scene* scene = runScene();
    RefPtr<NewWorkConnection> overlay = NewWorkConnection::create();
    ASSERT_TRUE(overlay);
    // The overlay starts with its touches on, so adding it registers it.
    if (overlayFirst) {
      scene->addChild(overlay.get(), 99);
      scene->addChild(makeMenu(), 0);  // registered later at the same priority: asked first until...
    } else {
      scene->addChild(makeMenu(), 0);
      scene->addChild(overlay.get(), 99);
    }
    overlay->setNetWorkConnection(1);  // ...the overlay is shown
    ASSERT_EQ(stage::Menu::kDefaultMenuPriority, NewWorkConnection::kTouchPriority);
    director()->step(0);
    director()->getTouchDispatcher()->tap(stage::Point(100, 100));
    director()->step(0);
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->getAnimationManager()->getRunningTimelineName(), "actionConnection");

    overlay->setNetWorkConnection(0);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(overlay->getAnimationManager()->getRunningTimelineName(), "");
    director()->getTouchDispatcher()->tap(stage::Point(100, 100));
    EXPECT_EQ(taps, 1);
    director()->reset();
  }
}

TEST_F(WaitingOverlayTest, SignSitsInTheMiddleAndPlaysItsTimelineOnceEachTimeItIsShown) {
  RefPtr<NewWorkConnection> overlay = NewWorkConnection::create();
  stage::Scene* scene = runScene();
  scene->addChild(overlay.get(), 99);
  stage::Node* sign = overlay->getChildByTag(NewWorkConnection::kSignTag);
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->getPosition(), stage::Point(320, 480));
  EXPECT_EQ(overlay->getTouchPriority(), -128);
  EXPECT_TRUE(overlay->isSwallowsTouches());
  stage::AnimationManager* timelines = overlay->getAnimationManager();
  overlay->setNetWorkConnection(1);
  director()->advance(0.6);
  EXPECT_EQ(timelines->getRunningTimelineName(), "actionConnection");
  director()->advance(3.0);  // longer than the timeline: played once, it is not started again
  EXPECT_EQ(timelines->getRunningTimelineName(), "");
  EXPECT_TRUE(overlay->isShown());
  overlay->setNetWorkConnection(1);  // shown again: played again
  EXPECT_EQ(timelines->getRunningTimelineName(), "actionConnection");
  overlay->setNetWorkConnection(0);
  director()->advance(3.0);
  EXPECT_EQ(timelines->getRunningTimelineName(), "");
}

}  // namespace
