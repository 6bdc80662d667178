// The settings screen over the shipped resources, with a recording transport: its file, the boxes and
// sliders it makes, the length rule, the stone check and the rename's confirmation, the signature,
// the replies, the volumes it stores, and what the missions leave it when it follows them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "core/StringFileTexts.h"
#include "engine/SceneValidator.h"
#include "engine/SoundEngine.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TouchDispatcher.h"
#include "engine/UserDefault.h"
#include "home/JudgingLength.h"
#include "home/Mession.h"
#include "home/Setting.h"
#include "meta_fixture.h"
#include "proto/Glimmerhold.pb.h"

namespace {

// Repeated, it gives byte counts in steps of three: four copies are 12 bytes and sixteen are 48,
// the last lengths that the name and signature limits accept.
const std::string kThreeBytes = "\xe5\x90\x8d";  // one three-byte character

// Whole copies are joined, so a three-byte character is never cut in the middle. Zero or a
// negative count gives an empty string.
std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Each test opens the screen over a known player record, presses its controls by name, and answers
// its requests with replies built here.
class SettingsTest : public ghtest::MetaScreenTest {
 protected:
  // The two texts must be in the record before a screen opens, because the edit boxes take them as
  // placeholders at that moment. The tests also compare against them to see that a refused change
  // left the record alone.
  void resetState() override {
    MetaScreenTest::resetState();
    gm->m_playerInfo.name = "Ann";
    gm->m_playerInfo.signature = "hello";
  }
  // The result can be null when no such screen came up, so the tests assert it before using it.
  Setting* openSettings() { return openScene<Setting>(&GoToSettingScene::gotoSettingScene); }
  // The summary the screen takes its stone count from.
  void stones(int count) {
    // It may be delivered more than once: the later count replaces the earlier, as with 99 and
    // then 100 in the rename test.
    GH::UpdateIndex_res reply;
    reply.set_ret(0);
    reply.set_moneynum(count);
    deliver(reply);
  }
  // The screen joins the three parts into one hint, so renameReply(0) reads "Rename 0." and
  // renameReply(-1) reads "Rename -1.". With the code inside the text, a test can tell which reply
  // put up which hint.
  static GH::Rename_res renameReply(int ret) {
    GH::Rename_res reply;
    reply.set_ret(ret);
    reply.set_content_1("Rename ");
    reply.set_highlightcontent(std::to_string(ret));
    reply.set_content_2(".");
    return reply;
  }
  // The hint of a key of "string.json": as many as the file has elements.
  static std::vector<std::string> fileHints(const std::string& key) { return stringFileTexts(key); }
};

TEST_F(SettingsTest, ItsSceneFileBindsEveryNameOfItsTablesAndLeavesTagsOneAndTwoToTheSliders) {
  // This instance is never put on stage; it is held by the RefPtr and only supplies its binding
  // tables. An empty report means that nothing is left unbound.
  stage::RefPtr<Setting> screen(Setting::create());
  EXPECT_EQ("", stage::SceneValidator::report("gameSetting.ccbi", screen->sceneBindings()));
  Setting* shown = openSettings();
  ASSERT_NE(nullptr, shown);
  // The lookup by tag must return the slider itself. A node of the scene file carrying tag 1 or 2
  // could be returned in its place.
  EXPECT_EQ(shown->getSlider(Setting::kMusicSliderTag), shown->getChildByTag(1));
  EXPECT_EQ(shown->getSlider(Setting::kEffectsSliderTag), shown->getChildByTag(2));
}

TEST_F(SettingsTest, ComingOnStageMakesTheBoxesAndSlidersAndAsksForTheStones) {
  // The volumes are set before the screen opens because the sliders take their starting values
  // from the sound engine. Two different values show that neither slider reads the other's volume.
  stage::SoundEngine::getInstance()->setBackgroundMusicVolume(0.25f);
  stage::SoundEngine::getInstance()->setEffectsVolume(0.75f);
  Setting* screen = openSettings();
  ASSERT_NE(nullptr, screen);
  EXPECT_EQ(screen, gm->getCurrentView());
  EXPECT_EQ(1u, sentCount("GH.UpdateIndex_req"));
  // The request is out but unanswered, so the count is still 0 and a rename would be refused.
  EXPECT_EQ(0, screen->getStoneCount());
  EXPECT_FALSE(named("nameChangeFrame")->isVisible());

  struct Box {
    stage::EditBox* box;
    const char* name;
    stage::Size size;
    stage::Point position;
    int maxLength;
    const char* placeholder;
  };
  // The maximum lengths, 8 and 16, count characters, while the length rule tested further down
  // works on bytes. The stored texts are placeholders only: the boxes' own text starts empty,
  // which the test of the empty boxes depends on.
  for (const Box& b : {Box{screen->getNameBox(), "nameBox", {358, 57}, {265, 540}, 8, "Ann"},
                       Box{screen->getSignBox(), "signBox", {358, 79}, {265, 415}, 16, "hello"}}) {
    SCOPED_TRACE(b.name);
    ASSERT_NE(nullptr, b.box);
    EXPECT_EQ(b.box, named(b.name));
    EXPECT_EQ(b.size, b.box->getContentSize());
    EXPECT_EQ(b.position, b.box->getPosition());
    EXPECT_EQ(b.maxLength, b.box->getMaxLength());
    EXPECT_EQ(b.placeholder, b.box->getPlaceHolder());
    EXPECT_EQ(Setting::kBoxZ, b.box->getZOrder());
    EXPECT_EQ(Setting::kBoxTag, b.box->getTag());
    EXPECT_TRUE(b.box->isEnabled());
    EXPECT_EQ(20, b.box->getFontSize());
  }
  struct Slider {
    int tag;
    stage::Point position;
    float value;
  };
  for (const Slider& s : {Slider{1, {320, 738}, 0.25f}, Slider{2, {320, 640}, 0.75f}}) {
    SCOPED_TRACE(s.tag);
    stage::Slider* slider = screen->getSlider(s.tag);
    ASSERT_NE(nullptr, slider);
    EXPECT_EQ(s.position, slider->getPosition());
    // With this anchor the position above is the middle of the slider's top edge, not its centre.
    EXPECT_EQ(stage::Point(0.5f, 1), slider->getAnchorPoint());
    EXPECT_FLOAT_EQ(s.value, slider->getValue());
    EXPECT_EQ("settingCasting.png", stage::inspect::imageOf(slider->getBackgroundSprite()));
    // A sprite can exist without a picture, so the frames are checked too: they are there only if
    // the sheet holding them was loaded.
    EXPECT_NE(nullptr, slider->getBackgroundSprite()->displayFrame());
    EXPECT_NE(nullptr, slider->getThumbSprite()->displayFrame());
  }
}

// The units are the bytes divided by three, rounded up, times two. So 12 bytes give 4 groups and 8
// units, while 13 bytes start a fifth group and give 10. Only the byte count matters: twelve
// one-byte characters weigh as much as four three-byte ones, and the mixed text of 10 bytes also
// reaches 8.
TEST(JudgingLengthTest, AStartedGroupOfThreeBytesCountsTwoUnits) {
  struct Case {
    std::string text;
    int limit;
    size_t units;
    bool accepted;
  };
  // Each limit is tried at the last length it accepts and one byte beyond it: 12 and 13 bytes for
  // a name, 48 and 49 for a signature. The empty text passes the rule with 0 units; it is the
  // buttons that ignore it.
  const Case cases[] = {
      {repeat(kThreeBytes, 4), JudgingLength::kNameLimit, 8, true},          // 12 bytes
      {repeat(kThreeBytes, 4) + "a", JudgingLength::kNameLimit, 10, false},  // 13 bytes
      {"abcdefghijkl", JudgingLength::kNameLimit, 8, true},                  // 12 one-byte characters
      {"ab" + repeat(kThreeBytes, 2), JudgingLength::kNameLimit, 6, true},   // mixed, 8 bytes
      {"a" + kThreeBytes + "b" + kThreeBytes + "cd", JudgingLength::kNameLimit, 8, true},  // mixed, 10 bytes
      {repeat(kThreeBytes, 16), JudgingLength::kSignatureLimit, 32, true},                 // 48 bytes
      {repeat(kThreeBytes, 16) + "!", JudgingLength::kSignatureLimit, 34, false},          // 49 bytes
      {"", JudgingLength::kNameLimit, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.units, JudgingLength::units(c.text)) << c.text.size() << " bytes";
    EXPECT_EQ(c.accepted, JudgingLength::accepts(c.text, c.limit)) << c.text.size() << " bytes";
  }
}

TEST_F(SettingsTest, ANameOverTheLengthRuleIsRefusedWithTheFilesHint) {
  Setting* screen = openSettings();
  ASSERT_NE(nullptr, screen);
  // These are five characters, which the box's maximum of 8 lets in, but they are 13 bytes and so
  // 10 units. The refusal therefore comes from the length rule, not from the box.
  screen->getNameBox()->typeText(repeat(kThreeBytes, 4) + "a");
  ASSERT_TRUE(tap("nameButtonSure"));
  EXPECT_FALSE(named("nameChangeFrame")->isVisible());
  EXPECT_EQ(fileHints("dialogTipsLength"), hintsOn(screen));
  // No change may be left pending after a refusal, or a later reply could be taken for this name.
  EXPECT_EQ(Setting::kNoChange, screen->getPendingChange());

  screen->getNameBox()->setText(repeat(kThreeBytes, 4));
  ASSERT_TRUE(tap("nameButtonSure"));
  EXPECT_TRUE(named("nameChangeFrame")->isVisible());
  // The confirmation hides both boxes and both sliders while it asks, and the No button below
  // brings them back.
  EXPECT_FALSE(screen->getNameBox()->isVisible());
  EXPECT_FALSE(screen->getSignBox()->isVisible());
  EXPECT_FALSE(screen->getSlider(1)->isVisible());
  EXPECT_FALSE(screen->getSlider(2)->isVisible());
  EXPECT_EQ(Setting::kNameChange, screen->getPendingChange());
  ASSERT_TRUE(tap("buttonNo"));
  EXPECT_FALSE(named("nameChangeFrame")->isVisible());
  EXPECT_TRUE(screen->getNameBox()->isVisible());
  EXPECT_TRUE(screen->getSlider(1)->isVisible());

  // A signature of 49 bytes is refused, one of 48 sent.
  screen->getSignBox()->setText(repeat(kThreeBytes, 16) + "!");
  // The text has 17 characters against the box's maximum of 16, yet it is refused. So setText
  // hands the whole text to the length rule; cut to 16 characters it would have been sent.
  ASSERT_TRUE(tap("SignButtonSure"));
  // This also covers the name above: confirming the length and then answering No sent nothing.
  EXPECT_EQ(0u, sentCount("GH.Rename_req"));
  screen->getSignBox()->setText(repeat(kThreeBytes, 16));
  ASSERT_TRUE(tap("SignButtonSure"));
  EXPECT_EQ(1u, sentCount("GH.Rename_req"));
}

TEST_F(SettingsTest, EmptyBoxesMakeTheirButtonsOnlyClick) {
  Setting* screen = openSettings();
  ASSERT_NE(nullptr, screen);
  // Opening the screen may have clicked already, so only the difference is compared.
  const size_t before = clicks();
  ASSERT_TRUE(tap("nameButtonSure"));
  ASSERT_TRUE(tap("SignButtonSure"));
  EXPECT_EQ(before + 2, clicks());
  EXPECT_FALSE(named("nameChangeFrame")->isVisible());
  EXPECT_EQ(0u, sentCount("GH.Rename_req"));
  EXPECT_TRUE(hintsOn(screen).empty());
}

TEST_F(SettingsTest, TheRenameIsSentOnlyWithAHundredStonesAndOncePerPress) {
  Setting* screen = openSettings();
  ASSERT_NE(nullptr, screen);
  screen->getNameBox()->typeText("Bea");
  ASSERT_TRUE(tap("nameButtonSure"));
  // Before the summary the count is 0.
  ASSERT_TRUE(tap("buttonYes"));
  EXPECT_EQ(0u, sentCount("GH.Rename_req"));
  stones(99);
  EXPECT_EQ(99, screen->getStoneCount());
  // Taken right before the press, so that the earlier clicks of this test do not count.
  const size_t clicksBefore = clicks();
  ASSERT_TRUE(tap("buttonYes"));
  EXPECT_EQ(clicksBefore, clicks());  // no sound
  EXPECT_EQ(0u, sentCount("GH.Rename_req"));
  // The hints stay listed on the screen. Two presses were refused so far, one with 0 stones and
  // one with 99, so the file's texts are expected twice over.
  const std::vector<std::string> tips = fileHints("dialogTipsstone");
  std::vector<std::string> expected = tips;
  expected.insert(expected.end(), tips.begin(), tips.end());
  EXPECT_EQ(expected, hintsOn(screen));
  // The panel stays open after a refusal, so the next press needs no new typing.
  EXPECT_TRUE(named("nameChangeFrame")->isVisible());

  // Exactly 100 is enough; 99 was the last count refused.
  stones(100);
  ASSERT_TRUE(tap("buttonYes"));
  ASSERT_EQ(1u, sentCount("GH.Rename_req"));
  const auto request = lastSent<GH::Rename_req>();
  EXPECT_EQ(ghtest::kPlayerUid, request.uid());
  // Type 1 is the name; the signature test expects type 2 in the same message.
  EXPECT_EQ(1, request.type());
  EXPECT_EQ("Bea", request.content());
  EXPECT_TRUE(overlayShown());
  // With the overlay away the tap reaches the button, so what holds the second request back is the
  // screen's own pending change.
  showWaitingOverlay(false);  // without the overlay, a second press sends nothing either
  ASSERT_TRUE(tap("buttonYes"));
  EXPECT_EQ(1u, sentCount("GH.Rename_req"));

  // Refused: the hint; the panel, the record and the frame stay.
  deliver(renameReply(0));
  EXPECT_EQ("Rename 0.", hintsOn(screen).back());
  EXPECT_TRUE(named("nameChangeFrame")->isVisible());
  EXPECT_EQ("Ann", gm->m_playerInfo.name);
  EXPECT_EQ(100, screen->getStoneCount());

  // Accepted: the panel goes, the frame and the record take the name; the stones are the server's.
  ASSERT_TRUE(tap("buttonYes"));
  // The refusal ended the pending change, so the same press sends again.
  EXPECT_EQ(2u, sentCount("GH.Rename_req"));
  deliver(renameReply(1));
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ("Rename 1.", hintsOn(screen).back());
  EXPECT_FALSE(named("nameChangeFrame")->isVisible());
  EXPECT_TRUE(screen->getNameBox()->isVisible());
  EXPECT_TRUE(screen->getSlider(2)->isVisible());
  EXPECT_EQ("Bea", gm->m_playerInfo.name);
  EXPECT_EQ("Bea", stage::inspect::textOf(stage::inspect::findByName(gm->getPlayerInfoView(), "playerName")));
  // The count is not lowered by the rename; it changes only when a summary brings a new one.
  EXPECT_EQ(100, screen->getStoneCount());
}

TEST_F(SettingsTest, TheSignatureGoesAtOnceAndIsStoredWhenTaken) {
  Setting* screen = openSettings();
  ASSERT_NE(nullptr, screen);
  screen->getSignBox()->typeText("Bold and bright");
  ASSERT_TRUE(tap("SignButtonSure"));
  ASSERT_EQ(1u, sentCount("GH.Rename_req"));
  EXPECT_EQ(2, lastSent<GH::Rename_req>().type());
  EXPECT_EQ("Bold and bright", lastSent<GH::Rename_req>().content());
  EXPECT_TRUE(overlayShown());
  // The reply built here does not say which text it answers. The pending change does, and it
  // decides whether the name or the signature is stored.
  EXPECT_EQ(Setting::kSignatureChange, screen->getPendingChange());
  deliver(renameReply(-1));
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ("hello", gm->m_playerInfo.signature);
  // The box still holds the refused text, so a second press sends it without typing.
  ASSERT_TRUE(tap("SignButtonSure"));
  // Any positive code tried here is taken as success, 3 as well as 1, while 0 and -1 are refusals.
  deliver(renameReply(3));
  EXPECT_EQ("Bold and bright", gm->m_playerInfo.signature);
  EXPECT_EQ("Ann", gm->m_playerInfo.name);
  EXPECT_EQ((std::vector<std::string>{"Rename -1.", "Rename 3."}), hintsOn(screen));
}

// A finger moved from a slider's middle past its right end sets the volume to 1 and stores 1.0 under
// its key.
TEST_F(SettingsTest, ASliderAtItsEndStoresFullVolume) {
  // Half volume puts each thumb in the middle of its slider, which is where the finger goes down.
  stage::SoundEngine::getInstance()->setBackgroundMusicVolume(0.5f);
  stage::SoundEngine::getInstance()->setEffectsVolume(0.5f);
  Setting* screen = openSettings();
  ASSERT_NE(nullptr, screen);
  struct Case {
    int tag;
    const char* key;
  };
  // The keys must match the stored ones letter for letter: under another spelling a saved volume
  // would not be found.
  for (const Case& c : {Case{1, "bagckground"}, Case{2, "effectVolume"}}) {
    SCOPED_TRACE(c.key);
    stage::Slider* slider = screen->getSlider(c.tag);
    const stage::Size size = slider->getContentSize();
    ASSERT_GT(size.width, 0);
    stage::TouchDispatcher* touches = director()->getTouchDispatcher();
    touches->press(slider->convertToWorldSpace(stage::Point(size.width / 2, size.height / 2)));
    // The finger ends 40 points past the slider's right edge, so the value has to stop at 1
    // instead of following it.
    touches->drag(slider->convertToWorldSpace(stage::Point(size.width + 40, size.height / 2)), 4);
    touches->release();
    step();
    EXPECT_FLOAT_EQ(1.0f, slider->getValue());
    // The default of -1 lies outside the volume range, so a key that was never written cannot pass
    // for a stored value.
    EXPECT_FLOAT_EQ(1.0f, stage::UserDefault::getInstance()->getFloatForKey(c.key, -1));
  }
  // Read after both drags, so moving the second slider must not have disturbed the first volume.
  EXPECT_FLOAT_EQ(1.0f, stage::SoundEngine::getInstance()->getBackgroundMusicVolume());
  EXPECT_FLOAT_EQ(1.0f, stage::SoundEngine::getInstance()->getEffectsVolume());
}

// The settings are built while the missions are still on stage; the missions leaving takes away only
// their own scene resources, so the sliders find the frames the settings loaded.
TEST_F(SettingsTest, AfterTheMissionsTheSlidersFindTheirFrames) {
  // Frames left in the shared cache by an earlier screen would hide a failure to load them, so
  // they are taken out first.
  stage::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("setting.plist");
  ASSERT_NE(nullptr, openScene<Mession>(&GoToMessionScene::gotoMessionScene));
  Setting* screen = openSettings();
  ASSERT_NE(nullptr, screen);
  for (int tag : {1, 2}) {
    stage::Slider* slider = screen->getSlider(tag);
    ASSERT_NE(nullptr, slider);
    EXPECT_NE(nullptr, slider->getBackgroundSprite()->displayFrame());
    EXPECT_NE(nullptr, slider->getProgressSprite()->displayFrame());
    EXPECT_NE(nullptr, slider->getThumbSprite()->displayFrame());
  }
  // The frames of the sheets the missions did not bring stay too.
  EXPECT_NE(nullptr, stage::SpriteFrameCache::getInstance()->spriteFrameByName("casting_green.png"));
}

}  // namespace
