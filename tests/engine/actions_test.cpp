/*
 * Runs actions on a node and checks the state they leave it in. The fixture puts one plain node on
 * a running scene; each test hands actions to a node, moves time on through the director and then
 * reads the node or a list of noted calls. advance() splits its span into frames of 1/60 second,
 * while step() makes a single frame of any length, so step() is what shows how an action copes
 * with time that overshoots its end.
 */
#include <gtest/gtest.h>

#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Probe.h"
#include "engine/ProgressTimer.h"
#include "support/stage_fixture.h"

namespace {

using namespace stage;
using stage_test::StageTest;

class Actions : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    scene_ = runScene();
    node_ = Node::create();
    scene_->addChild(node_);
  }
  // Neither pointer owns its object: the node lives through the scene it was added to.
  Scene* scene_ = nullptr;
  Node* node_ = nullptr;
};

TEST_F(Actions, SequenceOfTwoMovesLandsExactlyAfterOneSecondOfFrames) {
  node_->runAction(
      Sequence::create({MoveBy::create(0.5f, Point(100, 0)), MoveTo::create(0.5f, Point(100, 37.3f))}));
  director()->advance(0.5);
  EXPECT_EQ(node_->getPosition(), Point(100, 0));
  director()->advance(0.25);
  // Halfway through the second move y is 37.3 / 2 = 18.65, which may carry rounding. The end
  // points are compared exactly, because a finished move must land on its target and not near it.
  EXPECT_FLOAT_EQ(node_->getPositionY(), 37.3f / 2);
  director()->advance(0.25);
  EXPECT_EQ(node_->getPosition(), Point(100, 37.3f));
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(Actions, SpawnRunsItsPartsInParallel) {
  node_->runAction(Spawn::create(
      {MoveBy::create(1.0f, Point(60, 0)), ScaleTo::create(0.5f, 2.0f), FadeTo::create(1.0f, 55)}));
  // After half the time the move is at 60 / 2 = 30 and the shorter scale is done. The scale must
  // then hold at 2 while the spawn goes on to the end of its longest part.
  director()->advance(0.5);
  EXPECT_FLOAT_EQ(node_->getPositionX(), 30);
  EXPECT_EQ(node_->getScale(), 2.0f);
  director()->advance(0.5);
  EXPECT_EQ(node_->getPosition(), Point(60, 0));
  EXPECT_EQ(node_->getOpacity(), 55);
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatRunsItsRoundsBackToBackAndCallsInOrder) {
  std::vector<std::string> calls;
  auto note = [&](std::string s) { return CallFunc::create([&calls, s] { calls.push_back(s); }); };
  node_->runAction(Sequence::create({
      Repeat::create(Sequence::create({MoveBy::create(0.25f, Point(10, 0)), note("round")}), 3),
      note("after repeat"),
      DelayTime::create(0.5f),
      note("end"),
  }));
  director()->advance(0.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"round", "round"}));
  // The third round ends at 3 * 0.25 = 0.75 seconds, and the call after the repeat takes no time,
  // so both notes fall in the same frame.
  director()->advance(0.25);
  EXPECT_EQ(calls, (std::vector<std::string>{"round", "round", "round", "after repeat"}));
  EXPECT_EQ(node_->getPosition(), Point(30, 0));
  director()->advance(0.5);
  EXPECT_EQ(calls.back(), "end");
  // A one-frame step over everything still calls everything, once, in order.
  calls.clear();
  node_->runAction(
      Sequence::create({note("a"), DelayTime::create(1), note("b"), Repeat::create(note("c"), 2)}));
  director()->step(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "c"}));
}

TEST_F(Actions, CallFunctionFormsGetTheirNodeAndData) {
  struct Receiver : Ref {
    void plain() { log.push_back("plain"); }
    void withNode(Node* n) { log.push_back(n->getName()); }
    void withData(Node* n, void* data) {
      // The action hands over the bare pointer, so the string must still be alive when the step
      // runs the call.
      log.push_back(n->getName() + ":" + *static_cast<std::string*>(data));
    }
    std::vector<std::string> log;
  };
  RefPtr<Receiver> receiver = RefPtr<Receiver>::adopt(new Receiver());
  std::string data = "payload";
  node_->setName("card");
  node_->runAction(Sequence::create({
      CallFunc::create(receiver.get(), STAGE_SEL_CALL(Receiver::plain)),
      CallFuncN::create(receiver.get(), STAGE_SEL_CALLN(Receiver::withNode)),
      CallFuncND::create(receiver.get(), STAGE_SEL_CALLND(Receiver::withData), &data),
      CallFuncN::create([&](Node* n) { receiver->log.push_back("fn " + n->getName()); }),
  }));
  // A frame of no length is enough, since none of the four calls takes time.
  director()->step(0);
  EXPECT_EQ(receiver->log, (std::vector<std::string>{"plain", "card", "card:payload", "fn card"}));
}

TEST_F(Actions, RepeatForeverCarriesTimeIntoTheNextRound) {
  node_->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
  director()->advance(2.5);
  EXPECT_NEAR(node_->getRotation(), 225, 1e-3);
  // This one frame crosses the end of a round: 0.5 seconds finish the third and 0.75 go into the
  // fourth, giving 3.75 * 90 = 337.5. Dropping the remainder would leave the node at 270.
  director()->step(1.25);
  EXPECT_NEAR(node_->getRotation(), 337.5, 1e-3);
  EXPECT_EQ(node_->numberOfRunningActions(), 1u);
}

TEST_F(Actions, BezierPathsEndExactlyAndRotateToTurnsTheShortWay) {
  node_->setPosition(10, 10);
  node_->runAction(BezierBy::create(1.0f, BezierConfig{Point(0, 100), Point(100, 100), Point(100, 0)}));
  director()->advance(0.5);
  EXPECT_FLOAT_EQ(node_->getPositionX(), 60);  // 10 + 3/8 * 0 + 3/8 * 100 + 1/8 * 100
  EXPECT_FLOAT_EQ(node_->getPositionY(), 85);  // 10 + 3/8 * 100 + 3/8 * 100
  director()->advance(0.5);
  EXPECT_EQ(node_->getPosition(), Point(110, 10));

  node_->runAction(BezierTo::create(0.3f, BezierConfig{Point(0, 0), Point(5, 5), Point(7.7f, 3.3f)}));
  node_->setRotation(350);
  // From 350 the short way to 10 is 20 degrees forward, so the rotation passes 360 and ends at
  // 370; it is not brought back into 0 to 360.
  node_->runAction(RotateTo::create(0.3f, 10));
  director()->advance(0.15);
  EXPECT_NEAR(node_->getRotation(), 360, 1e-3);
  director()->advance(0.15);
  EXPECT_EQ(node_->getPosition(), Point(7.7f, 3.3f));
  EXPECT_NEAR(node_->getRotation(), 370, 1e-3);
}

TEST_F(Actions, ShowHideTintAndProgress) {
  ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
  scene_->addChild(bar);
  bar->runAction(ProgressFromTo::create(1.0f, 90, 0));
  node_->setVisible(false);
  node_->runAction(Sequence::create({Show::create(), TintTo::create(1.0f, 0, 100, 200), Hide::create()}));
  director()->step(0);
  EXPECT_TRUE(node_->isVisible());
  director()->advance(0.5);
  EXPECT_FLOAT_EQ(inspect::percentageOf(bar), 45);
  // The tint starts from white, so halfway the channels are 127.5, 177.5 and 227.5, each rounded
  // up.
  EXPECT_EQ(node_->getColor(), Color3B(128, 178, 228));
  director()->advance(0.5);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
  EXPECT_EQ(node_->getColor(), Color3B(0, 100, 200));
  EXPECT_FALSE(node_->isVisible());
}

TEST_F(Actions, ActionsWaitForTheNodeToComeOnStage) {
  RefPtr<Node> offStage(Node::create());  // kept past the frames' autorelease drains
  offStage->runAction(MoveBy::create(1.0f, Point(50, 0)));
  // Longer than the move itself: had time counted off stage, the move would be over before the
  // node joined the scene.
  director()->advance(2);
  EXPECT_EQ(offStage->getPosition(), Point(0, 0));
  scene_->addChild(offStage);
  director()->advance(1);
  EXPECT_EQ(offStage->getPosition(), Point(50, 0));
}

TEST_F(Actions, RemoveSelfEndsTheSequenceAndTheNodeGoesAway) {
  struct Watched : Node {
    explicit Watched(bool* g) : gone(g) {}
    ~Watched() override { *gone = true; }
    bool* gone;
  };
  bool gone = false, after = false;
  auto* watched = makeAutoreleased<Watched>(&gone);
  scene_->addChild(watched);
  // Removing the node cleans up its actions while this very sequence is running, so the call
  // behind RemoveSelf is never reached.
  watched->runAction(Sequence::create(
      {DelayTime::create(0.5f), RemoveSelf::create(), CallFunc::create([&] { after = true; })}));
  director()->advance(1);
  EXPECT_TRUE(gone);
  EXPECT_FALSE(after) << "clean-up stopped the rest of the sequence";
}

TEST_F(Actions, StopByTagStopAllAndTheGlobalRemove) {
  Action* move = node_->runAction(MoveBy::create(1.0f, Point(10, 0)));
  move->setTag(7);
  node_->runAction(RotateBy::create(1.0f, 10));
  EXPECT_EQ(node_->getActionByTag(7), move);
  EXPECT_EQ(inspect::runningActions(node_), (std::vector<std::string>{"MoveBy 1.00s", "RotateBy 1.00s"}));
  node_->stopActionByTag(7);
  EXPECT_EQ(node_->numberOfRunningActions(), 1u);
  node_->stopAllActions();
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);

  Node* other = Node::create();
  scene_->addChild(other);
  other->runAction(RepeatForever::create(RotateBy::create(1.0f, 10)));
  // The removal comes from inside a running action. It must end the endless rotation on the other
  // node and also this sequence, whose MoveBy then never starts.
  node_->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([] {
                                       Director::getInstance()->getActionManager()->removeAllActions();
                                     }),
                                     MoveBy::create(1.0f, Point(5, 5))}));
  director()->advance(1);
  EXPECT_EQ(other->numberOfRunningActions(), 0u);
  EXPECT_EQ(node_->getPosition(), Point(0, 0));
}

}  // namespace
