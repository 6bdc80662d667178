/*
 * Checks how resources get from disk into the engine: files are looked up along search paths,
 * property lists become JSON values, sprite sheets become frames with textures, and a size table
 * stands in for decoding images. The tests write their files into temporary folders and read them
 * through the engine's shared singletons. These keep their state from one test to the next, so the
 * fixture sets the root before a test and empties the caches after it. Bad or absent input is
 * expected to leave a log line and a harmless result, which the tests read through a log capture.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/temp_dir.h"

namespace {

using stage::FileUtils;
using stage::PropertyList;
using stage::Rect;
using stage::SpriteFrameCache;
using stage::TextureCache;

// The body goes in unchecked, so a test can also pass an empty or faulty one and get a document
// that is broken only there.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<plist version=\"1.0\">\n" +
         body + "\n</plist>\n";
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { FileUtils::getInstance()->setResourceRoot(root_.path()); }
  // Frames, textures and search paths live in singletons. Left in place, they would let the next
  // test find this one's sheets, or look for files in this test's folders.
  void TearDown() override {
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    FileUtils::getInstance()->setSearchPaths({});
  }
  testsupport::TempDir root_;
};

TEST_F(ResourcesTest, FilesAreFoundInSearchPathOrderAndAMissIsEmptyWithALogLine) {
  testsupport::TempDir patch;
  root_.write("a.json", "root");
  // The length is given because the text holds a zero byte; without it the string would end after
  // "x". Reading back all four bytes shows that the file is treated as binary.
  root_.write("sub/b.bin", std::string("x\0y\n", 4));
  patch.write("a.json", "patch");
  FileUtils* files = FileUtils::getInstance();
  // Both folders have an a.json, and the patch folder comes first, so its copy wins. Only the root
  // has sub/b.bin, so that search has to go on to the second path.
  files->setSearchPaths({patch.path(), root_.path()});

  EXPECT_EQ(files->fullPathForFilename("a.json"), patch.file("a.json"));
  EXPECT_EQ(files->getFileData("a.json"), "patch");
  EXPECT_EQ(files->readWholeFile("sub/b.bin"), std::string("x\0y\n", 4));
  EXPECT_TRUE(files->isFileExist("sub/b.bin"));
  EXPECT_FALSE(files->isFileExist("sub"));  // a folder is not a file
  // A full path comes back as it is and is not joined to a search path.
  EXPECT_EQ(files->fullPathForFilename(root_.file("sub/b.bin")), root_.file("sub/b.bin"));

  // The capture starts only now, so the line about missing.json must come from the misses that
  // follow.
  stage::LogCapture log;
  EXPECT_EQ(files->fullPathForFilename("missing.json"), "");
  EXPECT_FALSE(files->isFileExist("missing.json"));
  EXPECT_EQ(files->getFileData("missing.json"), "");
  EXPECT_TRUE(log.contains("missing.json"));
}

TEST_F(ResourcesTest, PropertyListReadsEveryValueKind) {
  root_.write("netTips.xml", plist(R"(<dict>
  <key>loading</key><string>Connecting &amp; signing in…</string>
  <key>fail</key><string>No answer. Try again?</string>
  <key>failNumber</key><string>Server error: </string>
  <key>empty</key><string/>
  <key>count</key><integer>-12</integer>
  <key>ratio</key><real> 0.25 </real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>list</key><array><integer>1</integer><string>two</string><dict><key>k</key><real>3</real></dict></array>
</dict>)"));

  Json::Value tips = PropertyList::readFile("netTips.xml");
  ASSERT_TRUE(tips.isObject());
  EXPECT_EQ(tips["loading"].asString(), "Connecting & signing in…");
  EXPECT_EQ(tips["fail"].asString(), "No answer. Try again?");
  // The space after the colon belongs to the text and must survive, while the spaces around the
  // real 0.25 must not disturb the number.
  EXPECT_EQ(tips["failNumber"].asString(), "Server error: ");
  // An empty string element gives an empty string, not null, so the key still has a value of the
  // right type.
  EXPECT_EQ(tips["empty"], Json::Value(""));
  // JSON values are equal only if their types match too, so the number must have been kept as an
  // integer, not as text or a real.
  EXPECT_EQ(tips["count"], Json::Value(Json::Int64(-12)));
  EXPECT_EQ(tips["ratio"].asDouble(), 0.25);
  EXPECT_EQ(tips["on"], Json::Value(true));
  EXPECT_EQ(tips["off"], Json::Value(false));
  ASSERT_EQ(tips["list"].size(), 3u);
  EXPECT_EQ(tips["list"][0].asInt(), 1);
  EXPECT_EQ(tips["list"][1].asString(), "two");
  EXPECT_EQ(tips["list"][2]["k"].asDouble(), 3.0);
}

TEST_F(ResourcesTest, PropertyListFailuresAreLoggedNeverFatal) {
  struct Case {
    const char* what;
    std::string document;
    bool isNull;
  };
  // The first two documents have no usable value at all and give null. The third is a sound
  // dictionary with two faulty entries, so it is kept and only the entries suffer.
  const Case cases[] = {
      {"not XML", "<plist><dict><key>a</key>", true},
      {"no value", plist(""), true},
      {"key without value, bad number", plist("<dict><key>a</key><key>b</key><integer>x1</integer></dict>"),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage::LogCapture log;
    Json::Value v = PropertyList::parse(c.document, "case.plist");
    EXPECT_EQ(v.isNull(), c.isNull);
    // The name passed to parse has to appear in the log, as that is what tells a reader which
    // document was bad.
    EXPECT_TRUE(log.contains("case.plist"));
  }
  stage::LogCapture log;
  Json::Value v = PropertyList::parse(cases[2].document);
  // Key a is followed by another key instead of a value, so it is dropped. Key b has a value that
  // is no number, so it stays and reads as 0.
  EXPECT_FALSE(v.isMember("a"));
  EXPECT_EQ(v["b"].asInt(), 0);
  EXPECT_TRUE(PropertyList::readFile("absent.plist").isNull());
}

TEST_F(ResourcesTest, GeometryTexts) {
  Rect r;
  EXPECT_TRUE(PropertyList::rectFromString("{{2,4},{30,40}}", &r));
  EXPECT_EQ(r, Rect(2, 4, 30, 40));
  // Spaces around braces, commas and numbers are allowed, and so are signs and fractions.
  EXPECT_TRUE(PropertyList::rectFromString("{ { -1.5, 2 } , { 3 ,4 } }", &r));
  EXPECT_EQ(r, Rect(-1.5f, 2, 3, 4));
  stage::Point p;
  EXPECT_TRUE(PropertyList::pointFromString("{-3,0.5}", &p));
  EXPECT_EQ(p, stage::Point(-3, 0.5f));
  // In order: no text, a size with one number, a point instead of a rectangle, a size with three
  // numbers, and a letter in place of a number.
  for (const char* bad : {"", "{{1,2},{3}}", "{1,2}", "{{1,2},{3,4,5}}", "{{a,2},{3,4}}"}) {
    SCOPED_TRACE(bad);
    // The nines show that a failed read clears the result to an empty rectangle and does not leave
    // the old value in it.
    r = Rect(9, 9, 9, 9);
    EXPECT_FALSE(PropertyList::rectFromString(bad, &r));
    EXPECT_EQ(r, Rect());
  }
}

// One sheet per layout; each frame states where it lies so the reader's result can be compared.
TEST_F(ResourcesTest, SpriteSheetsOfEveryLayoutGiveTheirFramesAndTexture) {
  // The sheet lies in a subfolder and names its texture without one, so that the folder has to be
  // added by the loader. Its metadata also gives the texture's size.
  root_.write("ui/format2.plist", plist(R"(<dict>
  <key>frames</key><dict>
    <key>button_again_yes01.png</key><dict>
      <key>frame</key><string>{{2,4},{120,60}}</string>
      <key>offset</key><string>{1,-2}</string>
      <key>rotated</key><true/>
      <key>sourceColorRect</key><string>{{0,0},{120,60}}</string>
      <key>sourceSize</key><string>{124,64}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>size</key><string>{256,128}</string>
    <key>textureFileName</key><string>buttons.png</string>
  </dict>
</dict>)"));
  // The oldest layout here has plain numbers under separate keys and no metadata, so the texture's
  // name has to come from the sheet's. The original height is negative on purpose.
  root_.write("format0.plist", plist(R"(<dict>
  <key>frames</key><dict>
    <key>hint.png</key><dict>
      <key>x</key><integer>10</integer><key>y</key><integer>20</integer>
      <key>width</key><integer>30</integer><key>height</key><integer>40</integer>
      <key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>
      <key>originalWidth</key><integer>32</integer><key>originalHeight</key><integer>-42</integer>
    </dict>
  </dict>
</dict>)"));
  // This layout uses other key names, gives a frame a second name, and names two texture files.
  // One of its frames has none of the keys a frame needs.
  root_.write("format3.plist", plist(R"(<dict>
  <key>frames</key><dict>
    <key>hero.png</key><dict>
      <key>aliases</key><array><string>hero_alias.png</string></array>
      <key>spriteOffset</key><string>{3,4}</string>
      <key>spriteSize</key><string>{50,70}</string>
      <key>spriteSourceSize</key><string>{56,76}</string>
      <key>textureRect</key><string>{{5,6},{50,70}}</string>
      <key>textureRotated</key><false/>
    </dict>
    <key>broken.png</key><dict><key>nothing</key><string>here</string></dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>3</integer>
    <key>realTextureFileName</key><string>heroes.png</string>
    <key>textureFileName</key><string>heroes.packed</string>
  </dict>
</dict>)"));

  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  stage::LogCapture log;
  frames->addSpriteFramesWithFile("ui/format2.plist");
  frames->addSpriteFramesWithFile("format0.plist");
  frames->addSpriteFramesWithFile("format3.plist");
  // The bad frame is logged and left out; the good one beside it in the same sheet still loads.
  EXPECT_TRUE(log.contains("broken.png"));

  stage::SpriteFrame* b = frames->spriteFrameByName("button_again_yes01.png");
  ASSERT_NE(b, nullptr);
  // The frame is rotated, yet its rectangle keeps the width and height as written, 120 x 60, not
  // swapped.
  EXPECT_EQ(b->rect(), Rect(2, 4, 120, 60));
  EXPECT_TRUE(b->rotated());
  EXPECT_EQ(b->offset(), stage::Point(1, -2));
  EXPECT_EQ(b->originalSize(), stage::Size(124, 64));
  EXPECT_EQ(b->texture()->key(), "ui/buttons.png");  // relative to the sheet's folder
  // No image file was written for this test, so the size can come only from the sheet's metadata.
  EXPECT_EQ(b->texture()->size(), stage::Size(256, 128));
  EXPECT_EQ(TextureCache::getInstance()->textureForKey("ui/buttons.png"), b->texture());

  stage::SpriteFrame* h = frames->spriteFrameByName("hint.png");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->rect(), Rect(10, 20, 30, 40));
  EXPECT_EQ(h->offset(), stage::Point(0.5f, -1));
  // The sheet says -42; the sign is dropped and 42 remains.
  EXPECT_EQ(h->originalSize(), stage::Size(32, 42));
  EXPECT_EQ(h->texture()->key(), "format0.png");  // no metadata: the sheet's own name

  stage::SpriteFrame* hero = frames->spriteFrameByName("hero.png");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->rect(), Rect(5, 6, 50, 70));
  EXPECT_FALSE(hero->rotated());
  EXPECT_EQ(hero->offset(), stage::Point(3, 4));
  EXPECT_EQ(hero->originalSize(), stage::Size(56, 76));
  // Where a sheet gives both names, the real texture name is taken before the other one.
  EXPECT_EQ(hero->texture()->key(), "heroes.png");
  // The alias leads to the very same frame object, yet the list of frame names below has only the
  // frame's main name.
  EXPECT_EQ(frames->spriteFrameByName("hero_alias.png"), hero);

  // The names come sorted, not in the order of loading: ui/format2.plist was loaded first and
  // stands last.
  EXPECT_EQ(frames->loadedSheets(),
            (std::vector<std::string>{"format0.plist", "format3.plist", "ui/format2.plist"}));
  EXPECT_EQ(frames->frameNames(),
            (std::vector<std::string>{"button_again_yes01.png", "hero.png", "hint.png"}));
}

TEST_F(ResourcesTest, CachesAddLookUpAndRemove) {
  const std::string sheet = plist(R"(<dict><key>frames</key><dict>
    <key>%A</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>
    <key>%B</key><dict><key>frame</key><string>{{8,0},{8,8}}</string></dict>
  </dict></dict>)");
  // Fills the two placeholders of the shared sheet text. It works on a copy, so the template can
  // be used again for the second sheet.
  auto named = [&](const std::string& a, const std::string& b) {
    std::string s = sheet;
    s.replace(s.find("%A"), 2, a);
    s.replace(s.find("%B"), 2, b);
    return s;
  };
  root_.write("CardIcon.plist", named("icon_1.png", "icon_2.png"));
  root_.write("usualRes.plist", named("usual_1.png", "usual_2.png"));

  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  TextureCache* textures = TextureCache::getInstance();
  // The first sheet is given its texture's name; the second leaves it out and gets usualRes.png
  // from its own name.
  frames->addSpriteFramesWithFile("CardIcon.plist", "CardIcon.png");
  frames->addSpriteFramesWithFile("usualRes.plist");
  EXPECT_EQ(frames->spriteFrameByName("icon_2.png")->rect(), Rect(8, 0, 8, 8));
  EXPECT_EQ(frames->spriteFrameByName("icon_1.png")->texture(), textures->textureForKey("CardIcon.png"));

  // Loading a loaded sheet again changes nothing, even after a frame was replaced by hand.
  stage::RefPtr<stage::SpriteFrame> own = stage::RefPtr<stage::SpriteFrame>::adopt(
      new stage::SpriteFrame("mine", textures->addImage("mine.png"), Rect(0, 0, 1, 1)));
  // Puts the test's own frame in the place of the sheet's icon_2.png. If the next call really read
  // the sheet again, it would overwrite this frame.
  frames->addSpriteFrame(own, "icon_2.png");
  frames->addSpriteFramesWithFile("CardIcon.plist", "CardIcon.png");
  EXPECT_EQ(frames->spriteFrameByName("icon_2.png"), own.get());

  // Misses and missing sheets: null and a log line, no crash.
  {
    stage::LogCapture log;
    EXPECT_EQ(frames->spriteFrameByName("nope.png"), nullptr);
    EXPECT_TRUE(log.contains("nope.png"));
    frames->addSpriteFramesWithFile("absent.plist");
    EXPECT_TRUE(log.contains("absent.plist"));
    EXPECT_FALSE(frames->isSheetLoaded("absent.plist"));
    // A sheet that could not be read must not leave a texture behind under the name it would have
    // had.
    EXPECT_EQ(textures->textureForKey("absent.png"), nullptr);
  }

  // Removing a sheet takes its own frames only: the frame put under one of its names stays.
  frames->removeSpriteFramesFromFile("CardIcon.plist");
  EXPECT_FALSE(frames->isSheetLoaded("CardIcon.plist"));
  // icon_1.png was still the sheet's own frame and goes with it, while the other sheet's frames
  // are not touched.
  EXPECT_FALSE(frames->hasFrame("icon_1.png"));
  EXPECT_EQ(frames->spriteFrameByName("icon_2.png"), own.get());
  EXPECT_TRUE(frames->hasFrame("usual_1.png"));

  // Unused textures: CardIcon.png is held by nothing now; usualRes.png by its frames; mine.png by
  // the frame this test holds.
  textures->addImage("loose.png");
  textures->removeUnusedTextures();
  EXPECT_EQ(textures->keys(), (std::vector<std::string>{"mine.png", "usualRes.png"}));

  // Unused frames: the cache alone holds usual_1 and usual_2; a held one stays.
  stage::RefPtr<stage::SpriteFrame> held = frames->spriteFrameByName("usual_2.png");
  // usual_1.png goes and usual_2.png is saved by held; icon_2.png is saved by own. As one of its
  // frames is left, usualRes.plist still counts as loaded.
  frames->removeUnusedSpriteFrames();
  EXPECT_EQ(frames->frameNames(), (std::vector<std::string>{"icon_2.png", "usual_2.png"}));
  EXPECT_TRUE(frames->isSheetLoaded("usualRes.plist"));
  held = nullptr;
  frames->removeUnusedSpriteFrames();
  EXPECT_FALSE(frames->isSheetLoaded("usualRes.plist"));  // all its frames are gone: it loads again
  frames->addSpriteFramesWithFile("usualRes.plist");
  EXPECT_TRUE(frames->hasFrame("usual_1.png"));

  // A texture removed from the cache lives on in the frames that use it.
  stage::Texture* usual = textures->textureForKey("usualRes.png");
  // The plain pointer taken before this call stays valid only because the sheet's frames hold the
  // texture; the cache gives up its own reference here.
  textures->removeTextureForKey("usualRes.png");
  EXPECT_EQ(textures->textureForKey("usualRes.png"), nullptr);
  EXPECT_EQ(frames->spriteFrameByName("usual_1.png")->texture(), usual);
  EXPECT_EQ(usual->key(), "usualRes.png");
  // The cache no longer knows the name, so it makes a new texture. The old one is still alive in
  // the frames, so the two cannot share an address.
  EXPECT_NE(textures->addImage("usualRes.png"), usual);
}

}  // namespace

// The image-size table gives images made from files, and frames that no sheet has, the size a decoded
// image would have: exact names first, then patterns in file order; a name it lacks stays 0 x 0 and is
// logged once; the table is read again when the search paths change.
TEST_F(ResourcesTest, TheImageSizeTableSizesImagesAndFramesTheSheetsLack) {
  // The order of the records matters: card_1*.png also fits card_101.png but stands after
  // card_*.png, so its 1 x 1 must never appear. The last record has a text as its width and no
  // height, so it gives no size.
  root_.write(TextureCache::kImageSizeTable, R"([
  {"image": "card_team_fire.png", "width": 600, "height": 180},
  {"image": "card_*.png", "width": 200, "height": 250},
  {"image": "card_1*.png", "width": 1, "height": 1},
  {"image": "head.png", "width": 100, "height": 90},
  {"image": "broken.png", "width": "wide"}
])");
  struct Case {
    const char* image;
    float width, height;
  };
  const Case cases[] = {
      {"card_team_fire.png", 600, 180},  // exact before any pattern
      {"card_101.png", 200, 250},        // the first pattern that fits wins
      {"card_.png", 200, 250},           // "*" may stand for nothing
      {"head.png", 100, 90},
      {"card.png", 0, 0},  // neither exact nor fitting
      {"broken.png", 0, 0},
  };
  // Opened before the first sprite is made, so that it also catches the complaint about the faulty
  // record.
  stage::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    stage::Sprite* sprite = stage::Sprite::create(c.image);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), stage::Size(c.width, c.height));
  }
  EXPECT_TRUE(log.contains("has a record without an image, a width and a height"));
  // A frame no sheet has: the table's size under its name; a sheet's frame keeps the sheet's.
  EXPECT_EQ(stage::Sprite::createWithSpriteFrameName("head.png")->getContentSize(), stage::Size(100, 90));
  EXPECT_EQ(stage::Scale9Sprite::createWithSpriteFrameName("head.png")->getContentSize(),
            stage::Size(100, 90));

  // A miss is logged once, however often the image is made.
  log.clear();
  stage::Sprite::create("absent.png");
  // With the texture still in the cache the second sprite could simply reuse it, and a single log
  // line would prove nothing. Emptying the cache makes the image be made anew.
  TextureCache::getInstance()->removeAllTextures();
  stage::Sprite::create("absent.png");
  EXPECT_EQ(log.count("no size is known for the image \"absent.png\""), 1u);

  // Other search paths, another table.
  testsupport::TempDir other;
  other.write(TextureCache::kImageSizeTable, R"([{"image": "head.png", "width": 7, "height": 8}])");
  // The cached head.png has the old 100 x 90, so it must go before the new table can show its
  // effect.
  TextureCache::getInstance()->removeAllTextures();
  FileUtils::getInstance()->setResourceRoot(other.path());
  EXPECT_EQ(stage::Sprite::create("head.png")->getContentSize(), stage::Size(7, 8));
  // The new table has no card pattern. A size of 200 x 250 here would mean that records of the old
  // table were still in use.
  EXPECT_EQ(stage::Sprite::create("card_101.png")->getContentSize(), stage::Size(0, 0));
  stage::Director::getInstance()->reset();  // the sprites were autoreleased: drained here
}
