// The fighter views and the effects: an enemy's death, lasting animations and their rounds, buffs by
// type and priority and their icon places, the seat's shake, death signs, and effects that go while
// their timeline runs.

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "core/PlayingGameEffect.h"
#include "engine/Probe.h"

namespace battletest {
namespace {

class ViewsTest : public BattleTest {
 protected:
  void TearDown() override {
    for (int id : addedBuffs) gm->m_buffTable.erase(id);
    BattleTest::TearDown();
  }
  // A buff record of the test's own (ids from 900 up).
  int addBuff(int type, int priority, int rounds, int action = 60, const std::string& word = "null") {
    auto buff = stage::RefPtr<BuffModel>::adopt(new BuffModel());
    buff->ID = 900 + static_cast<int>(addedBuffs.size());
    buff->buff_type = type;
    buff->priority = priority;
    buff->effect_round = rounds;
    buff->action = action;
    buff->word = word;
    buff->target = 0;
    gm->m_buffTable.set(buff->ID, buff.get());
    addedBuffs.push_back(buff->ID);
    return buff->ID;
  }
  std::vector<int> addedBuffs;
};

TEST_F(ViewsTest, AnEnemyMarkedDeadRunsItsDeathAfterTheHurtAndThenHides) {
  GH::createRoomOrJoinRoom_res room = hostRoom();
  room.mutable_boss(2)->set_curhpprecent(0);
  GameScene* s = enter(room);
  s->gameStart_res(startReply());
  for (stage::Node* child : s->getBosses().get(2)->getNode()->getChildren()) EXPECT_FALSE(child->isVisible());
  BossAI* enemy = s->getBosses().get(0);
  enemy->setDeadFlag();
  enemy->setHurtNum(500, 0);
  enemy->hurt();
  EXPECT_EQ("actionHurt", enemy->getTimeline()->getRunningTimelineName());
  advance(0.45);
  EXPECT_EQ("actionDead", enemy->getTimeline()->getRunningTimelineName());
  EXPECT_TRUE(enemy->getNode()->isVisible());
  advance(0.9);
  EXPECT_FALSE(enemy->getNode()->isVisible());
  EXPECT_EQ(0, static_cast<int>(stage::inspect::percentageOf(enemy->getHpBar())));
}

TEST_F(ViewsTest, LastingAnimationsStayTheirRoundsAndRestartWhenAddedAgain) {
  GameScene* s = enter();
  Comrades* seat = s->seatView(0);
  seat->addAnimation(43, s, stage::Point(10, 10), stage::Point(20, 20), 2);
  seat->addAnimation(44, s, stage::Point(10, 10), stage::Point(20, 20), 0);
  ASSERT_EQ(2u, seat->getAnimations().size());
  stage::RefPtr<stage::Node> root(seat->getAnimations().get(43)->getRoot());
  EXPECT_EQ(s, root->getParent());
  seat->animationUpdate();
  EXPECT_EQ(1, seat->getAnimations().get(43)->getRoundsLeft());
  seat->addAnimation(43, s, stage::Point(), stage::Point(), 5);  // again: back to its own total
  EXPECT_EQ(2, seat->getAnimations().get(43)->getRoundsLeft());
  seat->animationUpdate();
  seat->animationUpdate();
  EXPECT_EQ(nullptr, seat->getAnimations().get(43));
  EXPECT_EQ(nullptr, root->getParent());
  for (int i = 0; i < 5; ++i) seat->animationUpdate();
  EXPECT_NE(nullptr, seat->getAnimations().get(44));                   // made with 0 rounds: stays
  seat->addAnimation(4242, s, stage::Point(), stage::Point(), 1);      // no record: nothing
  seat->addAnimation(43, nullptr, stage::Point(), stage::Point(), 1);  // no view to play on: nothing
  EXPECT_EQ(1u, seat->getAnimations().size());
}

TEST_F(ViewsTest, BuffsKeepOnePerTypeByPriorityAndPlaceFiveIcons) {
  GameScene* s = enter();
  Comrades* seat = s->seatView(1);
  const int strong = addBuff(1, 1, 2);
  const int weak = addBuff(1, 3, 2);
  const int equal = addBuff(1, 1, 3);
  seat->addBuff(strong);
  seat->addBuff(weak);  // kept priority 1 is lower than 3: the kept one stays
  EXPECT_EQ(strong, seat->getBuffs().get(1)->ID);
  seat->addBuff(equal);  // an equal number replaces it
  EXPECT_EQ(equal, seat->getBuffs().get(1)->ID);
  for (int type = 2; type <= 6; ++type) seat->addBuff(addBuff(type, 1, 1));
  ASSERT_EQ(6u, seat->getBuffs().size());
  int placed = 0;
  for (const auto& entry : seat->getBuffs()) {
    BuffObject* buff = entry.second.get();
    if (buff->icon1->getParent() == nullptr) continue;
    EXPECT_FLOAT_EQ(130.0f * 1 + 20 + 40.0f * placed, buff->icon1->getPositionX());
    EXPECT_FLOAT_EQ(400, buff->icon1->getPositionY());
    ++placed;
  }
  EXPECT_EQ(5, placed);  // the sixth is kept without a place
  seat->buffUpdate();    // the one-round buffs go, their icons with them
  EXPECT_EQ(1u, seat->getBuffs().size());
  EXPECT_EQ(2, seat->getBuffs().get(1)->rounds);
  // A buff whose animation has a scene file is kept without an icon; an unknown id shows nothing.
  seat->addBuff(addBuff(7, 1, 2, 43));
  EXPECT_FALSE(seat->getBuffs().get(7)->icon1);
  seat->addBuff(123456);
  EXPECT_EQ(2u, seat->getBuffs().size());
}

TEST_F(ViewsTest, AFloatingWordOnlyForABuffWithAWordAndTheShakeEndsWhereItBegan) {
  GameScene* s = enter();
  Comrades* seat = s->seatView(3);
  const size_t before = s->getChildrenCount();
  seat->addBuff(addBuff(1, 1, 2, 60, "null"));
  EXPECT_EQ(before + 2, s->getChildrenCount());  // two icons, no word
  seat->addBuff(addBuff(2, 1, 2, 60, "Might!"));
  EXPECT_EQ(before + 5, s->getChildrenCount());
  const stage::Point start = seat->getFrame()->getPosition();
  seat->playDabbed(0.5f);
  advance(0.55);
  EXPECT_NE(start, seat->getFrame()->getPosition());
  advance(0.3);
  EXPECT_EQ(start, seat->getFrame()->getPosition());
}

TEST_F(ViewsTest, ADeathSignIsAddedWhereNoneIsAndFlagZeroOnlyRemoves) {
  GameScene* s = enter();
  s->managerDeadRemind(3, 0);
  EXPECT_EQ(nullptr, s->getChildByTag(GameScene::kDeathSignTagBase + 3));
  s->managerDeadRemind(3, 1);
  s->managerDeadRemind(3, 1);
  size_t signs = 0;
  for (stage::Node* child : s->getChildren())
    signs += child->getTag() == GameScene::kDeathSignTagBase + 3 ? 1 : 0;
  EXPECT_EQ(1u, signs);
  EXPECT_FLOAT_EQ(448, s->getChildByTag(GameScene::kDeathSignTagBase + 3)->getPositionX());
  s->managerDeadRemind(3, 0);
  EXPECT_EQ(nullptr, s->getChildByTag(GameScene::kDeathSignTagBase + 3));
}

TEST_F(ViewsTest, AnEffectThatGoesWhileItsTimelineRunsLeavesNothingBehind) {
  GameScene* s = enter();
  stage::RefPtr<stage::Node> root;
  {
    auto effect = stage::RefPtr<PlayingGameEffect>::adopt(
        new PlayingGameEffect(43, s, stage::Point(5, 5), stage::Point(), 2));
    root = effect->getRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(effect.get(), root->getUserData());
    advance(0.5);
    EXPECT_FALSE(effect->getAnimationManager()->getRunningTimelineName().empty());
  }  // the effect goes mid-timeline; its root stays with its parent
  EXPECT_EQ(nullptr, root->getUserData());
  advance(3);
  // Played once and removing itself, twice asked to remove itself.
  auto once = stage::RefPtr<PlayingGameEffect>::adopt(new PlayingGameEffect(89));
  stage::RefPtr<stage::Node> onceRoot(once->getRoot());
  once->playAnimationEffect();
  once->removeSelf();
  once->removeSelf();
  EXPECT_EQ(nullptr, onceRoot->getParent());
  // A fire-and-forget effect lives to the end of its timeline, then goes.
  PlayingGameEffect* loose = new PlayingGameEffect(21);
  stage::RefPtr<stage::Node> looseRoot(loose->getRoot());
  loose->playAnimationEffect();
  loose->release();
  EXPECT_EQ(s, looseRoot->getParent());
  advance(1.1);
  EXPECT_EQ(nullptr, looseRoot->getParent());
  // No record: nothing is built and playing does nothing.
  auto none = stage::RefPtr<PlayingGameEffect>::adopt(new PlayingGameEffect(4242));
  EXPECT_EQ(nullptr, none->getRoot());
  none->playAnimationEffect();
  none->removeSelf();
}

}  // namespace
}  // namespace battletest
