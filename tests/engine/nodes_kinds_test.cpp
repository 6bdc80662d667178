/*
 * Exercises the drawable node kinds without looking at pixels: sizes, texture rectangles,
 * displayed images and text are read back through getters and the inspect helpers. Sprites draw on
 * the shared frame and texture caches, which the fixture empties after each test. Time-dependent
 * behaviour is driven by advancing the director by hand. The last test needs no stage and checks
 * the seeded random source.
 */
#include <gtest/gtest.h>

#include "engine/ClippingNode.h"
#include "engine/LabelAtlas.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/ParticleSystem.h"
#include "engine/Probe.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/stage_fixture.h"

namespace {

using namespace stage;
using stage_test::StageTest;

class Kinds : public StageTest {
 protected:
  // Both caches are shared instances, so entries left in them would be visible to the next test.
  // They are emptied before the base class takes the stage down.
  void TearDown() override {
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    StageTest::TearDown();
  }
};

TEST_F(Kinds, LabelMeasuresWithFixedAdvanceAndWrapsToItsWidth) {
  struct Case {
    const char* text;
    // When set, this is also the label's width, even if the lines are shorter: "the quick" takes
    // 90 points but the label stays 100 wide. With 0 the widest line decides.
    float width;  // 0: no wrapping
    // A space at which a line breaks is dropped. "the quick" needs 90 points, so at width 80 each
    // word gets its own line. Empty text still makes one empty line, 20 high.
    std::vector<std::string> lines;
    Size size;
  };
  // Font size 20: 10 points a code point, lines 20 high.
  const Case cases[] = {
      {"Hello", 0, {"Hello"}, Size(50, 20)},
      {"two\nlines here", 0, {"two", "lines here"}, Size(100, 40)},
      {"", 0, {""}, Size(0, 20)},
      {"\xe5\x8d\xa1\xe7\x89\x8c", 0, {"\xe5\x8d\xa1\xe7\x89\x8c"}, Size(20, 20)},  // two CJK code points
      {"the quick brown fox", 100, {"the quick", "brown fox"}, Size(100, 40)},
      {"the quick brown", 80, {"the", "quick", "brown"}, Size(80, 60)},
      {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}, Size(50, 60)},  // no space: cut anywhere
      {"\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89",
       25,
       {"\xe4\xb8\x80\xe4\xba\x8c", "\xe4\xb8\x89"},
       Size(25, 40)},
      {"ab cd", 5, {"a", "b", "c", "d"}, Size(5, 80)},  // at least one code point a line
  };
  for (const Case& c : cases) {
    // A height of 0 lets the label grow with its lines, 20 points for each.
    LabelTTF* label = LabelTTF::create(c.text, "Arial", 20, Size(c.width, 0), TextHAlignment::Left);
    EXPECT_EQ(label->lines(), c.lines) << c.text;
    EXPECT_EQ(label->getContentSize(), c.size) << c.text;
  }
  // With both dimensions given, the size no longer follows the text, though the whole string is
  // still kept.
  LabelTTF* fixed =
      LabelTTF::create("x", "Arial", 30, Size(200, 100), TextHAlignment::Center, TextVAlignment::Center);
  EXPECT_EQ(fixed->getContentSize(), Size(200, 100));
  fixed->setString("a longer text than fits");
  EXPECT_EQ(fixed->getContentSize(), Size(200, 100));
  EXPECT_EQ(inspect::textOf(fixed), "a longer text than fits");
}

TEST_F(Kinds, DigitAtlasLabelSizeFollowsItsText) {
  LabelAtlas* digits = LabelAtlas::create("1200", "SpriteNumber.png", 15, 14, '0');
  // Four characters of 15 points each make 60; the height is that of one character cell.
  EXPECT_EQ(digits->getContentSize(), Size(60, 14));
  digits->setString("7");
  EXPECT_EQ(digits->getContentSize(), Size(15, 14));
  EXPECT_EQ(inspect::textOf(digits), "7");
  EXPECT_NE(TextureCache::getInstance()->textureForKey("SpriteNumber.png"), nullptr);
}

TEST_F(Kinds, SpritesFromFilesFramesAndEachOther) {
  Texture* sheet = TextureCache::getInstance()->addImage("cards.png");
  SpriteFrameCache::getInstance()->addSpriteFrame(
      makeAutoreleased<SpriteFrame>("card_1.png", sheet, Rect(0, 0, 80, 120)), "card_1.png");
  SpriteFrameCache::getInstance()->addSpriteFrame(
      makeAutoreleased<SpriteFrame>("card_2.png", sheet, Rect(80, 0, 70, 100)), "card_2.png");

  Sprite* card = Sprite::createWithSpriteFrameName("card_1.png");
  EXPECT_EQ(card->getContentSize(), Size(80, 120));
  EXPECT_EQ(inspect::imageOf(card), "card_1.png");
  // Changing the frame replaces the texture rectangle, and the second frame has a different size
  // so that a stale rectangle would show.
  card->setDisplayFrameName("card_2.png");
  EXPECT_EQ(card->getTextureRect(), Rect(80, 0, 70, 100));
  EXPECT_TRUE(card->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName("card_2.png")));

  Sprite* copy = Sprite::create();
  copy->setTexture(card->getTexture());
  copy->setTextureRect(card->getTextureRect());
  EXPECT_EQ(copy->getContentSize(), Size(70, 100));
  // The copy was given a texture and a rectangle but no frame, so the image is reported by the
  // texture's file name.
  EXPECT_EQ(inspect::imageOf(copy), "cards.png");

  Sprite* file = Sprite::create("background_dragon.jpg");
  EXPECT_EQ(inspect::imageOf(file), "background_dragon.jpg");
  file->setFlipX(true);
  EXPECT_TRUE(file->isFlipX());

  LogCapture capture;
  // An unknown frame name gives an empty sprite instead of null, so callers can go on using it. It
  // keeps the requested name, which lets inspection tell what was asked for.
  Sprite* missing = Sprite::createWithSpriteFrameName("not_loaded.png");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(inspect::imageOf(missing), "not_loaded.png");
  EXPECT_EQ(missing->getContentSize(), Size(0, 0));
  EXPECT_FALSE(capture.lines().empty()) << "the miss is logged";

  Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrameName("card_1.png");
  panel->setPreferredSize(Size(300, 200));
  EXPECT_EQ(panel->getContentSize(), Size(300, 200));
  // Stretching the panel leaves the source frame's size readable.
  EXPECT_EQ(panel->getOriginalSize(), Size(80, 120));
}

TEST_F(Kinds, ToggleProgressClippingAndParticles) {
  MenuItemToggle* toggle = MenuItemToggle::create({MenuItemImage::create("on.png", "", nullptr, nullptr),
                                                   MenuItemImage::create("off.png", "", nullptr, nullptr)},
                                                  nullptr, nullptr);
  std::vector<unsigned> seen;
  // The callback receives the toggle itself, not the chosen image item, which is what makes the
  // cast valid.
  toggle->setCallback(
      [&](MenuItem* item) { seen.push_back(static_cast<MenuItemToggle*>(item)->getSelectedIndex()); });
  toggle->activate();
  toggle->activate();
  // The index moves before the callback runs: 0 becomes 1, then wraps to 0 since there are two
  // items.
  EXPECT_EQ(seen, (std::vector<unsigned>{1, 0}));
  EXPECT_EQ(inspect::imageOf(toggle), "on.png");

  ProgressTimer* bar = ProgressTimer::create(Sprite::create("background_scene_green08.png"));
  bar->setType(ProgressTimerType::Bar);
  bar->setMidpoint(Point(0, 0.5f));
  bar->setBarChangeRate(Point(1, 0));
  // Values above 100 are clamped.
  bar->setPercentage(130);
  EXPECT_EQ(bar->getPercentage(), 100);
  bar->setPercentage(90);
  EXPECT_EQ(inspect::percentageOf(bar), 90);

  Node* holder = Node::create();
  holder->setPosition(10, 20);
  ClippingNode* clip = ClippingNode::create(Rect(0, 0, 640, 600));
  holder->addChild(clip);
  // The clip rectangle is relative to its node, so the holder's 10,20 is added to the corner and
  // the size is unchanged.
  EXPECT_EQ(clip->clipRectInWorld(), Rect(10, 20, 640, 600));

  Scene* scene = runScene();
  ParticleSystem* sparks = ParticleSystem::create("sparks.plist");  // no such file: runs until stopped
  EXPECT_EQ(sparks->getDuration(), ParticleSystem::kDurationInfinity);
  sparks->setDuration(0.5f);
  sparks->setAutoRemoveOnFinish(true);
  sparks->setBlendAdditive(true);
  scene->addChild(sparks);
  director()->advance(0.4);
  EXPECT_TRUE(sparks->isActive());
  // The system removes itself from the scene when it finishes; this reference keeps it valid for
  // the checks afterwards.
  RefPtr<ParticleSystem> keep(sparks);
  // 0.4 + 0.1 reaches the duration of 0.5, so it stops and leaves its parent within this advance.
  director()->advance(0.1);
  EXPECT_FALSE(sparks->isActive());
  EXPECT_EQ(sparks->getParent(), nullptr);
}

TEST_F(Kinds, TreeDumpShowsOneLineANode) {
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  layer->setName("homeLayer");
  scene->addChild(layer, 0, 3);
  LabelTTF* label = LabelTTF::create("Lv.12", "Arial", 24);
  label->setPosition(320.5f, 100.25f);
  label->setName("player_level");
  layer->addChild(label);
  Sprite* sprite = Sprite::create("hint.png");
  sprite->setVisible(false);
  layer->addChild(sprite, 1, 7);
  // Each level indents by two spaces and siblings follow z order. An unset name is left out, an
  // unset tag prints as -1, and the text or image is added by node kind.
  EXPECT_EQ(inspect::dumpTree(scene),
            "Scene tag=-1 pos=(0,0) visible=1\n"
            "  Layer tag=3 name=\"homeLayer\" pos=(0,0) visible=1\n"
            "    LabelTTF tag=-1 name=\"player_level\" pos=(320.5,100.25) visible=1 text=\"Lv.12\"\n"
            "    Sprite tag=7 pos=(0,0) visible=0 image=\"hint.png\"\n");
  EXPECT_EQ(inspect::findByName(scene, "player_level"), label);
  EXPECT_EQ(inspect::findByName(scene, "nobody"), nullptr);
}

TEST(RandomSource, SameSeedSameDrawsAndUniformStaysInRange) {
  Random::seed(42);
  std::vector<uint32_t> first;
  for (int i = 0; i < 5; ++i) first.push_back(Random::next());
  // Seeding again restarts the shared sequence, so the same five draws must return.
  Random::seed(42);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::next(), first[static_cast<size_t>(i)]);
  bool sawLo = false, sawHi = false;
  for (int i = 0; i < 1000; ++i) {
    int v = Random::uniform(-2, 2);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 2);
    // Both ends are inclusive. With five possible values, 1000 draws leave next to no chance of
    // missing one, and the fixed seed makes the outcome repeatable.
    sawLo |= v == -2;
    sawHi |= v == 2;
    ASSERT_LE(Random::next(), Random::kMax);
  }
  EXPECT_TRUE(sawLo && sawHi);
}

}  // namespace
