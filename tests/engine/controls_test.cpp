#include <gtest/gtest.h>

#include <cstdio>

#include "engine/EditBox.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "engine/TextureCache.h"
#include "support/stage_fixture.h"

namespace {

using namespace stage;
using stage_test::Journal;
using stage_test::StageTest;

class Controls : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    scene = runScene();
  }
  void TearDown() override {
    StageTest::TearDown();
    TextureCache::getInstance()->removeAllTextures();
  }
  TouchDispatcher* touches() { return director()->getTouchDispatcher(); }

  Scene* scene = nullptr;
};

// Ten rows of 100 points, each cell showing its index in a label; cells are reused when they can be.
class Rows : public TableViewDataSource, public TableViewDelegate {
 public:
  Size tableCellSize(TableView*, unsigned) override { return Size(640, 100); }
  TableViewCell* tableCellAt(TableView* table, unsigned idx) override {
    TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
      cell = TableViewCell::create();
      cell->addChild(LabelTTF::create("", "Arial", 20), 0, 1);
      ++made;
    }
    static_cast<LabelTTF*>(cell->getChildByTag(1))->setString("row " + std::to_string(idx));
    return cell;
  }
  unsigned tableCellCount(TableView*) override { return count; }
  void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
  void onScrollViewScrolled(ScrollView*) override { ++scrolls; }

  unsigned count = 10;
  int made = 0;
  int scrolls = 0;
  std::vector<unsigned> touched;
};

std::vector<std::string> shownTexts(const TableView* table) {
  std::vector<std::string> out;
  for (TableViewCell* cell : table->shownCells())
    out.push_back(static_cast<LabelTTF*>(cell->getChildByTag(1))->getString());
  return out;
}

// The top edge of a cell in world space.
float topOf(const TableViewCell* cell) {
  return cell->convertToWorldSpace(Point(0, 100)).y;
}

TEST_F(Controls, TableViewFillsFromTheTopReusesCellsAndReportsTaps) {
  Rows rows;
  TableView* table = TableView::create(&rows, Size(640, 300));
  table->setDelegate(&rows);
  table->setPosition(0, 100);  // the view covers y 100 to 400
  scene->addChild(table);
  table->reloadData();
  EXPECT_EQ(shownTexts(table), (std::vector<std::string>{"row 0", "row 1", "row 2"}));
  EXPECT_EQ(topOf(table->cellShownAt(0)), 400);
  EXPECT_EQ(table->getContentOffset(), Point(0, -700));

  // Dragging up by 250 points brings rows 2 to 5 into the view with no more than four cells made.
  touches()->press(Point(320, 150));
  touches()->drag(Point(320, 400), 5);
  EXPECT_EQ(table->getContentOffset(), Point(0, -450));
  EXPECT_EQ(shownTexts(table), (std::vector<std::string>{"row 2", "row 3", "row 4", "row 5"}));
  EXPECT_EQ(rows.made, 4);
  // On release it glides on (50 points a frame, 0.9 of it each frame), passes the end of the list
  // and comes back to it.
  touches()->release();
  director()->advance(1.0);
  EXPECT_FALSE(table->isAutoScrolling());
  EXPECT_EQ(table->getContentOffset(), Point(0, 0));
  EXPECT_EQ(shownTexts(table), (std::vector<std::string>{"row 7", "row 8", "row 9"}));
  EXPECT_EQ(rows.made, 4);
  EXPECT_GT(rows.scrolls, 20);
  EXPECT_TRUE(rows.touched.empty());  // a drag is no tap

  // A tap names the cell under it; a touch that strays less than the drag distance is still a tap.
  touches()->tap(Point(320, 350));
  touches()->press(Point(320, 150));
  touches()->drag(Point(325, 156));
  touches()->release();
  EXPECT_EQ(rows.touched, (std::vector<unsigned>{7, 9}));

  // A reload asks again: three rows fit in the view, at its top.
  rows.count = 3;
  table->reloadData();
  EXPECT_EQ(shownTexts(table), (std::vector<std::string>{"row 0", "row 1", "row 2"}));
  EXPECT_EQ(topOf(table->cellShownAt(0)), 400);
  EXPECT_EQ(rows.made, 4);

  // A taller view shows more rows, the list's top staying at the view's top.
  rows.count = 10;
  table->reloadData();
  table->setViewSize(Size(640, 600));
  EXPECT_EQ(shownTexts(table),
            (std::vector<std::string>{"row 0", "row 1", "row 2", "row 3", "row 4", "row 5"}));
  EXPECT_EQ(topOf(table->cellShownAt(0)), 700);
}

TEST_F(Controls, ScrollViewClaimsWithoutSwallowingAndBouncesBack) {
  ScrollView* view = ScrollView::create(Size(640, 400));
  view->setDirection(ScrollDirection::Vertical);
  Node* container = view->getContainer();
  container->setContentSize(Size(640, 1000));
  view->setContentOffset(view->minContainerOffset());  // the top of the content shows: y -600
  int taps = 0;
  MenuItem* item = MenuItem::create([&](MenuItem*) { ++taps; });
  item->setContentSize(Size(100, 50));
  item->setPosition(320, 800);  // at y 200 on the screen
  Menu* menu = Menu::create({item});
  menu->setTouchPriority(10);  // asked after the scroll view (priority 0)
  container->addChild(menu);
  scene->addChild(view);

  // Both the scroll view and the menu take the touch: the scroll view does not swallow it.
  touches()->press(Point(320, 200));
  EXPECT_TRUE(view->isTracking());
  EXPECT_EQ(menu->getSelectedItem(), item);
  touches()->release();
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(view->getContentOffset(), Point(0, -600));

  // A drag moves the content with the finger along the vertical only.
  touches()->press(Point(100, 100));
  touches()->drag(Point(160, 160), 3);
  EXPECT_EQ(view->getContentOffset(), Point(0, -540));
  touches()->release();
  director()->advance(1.0);  // it glides on upwards and stops by itself, inside the bounds
  EXPECT_FALSE(view->isAutoScrolling());
  EXPECT_GT(view->getContentOffset().y, -540 + 150);
  EXPECT_LT(view->getContentOffset().y, 0);

  // Pulled past its top, the content comes back to it in kBounceSeconds.
  view->setContentOffset(Point(0, -600));
  touches()->press(Point(320, 350));
  touches()->drag(Point(320, 250), 2);
  EXPECT_EQ(view->getContentOffset(), Point(0, -700));
  touches()->release();
  director()->advance(ScrollView::kBounceSeconds / 2);
  EXPECT_NEAR(view->getContentOffset().y, -650, 1e-3);
  director()->advance(ScrollView::kBounceSeconds / 2);
  EXPECT_EQ(view->getContentOffset(), Point(0, -600));
  EXPECT_EQ(taps, 1);
}

class BoxEvents : public EditBoxDelegate {
 public:
  explicit BoxEvents(Journal* j) : journal_(j) {}
  void onEditingBegan(EditBox*) override { journal_->add("began"); }
  void onEditingEnded(EditBox*) override { journal_->add("ended"); }
  void onEditTextChanged(EditBox*, const std::string& text) override { journal_->add("changed " + text); }
  void onEditReturn(EditBox*) override { journal_->add("return"); }

 private:
  Journal* journal_;
};

TEST_F(Controls, EditBoxLimitCountsCharactersAndNeverCutsOne) {
  struct Case {
    int limit;
    const char* before;
    const char* typed;
    const char* after;
  };
  const Case cases[] = {
      {4, "", "h\xc3\xa9llo w\xc3\xb6rld", "h\xc3\xa9ll"},  // "héllo wörld" -> "héll"
      {4, "ab", "\xe5\x8d\xa1\xe7\x89\x8c\xe6\xb8\xb8",
       "ab\xe5\x8d\xa1\xe7\x89\x8c"},                                              // three-byte characters
      {3, "", "\xf0\x9f\x83\x8f\xf0\x9f\x83\x8f\xf0\x9f\x83\x8f\xf0\x9f\x83\x8f",  // four-byte characters
       "\xf0\x9f\x83\x8f\xf0\x9f\x83\x8f\xf0\x9f\x83\x8f"},
      {0, "", "h\xc3\xa9llo", "h\xc3\xa9llo"},  // no limit
      {2, "ab", "c", "ab"},                     // already full
  };
  for (const Case& c : cases) {
    EditBox* box = EditBox::create(Size(300, 50), nullptr);
    box->setMaxLength(c.limit);
    box->setText(c.before);
    box->typeText(c.typed);
    EXPECT_EQ(box->getText(), c.after) << c.typed;
  }
}

TEST_F(Controls, EditBoxTellsItsFourEvents) {
  BoxEvents events(&journal);
  EditBox* box = EditBox::create(Size(300, 50), Scale9Sprite::create());
  box->setPosition(320, 480);  // by its centre: x 170 to 470, y 455 to 505
  box->setDelegate(&events);
  box->setMaxLength(5);
  box->setPlaceHolder("name?");
  box->setFontColor(Color3B(0, 0, 0));
  box->setPlaceholderFontColor(Color3B(255, 255, 255));
  scene->addChild(box);
  EXPECT_EQ(box->getLabel()->getString(), "name?");
  EXPECT_EQ(box->getLabel()->getColor(), Color3B(255, 255, 255));

  touches()->tap(Point(200, 470));
  EXPECT_TRUE(box->isEditing());
  box->typeText("abc");
  box->typeText("defg");  // only "de" fits
  box->typeText("x");     // full: nothing changes, nothing is told
  box->pressReturn();
  box->pressReturn();  // not editing any more
  EXPECT_EQ(journal.lines(),
            (std::vector<std::string>{"began", "changed abc", "changed abcde", "ended", "return"}));
  EXPECT_EQ(box->getLabel()->getString(), "abcde");
  EXPECT_EQ(box->getLabel()->getColor(), Color3B(0, 0, 0));

  // Typing begins editing by itself; the input mode filters what is typed; endEditing has no return.
  journal.clear();
  box->setText("");
  box->setInputMode(EditBoxInputMode::Numeric);
  box->typeText("a1b2");
  box->endEditing();
  EXPECT_EQ(journal.lines(), (std::vector<std::string>{"began", "changed 12", "ended"}));

  // A disabled box takes neither taps nor typing.
  journal.clear();
  box->setEnabled(false);
  touches()->tap(Point(200, 470));
  EXPECT_FALSE(box->typeText("3"));
  EXPECT_TRUE(journal.lines().empty());
  EXPECT_EQ(box->getText(), "12");
}

class SliderListener : public Ref {
 public:
  void changed(Ref* sender, ControlEvent event) {
    auto* slider = static_cast<Slider*>(sender);
    char text[48];
    std::snprintf(text, sizeof text, "%s %.2f", event == ControlEvent::ValueChanged ? "changed" : "other",
                  static_cast<double>(slider->getValue()));
    lines.push_back(text);
  }
  std::vector<std::string> lines;
};

TEST_F(Controls, SliderValueFollowsTheDragAndTellsEveryChange) {
  Slider* slider = Slider::create(Sprite::create("track.png", Rect(0, 0, 200, 20)),
                                  Sprite::create("fill.png", Rect(0, 0, 200, 20)),
                                  Sprite::create("knob.png", Rect(0, 0, 30, 30)));
  slider->setPosition(320, 480);  // by its centre: the track runs from x 220 to 420
  RefPtr<SliderListener> listener = RefPtr<SliderListener>::adopt(new SliderListener());
  slider->addHandler(listener.get(), STAGE_SEL_CONTROL(SliderListener::changed), ControlEvent::ValueChanged);
  scene->addChild(slider);

  touches()->press(Point(270, 480));
  touches()->drag(Point(370, 480));
  touches()->drag(Point(470, 480));  // past the end
  touches()->release();
  EXPECT_EQ(listener->lines, (std::vector<std::string>{"changed 0.25", "changed 0.75", "changed 1.00"}));
  EXPECT_EQ(slider->getValue(), 1.0f);
  EXPECT_EQ(slider->getThumbSprite()->getPositionX(), 200);
  EXPECT_EQ(slider->getProgressSprite()->getScaleX(), 1.0f);

  listener->lines.clear();
  slider->setValue(0.5f);
  slider->setValue(0.5f);  // the same value: nothing to tell
  slider->setValue(-3);    // kept to the minimum
  EXPECT_EQ(listener->lines, (std::vector<std::string>{"changed 0.50", "changed 0.00"}));
  touches()->tap(Point(320, 600));  // off the slider
  EXPECT_EQ(slider->getValue(), 0.0f);
}

}  // namespace
