/*
 * Builds small node trees and checks child order, entering and leaving the stage, cleanup,
 * coordinate conversion, inherited opacity and colour, and the containers that retain their nodes.
 * Lifecycle tests read the order of events from the fixture's journal, which the node subclass
 * here writes to. Nodes come from autoreleasing factories, so a raw pointer stays usable after a
 * removal until the pool drains; a test that drains the pool has to hold its root itself.
 */
#include <gtest/gtest.h>

#include "engine/IntervalActions.h"
#include "engine/Probe.h"
#include "engine/RefContainers.h"
#include "support/stage_fixture.h"

namespace {

using namespace stage;
using stage_test::Journal;
using stage_test::StageTest;

// Writes a journal line after the base step of each lifecycle call. Because the base step walks
// the children, their lines come before the parent's. The hooks may be empty; onEntered runs after
// the line is written, while beforeExit runs ahead of the base step, when the node has not yet
// left.
class Noted : public Node {
 public:
  Noted(Journal* j, std::string name) : journal_(j), name_(std::move(name)) { setName(name_); }
  void onEnter() override {
    Node::onEnter();
    journal_->add("enter " + name_);
    if (onEntered) onEntered(this);
  }
  void onEnterTransitionDidFinish() override {
    Node::onEnterTransitionDidFinish();
    journal_->add("entered " + name_);
  }
  void onExit() override {
    if (beforeExit) beforeExit(this);
    Node::onExit();
    journal_->add("exit " + name_);
  }
  std::function<void(Noted*)> onEntered, beforeExit;

 private:
  // Not owned: the journal must outlive every node that can still enter or exit.
  Journal* journal_;
  std::string name_;
};

class Nodes : public StageTest {};

TEST_F(Nodes, ChildOrderIsByZThenArrivalAndTagLookupTakesTheFirst) {
  Node* parent = Node::create();
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  parent->addChild(a, 1, 5);
  parent->addChild(b, 0, 5);
  parent->addChild(c, 1, 6);
  // The order is now b (z 0), a, c (both z 1), so b is the first with tag 5.
  EXPECT_EQ(parent->getChildByTag(5), b);
  EXPECT_EQ(parent->getChildren().at(2), c);
  parent->reorderChild(a, 1);  // last among its equals
  EXPECT_EQ(parent->getChildren().at(2), a);
  b->setZOrder(2);
  // Raising b to z 2 makes the order c, a, b, and tag 5 now finds a. Tags need not be unique, so a
  // change of z can change what a lookup returns.
  EXPECT_EQ(parent->getChildByTag(5), a);
  Node* grandchild = Node::create();
  c->addChild(grandchild, 0, 9);
  EXPECT_EQ(inspect::findByTagPath(parent, {6, 9}), grandchild);
  // The first step settles on a, which has no child tagged 9, so the path ends in null.
  EXPECT_EQ(inspect::findByTagPath(parent, {5, 9}), nullptr);
  parent->removeChildByTag(5);
  EXPECT_EQ(parent->getChildByTag(5), b);
  parent->addChild(a);
  parent->addChild(a);  // already a child: refused (and logged)
  EXPECT_EQ(parent->getChildrenCount(), 3u);
}

TEST_F(Nodes, EnterAndExitWalkASnapshotSoAChildMayRemoveItself) {
  Scene* scene = runScene();
  auto* parent = makeAutoreleased<Noted>(&journal, "parent");
  auto* leaver = makeAutoreleased<Noted>(&journal, "leaver");
  auto* stayer = makeAutoreleased<Noted>(&journal, "stayer");
  parent->addChild(leaver);
  parent->addChild(stayer);
  // The removal happens inside the leaver's own enter, so its exit is noted at once, before the
  // stayer enters. It is gone by the time the transition finishes and gets no "entered" line.
  leaver->onEntered = [](Noted* self) { self->removeFromParent(); };

  scene->addChild(parent);
  // The parent is on stage before its children enter (its own note comes after its base step).
  EXPECT_EQ(journal.lines(), (std::vector<std::string>{"enter leaver", "exit leaver", "enter stayer",
                                                       "enter parent", "entered stayer", "entered parent"}));
  EXPECT_EQ(parent->getChildrenCount(), 1u);

  journal.clear();
  auto* second = makeAutoreleased<Noted>(&journal, "second");
  parent->addChild(second);
  stayer->beforeExit = [](Noted* self) { self->removeFromParent(); };  // removes itself while leaving
  journal.clear();
  // The stayer drops out of the child list during the parent's walk over it. Its exit must still
  // be noted just once, and the second child must not be skipped.
  parent->removeFromParent();
  EXPECT_EQ(journal.lines(), (std::vector<std::string>{"exit stayer", "exit second", "exit parent"}));
  EXPECT_EQ(parent->getChildrenCount(), 1u);
  EXPECT_FALSE(second->isRunning());
}

TEST_F(Nodes, RemovalWithCleanupStopsTheSubtreesActionsAndTimers) {
  Scene* scene = runScene();
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  scene->addChild(parent);
  child->runAction(MoveBy::create(1, Point(1, 1)));
  parent->runAction(MoveBy::create(1, Point(1, 1)));
  // Keeps the parent alive while it is off the stage, whatever the scene releases.
  RefPtr<Node> keep(parent);
  parent->removeFromParentAndCleanup(false);
  // Without cleanup the actions survive the removal, so a node can be moved to another parent with
  // them intact. The plain removeFromParent() below does clean up, down through the child.
  EXPECT_EQ(child->numberOfRunningActions(), 1u);
  scene->addChild(parent);
  parent->removeFromParent();
  EXPECT_EQ(child->numberOfRunningActions(), 0u);
  EXPECT_EQ(parent->numberOfRunningActions(), 0u);
}

TEST_F(Nodes, SpaceConversionHonoursAnchorScaleRotationAndMirroring) {
  Node* parent = Node::create();
  parent->setPosition(100, 200);
  Node* node = Node::create();
  node->setContentSize(Size(40, 20));
  node->setAnchorPoint(Point(0.5f, 0.5f));
  node->setPosition(10, 10);
  parent->addChild(node);

  // The anchor lies 20,10 into the node and is placed at 100+10, 200+10 in the world, so the
  // node's corner is at 110-20, 210-10 = 90,200.
  EXPECT_EQ(node->convertToWorldSpace(Point(0, 0)), Point(90, 200));
  EXPECT_EQ(node->convertToNodeSpace(Point(110, 210)), Point(20, 10));
  EXPECT_EQ(node->convertToNodeSpaceAR(Point(110, 210)), Point(0, 0));
  EXPECT_EQ(node->getBoundingBox(), Rect(-10, 0, 40, 20));

  node->setScale(2, -1);  // twice as wide, mirrored upside down
  // The corner is 20,10 from the anchor; scaling makes that 40,-10, and 110,210 plus this gives
  // 150,200.
  Point p = node->convertToWorldSpace(Point(40, 20));
  EXPECT_FLOAT_EQ(p.x, 150);
  EXPECT_FLOAT_EQ(p.y, 200);
  node->setScale(1);
  node->setRotation(90);  // clockwise: the node's +x points down
  // The offset 20,0 from the anchor turns to 0,-20, giving 110,190. Rotation goes through sine and
  // cosine, hence the tolerance.
  p = node->convertToWorldSpace(Point(40, 10));
  EXPECT_NEAR(p.x, 110, 1e-4);
  EXPECT_NEAR(p.y, 190, 1e-4);
  Point back = node->convertToNodeSpace(p);
  EXPECT_NEAR(back.x, 40, 1e-4);
  EXPECT_NEAR(back.y, 10, 1e-4);
  EXPECT_TRUE(node->containsWorldPoint(Point(110, 195)));
  // Turned back, this point is 20,25 in the node, above its height of 20. Without the rotation it
  // would be 35,10 and inside.
  EXPECT_FALSE(node->containsWorldPoint(Point(125, 210)));

  // Layers and scenes are placed by their bottom-left corner.
  Layer* layer = Layer::create();
  layer->setPosition(5, 5);
  EXPECT_EQ(layer->convertToWorldSpace(Point(0, 0)), Point(5, 5));
}

TEST_F(Nodes, CascadingOpacityAndColourAndTheUserObject) {
  // Held here because the drain below would otherwise free the parent and its child with it.
  RefPtr<Node> parent(Node::create());
  Node* child = Node::create();
  parent->addChild(child);
  parent->setOpacity(128);
  child->setOpacity(128);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  parent->setCascadeOpacityEnabled(true);
  // 128 * 128 / 255 is 64.25, kept as 64. Switching the cascade on updates children already
  // attached.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  parent->setCascadeColorEnabled(true);
  parent->setColor(Color3B(255, 0, 128));
  child->setColor(Color3B(128, 255, 255));
  EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));

  bool gone = false;
  struct Payload : Ref {
    explicit Payload(bool* g) : gone(g) {}
    ~Payload() override { *gone = true; }
    bool* gone;
  };
  child->setUserObject(makeAutoreleased<Payload>(&gone));
  int data = 3;
  child->setUserData(&data);
  // Takes away the pool's reference, leaving the child as the payload's only holder; clearing the
  // user object then destroys it.
  AutoreleasePool::current().drain();
  EXPECT_FALSE(gone) << "the user object is retained";
  EXPECT_EQ(child->getUserData(), &data);
  child->setUserObject(nullptr);
  EXPECT_TRUE(gone);
}

TEST_F(Nodes, RetainingContainersKeepInsertionOrder) {
  RefStringMap<Node> map;
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  map.set("zeta", a);
  map.set("alpha", b);
  map.set("mid", c);
  map.set("zeta", c);  // replacing keeps the place
  map.erase("alpha");
  EXPECT_EQ(map.keys(), (std::vector<std::string>{"zeta", "mid"}));
  EXPECT_EQ(map.get("zeta"), c);
  EXPECT_EQ(map.get("none"), nullptr);

  RefIntMap<Node> ints;
  ints.set(30, a);
  ints.set(10, b);
  // Keys come back as inserted, not sorted.
  EXPECT_EQ(ints.keys(), (std::vector<int>{30, 10}));

  RefVector<Node> vec;
  vec.pushBack(a);
  vec.pushBack(b);
  vec.insert(0, c);
  EXPECT_EQ(vec.indexOf(a), 1);
  // Replacing "zeta" released the map's hold on a, the only one it had.
  EXPECT_EQ(a->referenceCount(), 3u);  // the pool, ints and vec (map let go of it)
  vec.eraseObject(a);
  EXPECT_EQ(a->referenceCount(), 2u);
  std::vector<Node*> seen(vec.begin(), vec.end());
  EXPECT_EQ(seen, (std::vector<Node*>{c, b}));
}

}  // namespace
