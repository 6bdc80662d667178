// The player frame's sub-menus once closed: after the closing timeline, and in every new scene (also
// when the frame left its scene before the timeline ended), nothing of them can be tapped.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/ScreenLinks.h"
#include "engine/AnimationManager.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Probe.h"
#include "engine/TouchDispatcher.h"
#include "home/PlayerInforScreen.h"
#include "support/screen_fixture.h"

namespace {

const std::vector<std::string> kSubMenuButtons = {
    "gotoCardTeam",      "gotoCardRevolution", "openCardBag", "gotoCardPicture",
    "gotoSPSkill",       "systemSetting",      "gameHelp",    "gotoPlatformGift",
    "gotoRecruitNotice", "buttonUser",         "buttonExit"};

class FrameSceneOnly : public SceneFactory {
 public:
  void build() {
    addPlayerFrame(10);
    show();
  }
};

class FrameSubMenuTest : public ghtest::ScreenTest {
 protected:
  void resetState() override {
    ScreenTest::resetState();
    for (const char* name :
         {ScreenLinks::kCardTeamScene, ScreenLinks::kCardUpgradeScene, ScreenLinks::kCardBagScene,
          ScreenLinks::kCardBookScene, ScreenLinks::kSpEquipScene, ScreenLinks::kSettingScene,
          ScreenLinks::kHelpScene, ScreenLinks::kRecruitScene, ScreenLinks::kHomeScene})
      ScreenLinks::setSceneOpener(name, [this, name] { opened.push_back(name); });
  }
  // A new scene with the frame; `frames` frames are stepped after it comes.
  PlayerInforScreen* openFrameScene(int frames = 1) {
    stage::LogCapture quiet;
    SceneFactory::make<FrameSceneOnly>()->build();
    step(frames);
    return dynamic_cast<PlayerInforScreen*>(gm->getPlayerInfoView());
  }
  stage::Node* button(const std::string& name) const {
    return stage::inspect::findByName(gm->getPlayerInfoView(), name);
  }
  // The sub-menu buttons a player could see and press now.
  std::vector<std::string> usableButtons() const {
    std::vector<std::string> out;
    for (const std::string& name : kSubMenuButtons) {
      stage::Node* node = button(name);
      auto* menu = node != nullptr ? dynamic_cast<stage::Menu*>(node->getParent()) : nullptr;
      if (stage::inspect::isReachable(node) && menu != nullptr && menu->isEnabled()) out.push_back(name);
    }
    return out;
  }
  // A finger put down and lifted on the spot where the button is now.
  void tapWhereItIs(const std::string& name) { tapAt(centreOf(button(name))); }

  std::vector<std::string> opened;
};

TEST_F(FrameSubMenuTest, AClosedSubMenuCanBeSeenAndPressedOnlyWhileItIsOpen) {
  PlayerInforScreen* f = openFrameScene();
  EXPECT_TRUE(usableButtons().empty());

  f->openCardMenu(nullptr);
  step(20);
  EXPECT_EQ(std::vector<std::string>(
                {"gotoCardTeam", "gotoCardRevolution", "openCardBag", "gotoCardPicture", "gotoSPSkill"}),
            usableButtons());

  // Closed by a tap outside: pressing nothing during the closing timeline, hidden after it.
  director()->getTouchDispatcher()->tap(stage::Point(600, 800));
  step();
  EXPECT_EQ(PlayerInforScreen::kMenuClosed, f->getMenuState());
  tapWhereItIs("gotoCardPicture");
  EXPECT_TRUE(opened.empty());
  step(20);
  EXPECT_EQ("", stage::AnimationManager::forRoot(f)->getRunningTimelineName());
  EXPECT_TRUE(usableButtons().empty());
  tapWhereItIs("gotoCardPicture");
  EXPECT_TRUE(opened.empty());
}

TEST_F(FrameSubMenuTest, ScenesSwitchedBeforeTheClosingTimelineEndsLeaveNothingToPress) {
  PlayerInforScreen* f = openFrameScene();
  f->openCardMenu(nullptr);
  step(20);
  // A button that leaves the menu open opens the next scene, and the player goes on at once: the
  // new scene's closing timeline is cut short by the one after.
  openFrameScene(1);
  EXPECT_EQ(PlayerInforScreen::kMenuClosed, f->getMenuState());
  openFrameScene(1);
  EXPECT_TRUE(usableButtons().empty());
  for (const std::string& name : kSubMenuButtons) EXPECT_FALSE(button(name)->isVisible()) << name;
  tapWhereItIs("gotoCardPicture");
  tapWhereItIs("gotoCardTeam");
  EXPECT_TRUE(opened.empty());

  // Opened again, it works as before.
  f->openCardMenu(nullptr);
  step(20);
  ASSERT_TRUE(stage::inspect::tapNode(button("gotoCardPicture")));
  step();
  EXPECT_EQ(std::vector<std::string>{ScreenLinks::kCardBookScene}, opened);
}

}  // namespace
