// Room and wave replies far beyond any the server sends: a room and a wave of 4,000 enemies show the
// first three enemy cards, log one line each and the battle goes on with the next frame; a room entered
// with the level's experience and the player's stored stamina at the int's lowest value shows its bars
// without overflowing.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "battle/BattleRules.h"
#include "battle/FightElementModel.h"
#include "battle/FightResultHandOff.h"
#include "battle/GameScene.h"
#include "battle/RoomReply.h"
#include "core/GameLogo.h"
#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "proto/Glimmerhold.pb.h"
#include "support/BattleRoom.h"
#include "support/ClientRig.h"

namespace {

constexpr int kEnemies = 4000;

// kEnemies enemies, the three cards over and over at the places 0, 1, 2.
void addEnemies(google::protobuf::RepeatedPtrField<GH::boss_card>* list, const std::vector<int>& cards) {
  for (int i = 0; i < kEnemies; ++i) {
    GH::boss_card* boss = list->Add();
    boss->set_cardid(cards[static_cast<size_t>(i % 3)]);
    boss->set_curhpprecent(100);
    boss->set_isboss(i == 1 ? 1 : 0);
    boss->set_index(i % 3);
  }
}

std::string cutLine(const std::string& list, int length, int cap) {
  return "server list " + list + " of " + std::to_string(length) + " entries cut to " + std::to_string(cap);
}

class LongListsRigTest : public ::testing::Test {
 protected:
  void SetUp() override { GoToFightResultScene::resetStandIn(); }
  void TearDown() override { GoToFightResultScene::resetStandIn(); }

  // Logs in and enters the room of the reply (mission 1001 of the normal quests).
  GameScene* enter(ghtest::ClientRig& rig, const GH::createRoomOrJoinRoom_res& room) {
    rig.launch();
    if (!rig.waitForNode(GameLogo::kStartButtonName)) return nullptr;
    GameManager* gm = GameManager::getInstance();
    gm->m_roomType = 1;
    gm->m_selectedMissionId = 1001;
    enterBattleRoom(room, rig.options().player.uid);
    if (!rig.waitUntil([&] { return rig.screenOfKind<GameScene>() != nullptr; })) return nullptr;
    return rig.screenOfKind<GameScene>();
  }
};

// The enemy views of the wave, by place.
std::vector<int> enemyCards(const GameScene* scene) {
  std::vector<int> cards(BattleRules::kWaveEnemies, -1);
  for (const auto& entry : scene->getBosses())
    if (entry.first >= 0 && entry.first < BattleRules::kWaveEnemies)
      cards[static_cast<size_t>(entry.first)] = entry.second->getCardId();
  return cards;
}

TEST_F(LongListsRigTest, ARoomAndAWaveOfFourThousandEnemiesShowTheirFirstThree) {
  ghtest::ClientRig rig;
  GH::createRoomOrJoinRoom_res room = ghtest::battleRoomReply(rig.options().player, 1);
  room.clear_boss();
  addEnemies(room.mutable_boss(), {450, 510, 720});

  stage::LogCapture log;
  GameScene* scene = enter(rig, room);
  ASSERT_NE(nullptr, scene) << rig.tree();
  EXPECT_EQ(3u, scene->getBosses().size());
  EXPECT_EQ((std::vector<int>{450, 510, 720}), enemyCards(scene));
  EXPECT_EQ(1u, log.count(cutLine("room enemies", kEnemies, BattleRules::kWaveEnemies)));

  GH::getCurrnetRoundBOSSDetail_res wave;
  addEnemies(wave.mutable_bossteam(), {720, 510, 450});
  const std::string frame = ghtest::encodeFrame(wave);
  ASSERT_LT(frame.size(), 65536u);
  rig.gameServer().send(frame);
  ASSERT_TRUE(rig.waitUntil([&] { return scene->getWaveModels().size() == 3; })) << rig.tree();
  EXPECT_EQ((std::vector<int>{720, 510, 450}), enemyCards(scene));
  EXPECT_EQ(1u, log.count(cutLine("wave enemies", kEnemies, BattleRules::kWaveEnemies)));
  EXPECT_EQ(2u, log.count("server list "));

  const uint64_t frames = stage::Director::getInstance()->getTotalFrames();
  rig.step(1);
  EXPECT_EQ(frames + 1, stage::Director::getInstance()->getTotalFrames());
  EXPECT_EQ(scene, rig.screenOfKind<GameScene>());
}

TEST_F(LongListsRigTest, ARoomEnteredWithExperienceAndStaminaAtTheLowestIntShowsClampedBars) {
  ghtest::ClientRig rig;
  GH::createRoomOrJoinRoom_res room = ghtest::battleRoomReply(rig.options().player, 1);
  room.set_cur_exp(5);
  room.set_total_exp(INT_MIN);
  room.set_cur_stp(INT_MIN);
  room.set_total_stp(30);
  rig.launch();
  ASSERT_TRUE(rig.waitForNode(GameLogo::kStartButtonName)) << rig.tree();
  GameManager* gm = GameManager::getInstance();
  gm->m_roomType = 1;
  gm->m_selectedMissionId = 1001;
  gm->m_playerInfo.currentStrength = INT_MIN;
  enterBattleRoom(room, rig.options().player.uid);
  ASSERT_TRUE(rig.waitUntil([&] { return rig.screenOfKind<GameScene>() != nullptr; })) << rig.tree();
  GameScene* scene = rig.screenOfKind<GameScene>();

  // The stored stamina stays at the bottom instead of wrapping round to a large value.
  EXPECT_GT(scene->staminaStep(), 0);
  EXPECT_EQ(INT_MIN, gm->m_playerInfo.currentStrength);
  EXPECT_EQ(std::to_string(INT_MIN) + "/30", rig.textOf("playerStp"));
  // Past a level experience of INT_MIN: what is past it, held to the int range, over that level.
  EXPECT_EQ(std::to_string(INT_MAX) + "/" + std::to_string(INT_MIN), rig.textOf("playerExp"));
  rig.step(1);
}

}  // namespace
