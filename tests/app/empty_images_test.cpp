// The main road over tables that name no images: a copy of the shipped resources whose card table
// leaves every image name empty and whose SP table leaves every icon empty. Nothing crashes, each
// missing picture is logged once, and the battle reaches its results.
//
// The tables are loaded once per process: this binary holds this test alone.

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "battle/FightResultHandOff.h"
#include "engine/Log.h"
#include "road_walk.h"
#include "support/temp_dir.h"

namespace {

// The shipped resources copied into the folder, with those fields of every row of the table emptied.
void blankFields(const testsupport::TempDir& dir, const std::string& table,
                 std::initializer_list<const char*> fields) {
  const std::string path = dir.file(table);
  Json::Value rows;
  std::ifstream in(path);
  ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &rows, nullptr)) << path;
  ASSERT_TRUE(rows.isArray());
  for (Json::Value& row : rows)
    for (const char* field : fields) row[field] = "";
  std::ofstream(path, std::ios::trunc) << Json::writeString(Json::StreamWriterBuilder(), rows);
}

TEST(EmptyImagesTest, TheMainRoadGoesOnWithoutCardPicturesAndSpIcons) {
  testsupport::TempDir resources;
  std::filesystem::copy(GH_RESOURCES_DIR, resources.path(), std::filesystem::copy_options::recursive);
  blankFields(resources, "config_Card.json",
              {"image_src", "frame_src", "image_head", "image_feature", "star"});
  blankFields(resources, "config_Sp.json", {"icon1", "icon2", "image"});

  GoToFightResultScene::resetStandIn();
  ghtest::ClientRigOptions options;
  options.resourceRoot = resources.path();
  ghtest::ClientRig rig(options);
  stage::LogCapture log;
  ASSERT_TRUE(apptest::walkIntoTheBattle(rig));

  // The battle: an SP skill fired from the menu, whose icons are missing.
  ASSERT_TRUE(rig.tapWhenIdle("buttonSpecial")) << rig.tree();
  ASSERT_TRUE(rig.tapWhenIdle("buttonSp0")) << rig.tree();
  ASSERT_TRUE(rig.waitForRequest("GH.sendUseSpSkill_req")) << rig.tree();
  ASSERT_TRUE(rig.waitForScene("FightResultScene")) << rig.tree();
  ASSERT_TRUE(rig.tapWhenIdle("buttonContinue")) << rig.tree();
  ASSERT_TRUE(rig.waitForScene("homePage")) << rig.tree();

  // Each missing picture once, however often it was wanted: the cards of the hands and the table
  // (101 in every round), the room-list heads, the preview's drops, the SP menu and the fired skill.
  for (const char* what : {"card 101's picture", "card 101's frame", "card 203's picture", "card 305's star",
                           "SP skill 1's icon", "SP skill 1's cast icon", "SP skill 3's icon"})
    EXPECT_EQ(1u, log.count(std::string(what) + ": the image name is empty")) << what;
  GoToFightResultScene::resetStandIn();
}

}  // namespace
