// The gift-code popup on the player frame over the home, with a recording transport: its file, where
// the frame puts it, the code box, redemptions and their hints, the close, and the popup taking itself
// off the frame when the frame moves to the next scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/SceneValidator.h"
#include "home/ConvertGift.h"
#include "home/HomeLayer.h"
#include "home/Mession.h"
#include "home/PlayerInforScreen.h"
#include "meta_fixture.h"
#include "proto/Glimmerhold.pb.h"
#include "support/LoginFixture.h"

namespace {

GH::GiftPack_res codeReply(int ret, const std::string& text) {
  GH::GiftPack_res reply;
  reply.set_ret(ret);
  reply.set_content_1("Code ");
  reply.set_highlightcontent(text);
  reply.set_content_2(".");
  return reply;
}

class GiftCodeTest : public ghtest::MetaScreenTest {
 protected:
  void resetState() override {
    MetaScreenTest::resetState();
    gm->m_loginAwardPending = 0;
    gm->m_dailyGiftPending = 0;
  }
  // A home, then the frame's gift-code button: the popup on the frame of the new home scene.
  ConvertGift* openPopup() {
    if (openScene<HomeLayer>(&GotoHomeView::createHomeScene) == nullptr) return nullptr;
    deliver(ghtest::PlayerFixture().indexReply());
    if (!tap("openSystemMenu") || !tap("gotoPlatformGift")) return nullptr;
    deliver(ghtest::PlayerFixture().indexReply());  // the new home's summary takes its overlay away
    return stage::inspect::childOfKind<ConvertGift>(gm->getPlayerInfoView());
  }
};

TEST_F(GiftCodeTest, ItsSceneFileBindsEveryNameOfItsTables) {
  stage::RefPtr<ConvertGift> popup(ConvertGift::create());
  EXPECT_EQ("", stage::SceneValidator::report("platformGift.ccbi", popup->sceneBindings()));
}

TEST_F(GiftCodeTest, TheFrameOpensTheHomeWithThePopupAndItsCodeBox) {
  ConvertGift* popup = openPopup();
  ASSERT_NE(nullptr, popup);
  stage::Layer* frame = gm->getPlayerInfoView();
  EXPECT_NE(nullptr, screenOfKind<HomeLayer>());
  EXPECT_EQ(stage::Point(310, 600), popup->getPosition());
  EXPECT_EQ(12, popup->getZOrder());
  EXPECT_FALSE(frame->isTouchEnabled());  // the frame's duties on the new stage turned it off
  stage::EditBox* box = popup->getCodeBox();
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(box, named(ConvertGift::kBoxName));
  EXPECT_EQ(popup, box->getParent());
  EXPECT_EQ(stage::Point(142, -70), box->getPosition());
  EXPECT_EQ(stage::Size(275, 73), box->getContentSize());
  EXPECT_EQ(ConvertGift::kBoxPriority, box->getTouchPriority());
  EXPECT_EQ(40, box->getFontSize());
  EXPECT_TRUE(box->isEnabled());
  EXPECT_TRUE(reachable(ConvertGift::kBoxName));

  // At most twelve characters; an empty box sends nothing.
  ASSERT_TRUE(tap("buttonSure"));
  EXPECT_EQ(0u, sentCount("GH.GiftPack_req"));
  box->typeText("ABCDEFGHIJKLM");
  EXPECT_EQ("ABCDEFGHIJKL", box->getText());
}

// Each press sends the code; each reply shows its own hint on the popup; only ret 1 empties the box.
TEST_F(GiftCodeTest, EveryPressSendsAndEveryReplyShowsItsHint) {
  ConvertGift* popup = openPopup();
  ASSERT_NE(nullptr, popup);
  popup->getCodeBox()->typeText("SPRING");
  const size_t clicksBefore = clicks();
  ASSERT_TRUE(tap("buttonSure"));
  ASSERT_TRUE(tap("buttonSure"));
  EXPECT_EQ(clicksBefore, clicks());
  EXPECT_FALSE(overlayShown());
  ASSERT_EQ(2u, sentCount("GH.GiftPack_req"));
  EXPECT_EQ("SPRING", lastSent<GH::GiftPack_req>().packid());
  EXPECT_EQ(ghtest::kPlayerUid, lastSent<GH::GiftPack_req>().uid());

  deliver(codeReply(0, "used"));
  EXPECT_EQ("SPRING", popup->getCodeBox()->getText());
  deliver(codeReply(2, "unknown"));
  EXPECT_EQ("SPRING", popup->getCodeBox()->getText());
  deliver(codeReply(1, "redeemed"));
  EXPECT_EQ("", popup->getCodeBox()->getText());
  EXPECT_EQ((std::vector<std::string>{"Code used.", "Code unknown.", "Code redeemed."}), hintsOn(popup));
  for (TipsLabel* hint : hintLabelsOn(popup)) {
    EXPECT_EQ(stage::Point(0, 200), hint->getTipsPosition());
    EXPECT_EQ(ConvertGift::kHintZ, hint->getZOrder());
  }
}

TEST_F(GiftCodeTest, CloseHidesThePopupAndItsBoxWhereTheyStand) {
  ConvertGift* popup = openPopup();
  ASSERT_NE(nullptr, popup);
  ASSERT_TRUE(tap("buttonRedClose"));
  EXPECT_FALSE(popup->isVisible());
  EXPECT_FALSE(popup->isTouchEnabled());
  EXPECT_FALSE(popup->getCodeBox()->isVisible());
  EXPECT_FALSE(popup->getCodeBox()->isTouchEnabled());
  EXPECT_EQ(gm->getPlayerInfoView(), popup->getParent());
  EXPECT_FALSE(reachable(ConvertGift::kBoxName));
}

// The frame moves into the next scene; the popup takes itself off the frame as the frame leaves the
// stage, and every other child of the frame moves with it.
TEST_F(GiftCodeTest, TheFrameMovingOnTakesThePopupOffAndKeepsItsOtherChildren) {
  stage::RefPtr<ConvertGift> popup(openPopup());
  ASSERT_NE(nullptr, popup.get());
  stage::Layer* frame = gm->getPlayerInfoView();
  std::vector<stage::Node*> others;
  for (stage::Node* child : frame->getChildren())
    if (child != popup.get()) others.push_back(child);
  ASSERT_FALSE(others.empty());

  ASSERT_NE(nullptr, openScene<Mession>(&GoToMessionScene::gotoMessionScene));
  EXPECT_EQ(nullptr, popup->getParent());
  EXPECT_EQ(0u, popup->getChildrenCount());
  EXPECT_EQ(nullptr, stage::inspect::childOfKind<ConvertGift>(frame));
  EXPECT_EQ(others, std::vector<stage::Node*>(frame->getChildren().begin(), frame->getChildren().end()));
  EXPECT_TRUE(frame->isRunning());

  // Its observer went with it: a late reply reaches nothing.
  deliver(codeReply(1, "late"));
  EXPECT_TRUE(hintsOn(popup.get()).empty());
}

}  // namespace
