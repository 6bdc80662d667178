// The SP result sign shows above the SP bar in the SP frame.

#include <gtest/gtest.h>

#include "battle_fixture.h"

namespace battletest {
namespace {

using SpResultTest = BattleTest;

TEST_F(SpResultTest, TheResultSignIsRaisedAboveTheSpBar) {
  GameScene* s = enterAndDeal();
  stage::Node* frame = s->boundNode("frameSp");
  stage::Node* sign = s->boundNode("spSuccess");
  ASSERT_NE(nullptr, frame);
  ASSERT_NE(nullptr, sign);
  ASSERT_EQ(frame, sign->getParent());
  stage::Node* bar = frame->getChildByTag(38);
  ASSERT_NE(nullptr, bar);

  GH::sendUseSpSkill_res result;
  result.set_ret(0);
  result.set_skillid(10);
  s->useSpSkillCallBack(result);
  EXPECT_TRUE(sign->isVisible());
  EXPECT_EQ(200, sign->getZOrder());
  EXPECT_GT(sign->getZOrder(), bar->getZOrder());
  advance(0.35);
  EXPECT_FALSE(sign->isVisible());
}

}  // namespace
}  // namespace battletest
