// The teammates screen over the shipped resources with a recording transport: its scene file, the
// rows' places on both layouts, the profile that blocks "buttonContinue" (without a sound) until its
// close, and the way home.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/FightFriendLayer.h"
#include "battle/TeammatesHandOff.h"
#include "core/FriendInfo.h"
#include "core/FriendLinks.h"
#include "core/NewWorkConnection.h"
#include "engine/SceneValidator.h"
#include "engine/SoundEngine.h"
#include "proto/Glimmerhold.pb.h"
#include "support/screen_fixture.h"

namespace {

// Opens the teammates screen from a made-up reply through the hand-off, then checks its rows and
// its continue button. Each opening steps one frame before the screen is looked up. The way home
// is replaced by a counter, and clicks are counted from the sound engine, so a refused press shows
// as no change in either.
class TeammatesTest : public ghtest::ScreenTest {
 protected:
  void resetState() override {
    ScreenTest::resetState();
    stage::SoundEngine::getInstance()->reset();
    ScreenLinks::setSceneOpener(ScreenLinks::kHomeScene, [this] { homeOpenings++; });
  }
  // Ids count up from 2000 and levels from 8, so each row can be told apart; only the first
  // teammate is already a friend.
  static GH::getTeammate_res teammates(int count) {
    GH::getTeammate_res reply;
    reply.set_ret(0);
    for (int i = 0; i < count; ++i) {
      auto* mate = reply.add_teammates();
      mate->set_friendid(2000 + i);
      mate->set_level(8 + i);
      mate->set_name("p" + std::to_string(i));
      mate->set_headiconname("head_card_500.png");
      mate->set_lefttime(3);
      mate->set_isfriend(i == 0 ? 1 : 0);
      mate->set_maincardid(101);
      mate->set_prise(i);
      mate->set_deprise(0);
    }
    return reply;
  }
  FightFriendLayer* open(int count) {
    stage::LogCapture quiet;
    // A fatal assertion can't be used in a function that returns a value, so callers check the
    // pointer for null themselves.
    EXPECT_TRUE(TeammatesHandOff::open(teammates(count)));
    step();
    return screenOfKind<FightFriendLayer>();
  }
  int homeOpenings = 0;
};

TEST_F(TeammatesTest, ItsSceneFileBindsEveryNameOfItsTables) {
  stage::RefPtr<FightFriendLayer> screen(FightFriendLayer::create());
  EXPECT_EQ("", stage::SceneValidator::report("gameOver.ccbi", screen->sceneBindings()));
}

TEST_F(TeammatesTest, FourTeammatesStandInRowsOf150) {
  for (bool tall : {false, true}) {
    SCOPED_TRACE(tall ? "tall" : "short");
    // The fixture starts in the short layout, so the tall pass takes it down and builds it again.
    // The request count below stays 4 only because the record starts afresh.
    if (tall) {
      TearDown();
      setUpLayout(true);
    }
    FightFriendLayer* screen = open(4);
    ASSERT_NE(nullptr, screen);
    ASSERT_EQ(4u, screen->getRows().size());
    const float offset = tall ? 100 : 0;
    for (size_t i = 0; i < 4; ++i) {
      stage::Node* row = screen->getRows().at(i);
      // The fourth row stands at 650 - 450 = 200, or at 300 in the tall layout.
      EXPECT_EQ(stage::Point(0, 650 - 150 * static_cast<float>(i) + offset), row->getPosition());
      EXPECT_EQ("teammate" + std::to_string(2000 + i), row->getName());
    }
    EXPECT_EQ(4u, sentCount("GH.getTeammate_req"));  // each row asks once
    EXPECT_EQ(20, gm->getPlayerInfoView()->getZOrder());
    EXPECT_FALSE(gm->getCardInfoView()->isVisible());
    EXPECT_EQ(nullptr,
              stage::inspect::childOfKind<NewWorkConnection>(director()->getRunningScene()));  // none here
  }
}

TEST_F(TeammatesTest, AProfileBlocksContinueUntilItsClose) {
  FightFriendLayer* screen = open(2);
  ASSERT_NE(nullptr, screen);
  GH::FriendDetail_res profile;
  profile.set_ret(-1);  // not looked at
  profile.set_friendid("2001");
  profile.set_friendname("p1");
  {
    stage::LogCapture quiet;
    deliver(profile);
  }
  EXPECT_FALSE(screen->isContinueAllowed());
  auto* popup = stage::inspect::childOfKind<FriendDetailLink>(screen);
  ASSERT_NE(nullptr, popup);
  // The popup is found by its link type, so a cast is needed to reach its node side.
  EXPECT_EQ(stage::Point(320, 480), dynamic_cast<stage::Node*>(popup)->getPosition());
  const size_t before = clicks();
  // Calling the handler directly goes past the button, which shows that the handler itself
  // refuses.
  screen->goOnButtonCallBack(nullptr);
  EXPECT_EQ(before, clicks());
  EXPECT_EQ(0, homeOpenings);
  ASSERT_TRUE(tap("buttonClose"));
  EXPECT_TRUE(screen->isContinueAllowed());
  screen->goOnButtonCallBack(nullptr);
  EXPECT_EQ(1, homeOpenings);
  EXPECT_EQ(before + 2, clicks());  // the close, then continue
}

}  // namespace
