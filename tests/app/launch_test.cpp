// The application object: the screen layout a frame gets, what launching does, the renderer start-up
// entry, and going to the background and back.

#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "core/GameLogo.h"
#include "engine/Director.h"
#include "engine/SoundEngine.h"
#include "engine/UserDefault.h"
#include "platform/KxDevice.h"
#include "platform/PluginChannel.h"
#include "support/ClientRig.h"

namespace {

// A frame size and the layout expected for it. The design width is no field because it is 640 in
// every case.
struct LayoutCase {
  float width;
  float height;
  int screenType;
  float designHeight;
};

TEST(ScreenLayoutTest, TallFramesFromARatioOf1Point7GetTheTallDesign) {
  // The rows at exactly 1.7 pin the bound as inclusive: 1088 / 640 = 1.7 gets height 1136, while
  // 1087 / 640 = 1.698 falls back to 960.
  const LayoutCase cases[] = {
      {720, 1280, 5, 1136},   // 1.78
      {768, 1024, 4, 960},    // 1.33
      {1000, 1700, 5, 1136},  // exactly 1.7
      {640, 1088, 5, 1136},   // exactly 1.7
      {640, 1087, 4, 960},    // just below
      {640, 960, 4, 960},
  };
  for (const LayoutCase& c : cases) {
    const ScreenLayout layout = ScreenLayout::forFrame(c.width, c.height);
    EXPECT_EQ(c.screenType, layout.screenType) << c.width << " x " << c.height;
    EXPECT_EQ(640, layout.designWidth) << c.width << " x " << c.height;
    EXPECT_EQ(c.designHeight, layout.designHeight) << c.width << " x " << c.height;
  }
}

TEST(LaunchTest, LaunchingStoresTheLayoutRunsTheStartSceneAndLoadsTheSdk) {
  ghtest::ClientRigOptions options;
  // 1024 / 768 = 1.33 is below 1.7, so type 4 and a 640 x 960 design are expected further down.
  options.frameWidth = 768;
  options.frameHeight = 1024;
  ghtest::ClientRig rig(options);
  rig.launch();

  // The default of -1 is no screen type of the layout cases, so a key that was never stored fails
  // here.
  EXPECT_EQ(4, stage::UserDefault::getInstance()->getIntegerForKey("SCREEN_TYPE", -1));
  stage::Director* director = stage::Director::getInstance();
  EXPECT_EQ(640, director->getDesignResolutionSize().width);
  EXPECT_EQ(960, director->getDesignResolutionSize().height);
  ASSERT_NE(nullptr, rig.startScene()) << rig.tree();
  EXPECT_EQ("ANDROID-UC", KxDevice::getInstance()->getChannel());  // channel id 000255
  EXPECT_TRUE(PluginChannel::getInstance()->isLoaded());
  EXPECT_EQ("BGM1.mp3", stage::SoundEngine::getInstance()->backgroundMusic());
}

TEST(LaunchTest, TheRendererEntryLaunchesOnceForTheProcess) {
  ghtest::ClientRig rig;
  // The rig's own launch() is not called in this test, so the scene and the stored layout checked
  // below come from this entry.
  ASSERT_TRUE(GameApplication::startRenderer(720, 1280));
  rig.step(1);
  EXPECT_EQ(720, stage::Director::getInstance()->getFrameSize().width);
  EXPECT_EQ(5, stage::UserDefault::getInstance()->getIntegerForKey("SCREEN_TYPE", -1));
  EXPECT_NE(nullptr, rig.startScene()) << rig.tree();
  ASSERT_NE(nullptr, GameApplication::instance());

  // A view exists now: a second surface changes nothing.
  EXPECT_FALSE(GameApplication::startRenderer(768, 1024));
  // Still the first call's width: 768 here would mean that the refused call had resized the view.
  EXPECT_EQ(720, stage::Director::getInstance()->getFrameSize().width);
  // The instance outlives startRenderer(), so the test removes it before a later one makes its own
  // application object.
  GameApplication::destroyInstance();
}

TEST(LaunchTest, TheBackgroundStopsTheAnimationAndPausesTheMusicUntilTheForeground) {
  ghtest::ClientRig rig;
  rig.launch();
  // The rig has already launched the game; this object serves only to call the two handlers
  // directly.
  GameApplication application;
  stage::Director* director = stage::Director::getInstance();
  stage::SoundEngine* sound = stage::SoundEngine::getInstance();
  // Checked first, since the pause below shows something only if music was playing.
  ASSERT_TRUE(sound->isBackgroundMusicPlaying());

  application.enteredBackground();
  EXPECT_FALSE(director->isAnimating());
  EXPECT_TRUE(sound->isBackgroundMusicPaused());
  // Taken after the stop, so that ten steps leaving the count unchanged show that no frame is run
  // in the background.
  const uint64_t frames = director->getTotalFrames();
  rig.step(10);
  EXPECT_EQ(frames, director->getTotalFrames());

  // Called on the same object and after enteredBackground(), so both the animation and the music
  // have to come back from their stopped state.
  application.enteringForeground();
  EXPECT_TRUE(director->isAnimating());
  EXPECT_TRUE(sound->isBackgroundMusicPlaying());
}

}  // namespace
