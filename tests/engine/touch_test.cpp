/*
 * Checks who is offered a touch, in which order, and who receives the rest of it, first with plain
 * layers and then with menus. Test layers write every callback to the shared journal, menu items
 * append their tag to a list, and the tests compare both with the expected order after driving the
 * dispatcher by tap, press, drag and release. A press must come before a drag or release, as those
 * continue the touch already claimed. The last test enters through the director in host pixels
 * instead, to check the conversion to design points.
 */
#include <gtest/gtest.h>

#include "engine/Menu.h"
#include "engine/Probe.h"
#include "engine/Sprite.h"
#include "support/stage_fixture.h"

namespace {

using namespace stage;
using stage_test::Journal;
using stage_test::StageTest;

// A layer that claims (or not) and notes what reaches it.
class Pad : public Layer {
 public:
  Pad(Journal* j, std::string name, int priority, bool claims, bool swallows = true)
      : journal_(j), name_(std::move(name)), claims_(claims) {
    // Priority and swallowing are set before touches are enabled, so the layer registers with its
    // final values.
    setTouchPriority(priority);
    setSwallowsTouches(swallows);
    setTouchEnabled(true);
  }
  ~Pad() override {
    // The flag belongs to the test and must outlive the layer; it shows the moment of destruction
    // without touching the dead object.
    if (gone != nullptr) *gone = true;
  }
  bool onTouchBegan(Touch* t) override {
    journal_->add(name_ + " began");
    if (duringBegan) duringBegan(this, t);
    journal_->add(name_ + " still here");  // touches this object after the hook ran
    return claims_;
  }
  void onTouchMoved(Touch* t) override {
    // Only the horizontal part is noted, cut to a whole number: from x = 1 to x = 4 gives "moved
    // 3".
    journal_->add(name_ + " moved " + std::to_string(static_cast<int>(t->getDelta().x)));
  }
  void onTouchEnded(Touch*) override { journal_->add(name_ + " ended"); }
  void onTouchCancelled(Touch*) override { journal_->add(name_ + " cancelled"); }

  std::function<void(Pad*, Touch*)> duringBegan;
  bool* gone = nullptr;

 private:
  Journal* journal_;
  std::string name_;
  bool claims_;
};

class Touches : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    scene_ = runScene();
  }
  Pad* pad(const std::string& name, int priority, bool claims, bool swallows = true) {
    // The scene takes the lasting reference, so the returned plain pointer is good only while the
    // layer remains its child.
    auto* p = autoreleased(new Pad(&journal, name, priority, claims, swallows));
    scene_->addChild(p);
    return p;
  }
  TouchDispatcher* touches() { return director()->getTouchDispatcher(); }
  // The "<name> began" lines only.
  std::vector<std::string> asked() const {
    std::vector<std::string> out;
    // The suffix is six characters long and the name must not be empty: "low began" gives "low",
    // while "low still here" is passed over.
    for (const std::string& l : journal.lines())
      if (l.size() > 6 && l.compare(l.size() - 6, 6, " began") == 0) out.push_back(l.substr(0, l.size() - 6));
    return out;
  }
  Scene* scene_ = nullptr;
};

TEST_F(Touches, LowerPriorityFirstAndAtEqualPriorityTheLastRegistered) {
  pad("first", 0, false);
  pad("second", 0, false);
  pad("low", -5, false);
  Pad* again = pad("again", 0, false);
  touches()->tap(Point(1, 1));
  EXPECT_EQ(asked(), (std::vector<std::string>{"low", "again", "second", "first"}));

  // Enabling touches registers again: it becomes the latest at its priority.
  journal.clear();
  Pad* first = dynamic_cast<Pad*>(scene_->getChildren().at(0));
  // Off and on again gives the layer a new place in the order, ahead of "again", though its place
  // among the children is unchanged.
  first->setTouchEnabled(false);
  first->setTouchEnabled(true);
  first->setTouchEnabled(true);  // already on: nothing changes
  touches()->tap(Point(1, 1));
  EXPECT_EQ(asked(), (std::vector<std::string>{"low", "first", "again", "second"}));
  (void)again;
}

TEST_F(Touches, SwallowingClaimHidesTheTouchAndOnlyClaimersGetTheRest) {
  pad("refuses", -10, false);
  pad("shares", -5, true, /*swallows=*/false);
  pad("swallows", 0, true);
  pad("never", 5, true);
  // "refuses" declines, "shares" claims but lets the touch go on, and "swallows" claims and ends
  // the search, so "never" is not even asked.
  touches()->press(Point(1, 1));
  touches()->drag(Point(4, 1));
  touches()->release();
  EXPECT_EQ(asked(), (std::vector<std::string>{"refuses", "shares", "swallows"}));
  // The last four lines are what follows the press: two moves, then two ends, each pair in
  // priority order.
  std::vector<std::string> rest(journal.lines().end() - 4, journal.lines().end());
  EXPECT_EQ(rest, (std::vector<std::string>{"shares moved 3", "swallows moved 3", "shares ended",
                                            "swallows ended"}));

  journal.clear();
  touches()->press(Point(1, 1));
  touches()->touchCancelled();
  EXPECT_EQ(journal.lines().back(), "swallows cancelled");
}

TEST_F(Touches, ChangesDuringADeliveryTakeEffectAfterIt) {
  Pad* a = pad("a", 0, false);
  Pad* b = pad("b", 10, false);
  Pad* late = nullptr;
  a->duringBegan = [&](Pad*, Touch*) {
    // The hook may run again on a later touch, but the changes are to be made once.
    if (late != nullptr) return;
    late = pad("late", -100, true);  // comes on stage and registers
    b->setTouchEnabled(false);       // unregisters
    a->setTouchPriority(50);         // re-registers
  };
  touches()->tap(Point(0, 0));
  // The delivery under way keeps its old list: b is still asked though just disabled, and the new
  // layer is not, despite its lower priority.
  EXPECT_EQ(asked(), (std::vector<std::string>{"a", "b"}));
  std::vector<TouchHandlerInfo> now = inspect::touchHandlers();
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0].node, late);
  EXPECT_EQ(now[0].priority, -100);
  EXPECT_EQ(now[1].node, a);
  EXPECT_EQ(now[1].priority, 50);

  journal.clear();
  touches()->tap(Point(0, 0));
  // The new layer now comes first and swallows the touch, so a is not reached at 50.
  EXPECT_EQ(asked(), std::vector<std::string>{"late"});
}

TEST_F(Touches, HandlerStaysAliveWhileItRemovesItsOwnNode) {
  bool gone = false;
  Pad* p = pad("self-removing", 0, true);
  p->gone = &gone;
  p->duringBegan = [](Pad* self, Touch*) { self->removeFromParent(); };  // the scene held the last reference
  // Empties the pool's hold on the layer; otherwise that reference, and not the dispatcher's,
  // could be what keeps it alive during the delivery.
  AutoreleasePool::current().drain();
  touches()->tap(Point(0, 0));
  EXPECT_EQ(journal.lines(), (std::vector<std::string>{"self-removing began", "self-removing still here"}));
  EXPECT_TRUE(gone) << "released once the delivery is over";
  EXPECT_TRUE(inspect::touchHandlers().empty());
}

class MenuTouches : public Touches {
 protected:
  void SetUp() override {
    Touches::SetUp();
    // The menu sits one level below the scene so that a test can hide its parent without touching
    // the menu itself.
    holder_ = Node::create();
    scene_->addChild(holder_);
    menu_ = Menu::create();
    holder_->addChild(menu_);
    menu_->addChild(item(1, Point(100, 100)));
    menu_->addChild(item(2, Point(300, 100)));
  }
  MenuItem* item(int tag, const Point& at) {
    MenuItemImage* i = MenuItemImage::create("button.png", "button_down.png", nullptr, nullptr);
    // Tags are collected in order of activation, so a repeated or missing press shows up in the
    // list.
    i->setCallback([this](MenuItem* sender) { pressed_.push_back(sender->getTag()); });
    i->setContentSize(Size(100, 50));
    i->setPosition(at);
    i->setTag(tag);
    return i;
  }
  Node* holder_ = nullptr;
  Menu* menu_ = nullptr;
  std::vector<int> pressed_;
};

TEST_F(MenuTouches, TapActivatesTheItemUnderTheFingerWithItsTag) {
  EXPECT_EQ(menu_->getTouchPriority(), -128);
  touches()->tap(Point(120, 110));
  touches()->tap(Point(200, 100));  // between the items
  touches()->tap(Point(290, 90));
  EXPECT_EQ(pressed_, (std::vector<int>{1, 2}));

  // Pressed, then dragged off: nothing; dragged onto the other item: that one.
  touches()->press(Point(100, 100));
  EXPECT_TRUE(menu_->getSelectedItem()->isSelected());
  EXPECT_EQ(inspect::imageOf(menu_->getSelectedItem()), "button_down.png");
  // This point is on neither item, so the release that follows adds nothing to the list.
  touches()->drag(Point(200, 200));
  touches()->release();
  touches()->press(Point(100, 100));
  touches()->drag(Point(300, 100), 3);
  touches()->release();
  EXPECT_EQ(pressed_, (std::vector<int>{1, 2, 2}));
  // Leaving the first item by dragging must also give it back its normal image.
  EXPECT_EQ(inspect::imageOf(menu_->getChildByTag(1)), "button.png");
}

TEST_F(MenuTouches, HiddenAncestorOrDisabledStateMakesTheMenuIgnoreTaps) {
  Pad* below = pad("below", 0, true);
  holder_->setVisible(false);
  touches()->tap(Point(100, 100));
  EXPECT_TRUE(pressed_.empty());
  EXPECT_EQ(asked(), std::vector<std::string>{"below"}) << "the refused touch goes on";

  holder_->setVisible(true);
  menu_->setEnabled(false);
  touches()->tap(Point(100, 100));
  // The menu is enabled again before the item is disabled, so that each state is tested by itself.
  menu_->setEnabled(true);
  static_cast<MenuItem*>(menu_->getChildByTag(1))->setEnabled(false);
  touches()->tap(Point(100, 100));
  EXPECT_TRUE(pressed_.empty());
  // One disabled item does not stop its neighbour from working.
  touches()->tap(Point(300, 100));
  EXPECT_EQ(pressed_, std::vector<int>{2});
  (void)below;
}

TEST_F(MenuTouches, PriorityReadAndChangedAtRunTime) {
  pad("cover", -120, true);
  touches()->tap(Point(100, 100));
  EXPECT_EQ(pressed_, std::vector<int>{1});
  EXPECT_TRUE(asked().empty()) << "the menu (-128) swallowed it";

  // Changed while an item is pressed: the menu keeps its touch.
  touches()->press(Point(300, 100));
  if (menu_->getTouchPriority() == Menu::kDefaultMenuPriority) menu_->setTouchPriority(-110);
  // The claim made at the press survives the new registration, so the release still activates item
  // 2.
  touches()->release();
  EXPECT_EQ(pressed_, (std::vector<int>{1, 2}));
  EXPECT_EQ(menu_->getTouchPriority(), -110);
  // At -110 the menu now comes after the cover at -120, which swallows the tap before any item
  // sees it.
  touches()->tap(Point(100, 100));
  EXPECT_EQ(pressed_, (std::vector<int>{1, 2}));
  EXPECT_EQ(asked(), std::vector<std::string>{"cover"});
}

TEST_F(Touches, HostPixelsArriveAsDesignPoints) {
  director()->setFrameSize(320, 480);  // half the design size
  Point seen, previous;
  Pad* p = pad("p", 0, true);
  p->duringBegan = [&](Pad*, Touch* t) { seen = t->getLocation(); };
  director()->touchBeganAtPixel(0, 10, 0);
  director()->touchMovedAtPixel(0, 20, 10);
  // Read while the touch is still down, since the dispatcher is asked for its active touch.
  previous = touches()->activeTouch()->getPreviousLocation();
  // The scale is 2 and y is turned upwards from the bottom: pixel (20, 10) gives x = 40 and y =
  // 960 - 20 = 940.
  EXPECT_EQ(touches()->activeTouch()->getLocation(), Point(40, 940));
  director()->touchEndedAtPixel(0, 20, 10);
  EXPECT_EQ(seen, Point(20, 960));
  EXPECT_EQ(previous, Point(20, 960));
}

}  // namespace
