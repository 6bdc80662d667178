// The example screen end to end, as every screen's rig test goes: log in, open the screen by the name
// it is registered under, the stand-in answers its request from a reply table, the reply is shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExampleScreen.h"
#include "core/GameLogo.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenLinks.h"
#include "engine/FileUtils.h"
#include "engine/SceneValidator.h"
#include "proto/Glimmerhold.pb.h"
#include "support/ClientRig.h"
#include "support/ReplyTable.h"

namespace {

TEST(ExampleScreenTest, OpenedByNameItAsksForTheMissionsAndShowsTheReply) {
  ghtest::ClientRig rig;
  stage::FileUtils::getInstance()->addSearchPath(GH_EXAMPLE_DIR);
  registerExampleScreens();
  // The screen's replies; a subsystem adds them to tests/support/replies/<Subsystem>Replies.cpp.
  ghtest::ReplyTable replies;
  replies.answer<GH::GetMission_req>([](const GH::GetMission_req&) {
    GH::GetMission_res reply;
    reply.set_ret(0);
    reply.set_energy(0);
    for (int id : {1, 2, 3}) {
      GH::GetMission_res_mission* mission = reply.add_maininfo();
      mission->set_id(id);
      mission->set_status(0);
      mission->set_total(1);
      mission->set_number(0);
    }
    return reply;
  });
  replies.installOn(rig.gameServer());
  std::vector<std::string> homeAsked;
  ScreenLinks::setSceneOpener(ScreenLinks::kHomeScene, [&homeAsked] { homeAsked.push_back("home"); });

  rig.launch();
  ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
  ASSERT_TRUE(ScreenLinks::openScene(kExampleScene));  // what the host's --open does
  ASSERT_TRUE(rig.waitForScene("ExampleScreen")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.GetMission_req"));
  ASSERT_TRUE(rig.waitUntil([&] { return rig.textOf("missionCount") == "3 missions"; })) << rig.tree();
  EXPECT_FALSE(rig.waitingOverlayShown());  // hidden again

  ASSERT_TRUE(rig.tap("closeButton"));
  EXPECT_EQ(std::vector<std::string>{"home"}, homeAsked);
}

TEST(ExampleScreenTest, ItsSceneFileBindsEveryNameOfItsTables) {
  ghtest::ClientRig rig;
  stage::FileUtils::getInstance()->addSearchPath(GH_EXAMPLE_DIR);
  stage::RefPtr<ExampleScreen> screen(ExampleScreen::create());
  const std::string report = stage::SceneValidator::report("exampleScreen.ccbi", screen->sceneBindings());
  EXPECT_EQ("", report);
}

}  // namespace
