// A bulletin board far longer than any the server posts: the home shows its first bulletins up to its
// cap, logs one line that names the list and its length, and goes on with the next frame.

#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "home/HomeLayer.h"
#include "home/Notice.h"
#include "home/NoticeCell.h"
#include "home_rig_support.h"
#include "proto/Glimmerhold.pb.h"
#include "support/ClientRig.h"

namespace {

TEST(LongBoardRigTest, ABoardOfTwentyThousandBulletinsShowsItsCappedHead) {
  constexpr int kBulletins = 20000;
  GH::getStaticBulletin_res board;
  board.set_ret(0);
  for (int i = 0; i < kBulletins; ++i) {
    GH::getStaticBulletin_res_bulletins* bulletin = board.add_bulletin_message();
    if (i < 3) {  // the others are empty, so that the reply fits one frame
      bulletin->set_title("title " + std::to_string(i));
      bulletin->set_content("content " + std::to_string(i));
    }
  }

  ghtest::ClientRig rig;
  rig.gameServer().reply("GH.getStaticBulletin_req", board);
  ASSERT_TRUE(ghtest::startToHome(rig)) << rig.tree();

  stage::LogCapture log;
  ASSERT_TRUE(rig.tap("buttonActivity"));
  GameManager* gm = GameManager::getInstance();
  ASSERT_TRUE(rig.waitUntil([&] { return gm->m_bulletinNode.get() != nullptr; })) << rig.tree();
  auto* shown = dynamic_cast<Notice*>(gm->m_bulletinNode.get());
  ASSERT_NE(nullptr, shown);

  stage::Node* container = shown->getContainer();
  ASSERT_EQ(static_cast<size_t>(HomeLayer::kMaxBulletins), container->getChildrenCount());
  // The first bulletins, in order, from the top of the board down.
  for (int i = 0; i < 3; ++i) {
    auto* cell = dynamic_cast<NoticeCell*>(container->getChildren().at(static_cast<size_t>(i)));
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ("title " + std::to_string(i), cell->getTitleLabel()->getString());
  }
  EXPECT_GT(container->getChildren().at(0)->getPositionY(), container->getChildren().at(1)->getPositionY());
  const std::string line = "server list bulletins of " + std::to_string(kBulletins) + " entries cut to " +
                           std::to_string(HomeLayer::kMaxBulletins);
  EXPECT_EQ(1u, log.count(line));
  EXPECT_EQ(1u, log.count("server list "));

  const uint64_t frames = stage::Director::getInstance()->getTotalFrames();
  rig.step(1);
  EXPECT_EQ(frames + 1, stage::Director::getInstance()->getTotalFrames());
  ASSERT_TRUE(rig.tap("buttonClose"));
  EXPECT_FALSE(shown->isVisible());
}

}  // namespace
