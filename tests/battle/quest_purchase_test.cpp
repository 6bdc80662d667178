// Quest selection's stamina purchase: one request until its reply, however often the dialog is
// confirmed meanwhile.

#include <string>
#include <vector>

#include "quest_fixture.h"

namespace questtest {
namespace {

using QuestPurchaseTest = QuestTest;

TEST_F(QuestPurchaseTest, YesSendsOneStaminaPurchaseUntilItsReply) {
  openWithMissions();
  deliver(previewReply(1001, {101}, {1}));
  gm->m_playerInfo.currentStrength = 2;  // mission 1001 costs 4
  transport.clear();
  stage::Node* dialog = quest()->boundNode("questFrame");

  // Pressed, then the dialog opened again by "buttonOK" and pressed again before the reply.
  ASSERT_TRUE(tap("buttonOK"));
  ASSERT_TRUE(tap("buttonYes"));
  EXPECT_FALSE(dialog->isVisible());
  ASSERT_TRUE(tap("buttonOK"));
  ASSERT_TRUE(dialog->isVisible());
  ASSERT_TRUE(tap("buttonYes"));
  EXPECT_EQ(std::vector<std::string>{"GH.BuyVitality_req"}, sentNames());
  EXPECT_FALSE(dialog->isVisible());

  // A refusal ends the wait: the next press sends again.
  deliver(staminaReply(0));
  ASSERT_TRUE(tap("buttonOK"));
  ASSERT_TRUE(tap("buttonYes"));
  EXPECT_EQ(2u, sentCount("GH.BuyVitality_req"));
  deliver(staminaReply(1));
  EXPECT_EQ(40, gm->m_playerInfo.currentStrength);

  // The other purchases are not held back by a stamina purchase.
  gm->m_playerInfo.currentStrength = 2;
  ASSERT_TRUE(tap("buttonOK"));
  ASSERT_TRUE(tap("buttonYes"));
  EXPECT_EQ(3u, sentCount("GH.BuyVitality_req"));
  ASSERT_TRUE(tap("buttonDoubleExp"));
  ASSERT_TRUE(tap("buttonYes"));
  EXPECT_EQ(1u, sentCount("GH.BuyDoubleExp_req"));
}

}  // namespace
}  // namespace questtest
