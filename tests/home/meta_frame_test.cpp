// The player frame's system menu over the missions, the stone shop, recruit codes, settings and help:
// its items stand in a column at the right that those screens' rows and buttons pass under; with the
// menu open, a finger on an item reaches the frame, whatever lies beneath.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ScreenLinks.h"
#include "home/CallOnYourFriend.h"
#include "home/Help.h"
#include "home/Mession.h"
#include "home/Pay.h"
#include "home/Setting.h"
#include "meta_fixture.h"
#include "proto/Glimmerhold.pb.h"

namespace {

class FrameOverMetaTest : public ghtest::MetaScreenTest {
 protected:
  // The scenes the system menu opens go to the journal.
  void recordOpeners() {
    for (const char* name : {ScreenLinks::kSettingScene, ScreenLinks::kHelpScene, ScreenLinks::kRecruitScene,
                             ScreenLinks::kHomeScene})
      ScreenLinks::setSceneOpener(name, [this, name] { opened.push_back(name); });
    ScreenLinks::setPopupMaker(ScreenLinks::kGiftCodePopup, [] { return nullptr; });
  }
  // Each item of the system menu, pressed with the menu open, opens its scene.
  void expectTheMenuReachesTheFrame() {
    recordOpeners();
    struct Item {
      const char* button;
      const char* scene;
    };
    for (const Item& item :
         {Item{"systemSetting", ScreenLinks::kSettingScene}, Item{"gameHelp", ScreenLinks::kHelpScene},
          Item{"gotoPlatformGift", ScreenLinks::kHomeScene},
          Item{"gotoRecruitNotice", ScreenLinks::kRecruitScene}}) {
      SCOPED_TRACE(item.button);
      opened.clear();
      ASSERT_TRUE(tap("openSystemMenu"));
      stage::Node* button = named(item.button);
      ASSERT_NE(nullptr, button);
      tapAt(centreOf(button));
      EXPECT_EQ(std::vector<std::string>{item.scene}, opened);
    }
  }

  std::vector<std::string> opened;
};

TEST_F(FrameOverMetaTest, OverTheMissions) {
  ASSERT_NE(nullptr, openScene<Mession>(&GoToMessionScene::gotoMessionScene));
  GH::GetMission_res reply;
  reply.set_ret(0);
  reply.set_energy(0);
  for (int id = 1; id <= 6; ++id) {
    auto* mission = reply.add_maininfo();
    mission->set_id(id);
    mission->set_status(2);
    mission->set_total(1);
    mission->set_number(1);
  }
  deliver(reply);
  expectTheMenuReachesTheFrame();
}

TEST_F(FrameOverMetaTest, OverTheStoneShop) {
  ASSERT_NE(nullptr, openScene<Pay>(&GoToPayScene::gotoPayScene));
  expectTheMenuReachesTheFrame();
}

TEST_F(FrameOverMetaTest, OverTheRecruitScreen) {
  ASSERT_NE(nullptr, openScene<CallOnYourFriend>(&goToCallOnYourFriendView::createScene));
  deliver(GH::InviteView_res());
  ASSERT_TRUE(tap("gotoRecruitInput"));
  expectTheMenuReachesTheFrame();
}

TEST_F(FrameOverMetaTest, OverTheSettings) {
  ASSERT_NE(nullptr, openScene<Setting>(&GoToSettingScene::gotoSettingScene));
  expectTheMenuReachesTheFrame();
  EXPECT_EQ(0u, sentCount("GH.Rename_req"));
}

TEST_F(FrameOverMetaTest, OverHelpWithATopicAndAnAnswerOpen) {
  Help* help = openScene<Help>(&GoToHelpScene::gotoHelpScene);
  ASSERT_NE(nullptr, help);
  ASSERT_TRUE(pressIn(named("helpTopic2"), "buttonHelp"));
  ASSERT_TRUE(pressIn(named("helpQuestion4"), "buttonTitle"));
  const int openTopic = help->getLayout().openTopic();
  expectTheMenuReachesTheFrame();
  EXPECT_EQ(openTopic, help->getLayout().openTopic());
  EXPECT_NE(nullptr, help->getAnswer());
}

}  // namespace
