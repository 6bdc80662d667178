// What a person could reach, and the finger's drags and scrolls that the rig and the desktop host make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Probe.h"
#include "engine/ScrollView.h"
#include "engine/TableView.h"
#include "support/stage_fixture.h"

namespace {

using stage::Point;
using stage::Rect;
using stage::Size;
using stage::inspect::Reach;

// A node of a kind of its own, for finding by kind.
class Lantern : public stage::Node {
 public:
  static Lantern* create() { return stage::autoreleased(new Lantern()); }
  // The lantern gets no name in the scene below, so a search for "Lantern" can match only this
  // text.
  const char* kind() const override { return "Lantern"; }
};

// The anchor is the middle, so the given point is the centre: a 40 x 40 box at (500, 800) covers
// 480 to 520 across and 780 to 820 up.
stage::Node* box(const std::string& name, const Point& at, const Size& size = Size(40, 40)) {
  stage::Node* node = stage::Node::create();
  node->setName(name);
  node->setContentSize(size);
  node->setAnchorPoint(Point(0.5f, 0.5f));
  node->setPosition(at);
  return node;
}

// The callback does nothing; the item exists to be found, judged and tapped. As with box, the
// given point is its centre.
stage::MenuItem* item(const std::string& name, const Point& at, const Size& size = Size(80, 40)) {
  stage::MenuItem* button = stage::MenuItem::create([](stage::MenuItem*) {});
  button->setName(name);
  button->setContentSize(size);
  button->setAnchorPoint(Point(0.5f, 0.5f));
  button->setPosition(at);
  return button;
}

// A layer that notes the touches it claims.
class TouchNotes : public stage::Layer {
 public:
  static TouchNotes* create() {
    auto* layer = stage::autoreleased(new TouchNotes());
    layer->setTouchMode(stage::TouchMode::OneByOne);
    layer->setTouchEnabled(true);
    return layer;
  }
  bool onTouchBegan(stage::Touch* touch) override {
    notes.push_back("down " + at(touch));
    // Claiming the touch is what makes its moves and its end come to this layer.
    return true;
  }
  void onTouchMoved(stage::Touch* touch) override { notes.push_back("move " + at(touch)); }
  void onTouchEnded(stage::Touch* touch) override { notes.push_back("up " + at(touch)); }
  std::vector<std::string> notes;

 private:
  static std::string at(stage::Touch* touch) {
    const Point p = touch->getLocation();
    // The cast drops the fraction, so the drag under test uses steps that fall on whole points.
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
  }
};

// Rows of a table made by its data source, as lists that attach only the rows in view do.
class Rows : public stage::TableViewDataSource {
 public:
  explicit Rows(unsigned count) : count_(count) {}
  Size tableCellSize(stage::TableView*, unsigned) override { return Size(300, 100); }
  // A cell given back by the table is used again with the box it already has; only a new cell gets
  // one, so boxes do not pile up in it.
  stage::TableViewCell* tableCellAt(stage::TableView* table, unsigned idx) override {
    stage::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
      cell = stage::TableViewCell::create();
      cell->addChild(box("", Point(150, 50), Size(300, 100)));
    }
    // A reused cell still bears the name of the row it showed before. Without the new name a
    // search by row would find the wrong one.
    cell->getChildren().at(0)->setName("tableRow" + std::to_string(idx));
    return cell;
  }
  unsigned tableCellCount(stage::TableView*) override { return count_; }

 private:
  unsigned count_;
};

class ProbeTest : public stage_test::StageTest {
 protected:
  // The frame and the design are the same size, so the positions in these tests are also frame
  // positions, with no scaling between them.
  void SetUp() override {
    StageTest::SetUp();
    director()->setFrameSize(640, 960);
    director()->setDesignResolutionSize(640, 960);
  }

  // A scroll view (a 300 x 300 window at (100, 100)) onto eight 100-point rows, row 0 at the top.
  stage::ScrollView* addList(stage::Node* parent) {
    stage::Node* container = stage::Node::create();
    container->setContentSize(Size(300, 800));
    // Heights grow upwards, so row 0 has its centre at 750 and fills 700 to 800, while row 7 has
    // its centre at 50 and fills 0 to 100.
    for (int row = 0; row < 8; ++row)
      container->addChild(box("row" + std::to_string(row), Point(150, 750 - 100 * row), Size(300, 100)));
    stage::ScrollView* view = stage::ScrollView::create(Size(300, 300), container);
    view->setDirection(stage::ScrollDirection::Vertical);
    view->setPosition(100, 100);
    // The window is 300 high and the container 800, so the least offset is 300 - 800 = -500.
    // Container heights 500 to 800 then lie in the window, which are rows 0 to 2.
    view->setContentOffset(view->minContainerOffset());  // the top rows in view
    parent->addChild(view);
    return view;
  }

  // Runs a finger or a scroll to its end, a frame after each step.
  void run(stage::inspect::Drag& drag) {
    while (drag.next()) director()->step(stage::Director::kFrameSeconds);
  }
  stage::inspect::ScrollTo::State run(stage::inspect::ScrollTo& scroll, stage::Node* root) {
    // The limit keeps a scroll that never ends from hanging the test: the state returned is then
    // still Scrolling, and the caller's expectation fails.
    for (int frame = 0; frame < 5000; ++frame) {
      if (scroll.next(root) != stage::inspect::ScrollTo::State::Scrolling) break;
      director()->step(stage::Director::kFrameSeconds);
    }
    return scroll.state();
  }
};

// Builds one scene with a node for nearly every answer the probe can give, then compares them in a
// table. The nodes lie apart from each other, so that an answer comes from the node's own state or
// its ancestors.
TEST_F(ProbeTest, ReachabilityOverOneScene) {
  stage::Scene* scene = runScene();
  stage::ScrollView* list = addList(scene);

  stage::Node* hidden = box("hiddenParent", Point(500, 800));
  hidden->setVisible(false);
  // The child's own visible flag is left alone; the answer Hidden has to come from its parent.
  hidden->addChild(box("underHidden", Point(0, 0)));
  scene->addChild(hidden);

  stage::Menu* off = stage::Menu::create({item("inDisabledMenu", Point(500, 700))});
  off->setEnabled(false);
  scene->addChild(off);
  // This menu stays enabled and loses only its touch, a second way for an item to end up Disabled.
  stage::Menu* untouchable = stage::Menu::create({item("inMenuWithoutTouch", Point(500, 650))});
  scene->addChild(untouchable);
  untouchable->setTouchEnabled(false);
  stage::MenuItem* disabled = item("disabledItem", Point(500, 600));
  disabled->setEnabled(false);
  // The menu itself is in order, so the different answers for its three items come from the items:
  // one disabled, one usable, one of size 0 x 0.
  stage::Menu* on = stage::Menu::create(
      {disabled, item("okItem", Point(500, 550)), item("noSize", Point(500, 500), Size(0, 0))});
  scene->addChild(on);

  // With its centre at 700 and a width of 40 it covers 680 to 720, wholly past the frame's width
  // of 640.
  scene->addChild(box("outsideFrame", Point(700, 500)));
  // The clip shows 0 to 100 on both axes of its own space. The first box covers 30 to 70 and lies
  // inside; the second covers 130 to 170 in height and lies wholly above it.
  stage::ClippingNode* clip = stage::ClippingNode::create(Rect(0, 0, 100, 100));
  clip->setPosition(450, 100);
  clip->addChild(box("insideClip", Point(50, 50)));
  clip->addChild(box("outsideClip", Point(50, 150)));
  scene->addChild(clip);

  stage::Node* deep = box("deep0", Point(20, 900));
  scene->addChild(deep);
  // After the loop deep is the innermost box, deep4. The lantern goes into that one, and the
  // parent check further down relies on it.
  for (int i = 1; i < 5; ++i) {
    stage::Node* next = box("deep" + std::to_string(i), Point(20, 20));  // at its parent's centre
    deep->addChild(next);
    deep = next;
  }
  Lantern* lantern = Lantern::create();
  lantern->setPosition(20, 20);
  deep->addChild(lantern);
  // No parent holds this node, so the RefPtr keeps it alive until the end of the test.
  stage::RefPtr<stage::Node> detached(box("detached", Point(300, 300)));

  struct Case {
    const char* name;
    Reach reach;
  };
  const Case cases[] = {
      {"row0", Reach::Reachable},
      {"row2", Reach::Reachable},
      {"row3", Reach::Clipped},
      {"row7", Reach::Clipped},
      {"underHidden", Reach::Hidden},
      {"inDisabledMenu", Reach::Disabled},
      {"inMenuWithoutTouch", Reach::Disabled},
      {"disabledItem", Reach::Disabled},
      {"okItem", Reach::Reachable},
      {"noSize", Reach::NoSize},
      {"outsideFrame", Reach::OutsideFrame},
      {"insideClip", Reach::Reachable},
      {"outsideClip", Reach::Clipped},
      {"Lantern", Reach::Reachable},
      {"nothingOfThatName", Reach::Missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.reach, stage::inspect::reachOfName(scene, c.name));
    // The finder must agree with the reach: it gives a node for Reachable and null for every other
    // answer in the table.
    EXPECT_EQ(c.reach == Reach::Reachable, stage::inspect::findReachable(scene, c.name) != nullptr);
  }
  // A search from the scene could not find this node, so it is judged directly through its
  // pointer.
  EXPECT_EQ(Reach::OffStage, stage::inspect::reachOf(detached.get()));
  EXPECT_EQ(deep, stage::inspect::findByNameOrKind(scene, "Lantern")->getParent());
  EXPECT_STREQ("clipped", stage::inspect::describeReach(Reach::Clipped));

  // After a scroll to the bottom the last rows show and the first are clipped.
  list->setContentOffset(Point(0, 0));
  // At offset 0 the window shows container heights 0 to 300, which are rows 5 to 7.
  EXPECT_EQ(Reach::Reachable, stage::inspect::reachOfName(scene, "row7"));
  EXPECT_EQ(Reach::Clipped, stage::inspect::reachOfName(scene, "row0"));
  EXPECT_EQ(list, stage::inspect::clippingAncestor(stage::inspect::findByNameOrKind(scene, "row0")));

  // A tap goes only to what is reachable.
  EXPECT_FALSE(stage::inspect::tapNode(stage::inspect::findByNameOrKind(scene, "disabledItem")));
  EXPECT_TRUE(stage::inspect::tapNode(stage::inspect::findByNameOrKind(scene, "okItem")));
}

TEST_F(ProbeTest, ADragSendsItsTouchesOneAFrameAndHoldsBeforeItLifts) {
  stage::Scene* scene = runScene();
  TouchNotes* notes = TouchNotes::create();
  scene->addChild(notes);
  director()->step(0);
  // Three moves cover 60 points, so each is 20 long: 120, 140, 160. With one touch down, three
  // moves, two frames of holding at the end point and one lift, the drag takes 1 + 3 + 2 + 1 = 7
  // frames.
  stage::inspect::Drag drag(Point(100, 100), Point(100, 160), 3, 2);
  int frames = 0;
  while (drag.next()) {
    director()->step(stage::Director::kFrameSeconds);
    ++frames;
  }
  EXPECT_TRUE(drag.finished());
  EXPECT_EQ(7, frames);
  EXPECT_EQ((std::vector<std::string>{"down 100,100", "move 100,120", "move 100,140", "move 100,160",
                                      "move 100,160", "move 100,160", "up 100,160"}),
            notes->notes);
}

TEST_F(ProbeTest, ANodeHasSettledOnceItStaysPutOrAfterTheLongestWait) {
  // The limit is half a point on either axis: a difference of exactly 0.5 on both still counts as
  // the same place, 0.6 on one does not.
  EXPECT_FALSE(stage::inspect::movedApart(Point(10, 10), Point(10.5f, 9.5f)));
  EXPECT_TRUE(stage::inspect::movedApart(Point(10, 10), Point(10.6f, 10)));
  EXPECT_TRUE(stage::inspect::movedApart(Point(10, 10), Point(10, 9.4f)));

  stage::Scene* scene = runScene();
  stage::Node* node = box("card", Point(100, 100));
  scene->addChild(node);
  // Three looks at one place settle it, and ten looks are the longest wait. Here the second look
  // starts the count at 110, the third sees 110.4 and counts as the same place, and the fourth
  // completes the three.
  stage::inspect::Stillness stillness(3, 10);
  // It moves once, then stays: settled on the third look at its new place.
  EXPECT_FALSE(stillness.settled(node));
  node->setPosition(110, 100);
  EXPECT_FALSE(stillness.settled(node));
  node->setPosition(110.4f, 100);  // less than half a point: still
  EXPECT_FALSE(stillness.settled(node));
  EXPECT_TRUE(stillness.settled(node));
  // The next look begins a new wait; one that never stops is taken on the tenth look.
  int looks = 0;
  bool settled = false;
  // The node jumps between 100 and 105, so no two looks in a row agree and only the longest wait
  // can end this. The bound of 20 stops the loop should that wait fail.
  while (!settled && looks < 20) {
    node->setPosition(100 + 5 * (looks % 2), 100);
    settled = stillness.settled(node);
    ++looks;
  }
  EXPECT_EQ(10, looks);
  // A reset forgets the looks so far.
  EXPECT_FALSE(stillness.settled(node));
  EXPECT_FALSE(stillness.settled(node));
  // Two looks have been counted by now, so without the reset the very next one would settle. After
  // it, three more are needed.
  stillness.reset();
  EXPECT_FALSE(stillness.settled(node));
  EXPECT_FALSE(stillness.settled(node));
  EXPECT_TRUE(stillness.settled(node));
}

TEST_F(ProbeTest, ScrollingBringsAClippedRowIntoViewAndStopsThere) {
  stage::Scene* scene = runScene();
  addList(scene);
  director()->step(0);
  stage::inspect::ScrollTo scroll("row7");
  // Row 7 starts at the far end of the list, well outside the window, so it can be reached only by
  // dragging.
  EXPECT_EQ(stage::inspect::ScrollTo::State::Reached, run(scroll, scene));
  EXPECT_TRUE(stage::inspect::isReachable(stage::inspect::findByNameOrKind(scene, "row7")));
  const int drags = scroll.drags();
  // How many drags it takes depends on their length, so the test asks only for at least one.
  EXPECT_GE(drags, 1);

  // Back up to the first row, then a row already in view: no drag at all.
  stage::inspect::ScrollTo back("row0");
  EXPECT_EQ(stage::inspect::ScrollTo::State::Reached, run(back, scene));
  // A new ScrollTo counts its own drags from 0, so the drags of the way back do not show in it.
  stage::inspect::ScrollTo none("row0");
  EXPECT_EQ(stage::inspect::ScrollTo::State::Reached, run(none, scene));
  EXPECT_EQ(0, none.drags());
}

TEST_F(ProbeTest, ScrollingFindsRowsThatAListAttachesOnlyInView) {
  stage::Scene* scene = runScene();
  // Thirty rows of 100 points make 3000 in a window of 300, so row 20 starts far from view
  // whichever end is shown first.
  Rows rows(30);
  stage::TableView* table = stage::TableView::create(&rows, Size(300, 300));
  table->setPosition(100, 100);
  scene->addChild(table);
  table->reloadData();
  director()->step(0);
  // The premise of the test: the row has no node yet, so the scroll has to start without knowing
  // where its target is.
  ASSERT_EQ(nullptr, stage::inspect::findByNameOrKind(scene, "tableRow20"));

  stage::inspect::ScrollTo scroll("tableRow20");
  EXPECT_EQ(stage::inspect::ScrollTo::State::Reached, run(scroll, scene));
  EXPECT_TRUE(stage::inspect::isReachable(stage::inspect::findByNameOrKind(scene, "tableRow20")));

  // A row the list does not have: forward to its end, back to its start, then it gives up.
  stage::inspect::ScrollTo absent("tableRow99");
  // GaveUp has to come within the frame limit of run; a scroll that went back and forth for ever
  // would return Scrolling.
  EXPECT_EQ(stage::inspect::ScrollTo::State::GaveUp, run(absent, scene));
  EXPECT_EQ("the list ends before it", absent.reason());
}

TEST_F(ProbeTest, ScrollingGivesUpWhereScrollingCannotHelp) {
  stage::Scene* scene = runScene();
  stage::ScrollView* list = addList(scene);
  // Only the row's own flag changes. It can still be found by name, so the reason given is that it
  // is hidden, not that it is missing.
  list->getContainer()->getChildByName("row5")->setVisible(false);
  director()->step(0);
  stage::inspect::ScrollTo hidden("row5");
  EXPECT_EQ(stage::inspect::ScrollTo::State::GaveUp, run(hidden, scene));
  EXPECT_EQ("it is hidden, which scrolling does not change", hidden.reason());

  // A fresh scene without any list: neither the row nor anything to drag is there, which gives the
  // other reason for giving up.
  stage::Scene* bare = runScene();
  stage::inspect::ScrollTo nowhere("row1");
  EXPECT_EQ(stage::inspect::ScrollTo::State::GaveUp, run(nowhere, bare));
  EXPECT_EQ("it is not found and no list is there to scroll", nowhere.reason());
}

}  // namespace
