// The help screen: its column's layout without the engine (openings, closings, answers, drags and the
// thumb), then the screen over the shipped tables: its files, the rows where the layout has them, the
// buttons, a finger's drag, records the tables lack, and no request sent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/SceneValidator.h"
#include "engine/TouchDispatcher.h"
#include "home/Help.h"
#include "home/HelpLayout.h"
#include "meta_fixture.h"

namespace {

using Ys = std::vector<float>;

Ys topics(const HelpLayout& layout) {
  Ys ys;
  for (int t = 1; t <= layout.topicCount(); ++t) ys.push_back(layout.topicY(t));
  return ys;
}

// Three topics of 2, 0 and 3 questions on the short layout: the container starts at y 640 (880 - 240),
// so the top line is 200 in its space.
TEST(HelpLayoutTest, OpeningAndClosingPlaceTheRowsAroundTheTopLine) {
  HelpLayout layout({2, 0, 3}, 0);
  EXPECT_FLOAT_EQ(640, layout.containerY());
  struct Step {
    const char* what;
    Ys topicY, questionY;
    float height, total, answerY;
    int openTopic, openRow;
  };
  std::vector<Step> steps;
  auto note = [&](const char* what) {
    steps.push_back({what, topics(layout), layout.questionY(), layout.containerHeight(), layout.scrollTotal(),
                     layout.answerY(), layout.openTopic(), layout.openRow()});
  };
  note("built");
  layout.openTopic(1);
  note("topic 1");
  layout.openAnswer(0, 1, 60);
  note("its first answer, 60 high");
  layout.openTopic(3);  // closes the answer and topic 1 first
  note("topic 3");
  layout.openAnswer(2, 13, 60);  // the last question: the rows after it follow below the panel
  note("the last answer of topic 3");
  layout.closeTopic(3);
  note("topic 3 closed");
  layout.openTopic(2);  // no questions
  note("topic 2");

  const std::vector<Step> expected = {
      {"built", {200, 120, 40}, {}, 240, 0, 0, -1, -1},
      {"topic 1", {200, -40, -120}, {120, 40}, 380, 0, 0, 1, -1},
      {"its first answer, 60 high", {280, -20, -100}, {200, 60}, 440, 80, 105, 1, 0},
      {"topic 3", {360, 280, 200}, {120, 40, -40}, 450, 160, 105, 3, -1},
      {"the last answer of topic 3", {600, 520, 440}, {360, 280, 200}, 510, 400, 105, 3, 2},
      {"topic 3 closed", {600, 520, 440}, {}, 240, 400, 105, -1, -1},
      {"topic 2", {280, 200, 120}, {}, 240, 80, 105, 2, -1},
  };
  ASSERT_EQ(expected.size(), steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(steps[i].what);
    EXPECT_EQ(expected[i].topicY, steps[i].topicY);
    EXPECT_EQ(expected[i].questionY, steps[i].questionY);
    EXPECT_FLOAT_EQ(expected[i].height, steps[i].height);
    EXPECT_FLOAT_EQ(expected[i].total, steps[i].total);
    EXPECT_EQ(expected[i].openTopic, steps[i].openTopic);
    EXPECT_EQ(expected[i].openRow, steps[i].openRow);
    if (steps[i].openRow >= 0) {
      EXPECT_FLOAT_EQ(expected[i].answerY, steps[i].answerY);
    }
  }
}

TEST(HelpLayoutTest, ClosingAnAnswerMovesTheRowsAfterItBackUp) {
  HelpLayout layout({3, 1}, 176);
  EXPECT_FLOAT_EQ(176 + 880 - 160, layout.containerY());
  layout.openTopic(1);
  const Ys questions = layout.questionY();
  const float topic2 = layout.topicY(2);
  layout.openAnswer(1, 2, 100);
  EXPECT_FLOAT_EQ(layout.questionY()[1] - 100 - 80, layout.questionY()[2]);
  EXPECT_FLOAT_EQ(layout.questionY()[2] - 80, layout.topicY(2));
  const float moved = layout.scrollTotal();
  EXPECT_FLOAT_EQ(160, moved);  // the second question came up to the top line
  layout.closeAnswer();
  EXPECT_EQ(HelpLayout::kNone, layout.openRow());
  EXPECT_FLOAT_EQ(questions[0] + moved, layout.questionY()[0]);
  EXPECT_FLOAT_EQ(questions[2] + moved, layout.questionY()[2]);
  EXPECT_FLOAT_EQ(topic2 + moved, layout.topicY(2));
  EXPECT_FLOAT_EQ(160 + 210, layout.containerHeight());
  EXPECT_FLOAT_EQ(160 + 210, layout.recordedHeight());
}

// A column of three topics, the first with eight questions: once it is open the rows reach below the
// bottom line, so the column can be dragged up until they are all above it, and down until the first
// topic is back on the top line.
TEST(HelpLayoutTest, DragsAreRefusedAtTheEnds) {
  HelpLayout layout({8, 1, 1}, 0);
  EXPECT_FALSE(layout.drag(-10));  // topic 1 on the top line
  EXPECT_FALSE(layout.drag(10));   // every row above the bottom line
  EXPECT_FALSE(layout.drag(0));
  layout.openTopic(1);
  EXPECT_FLOAT_EQ(-600, layout.topicY(3));
  EXPECT_TRUE(layout.drag(60));
  EXPECT_TRUE(layout.drag(40));  // the last topic is now 10 above the bottom line
  EXPECT_FLOAT_EQ(740, layout.containerY());
  EXPECT_FALSE(layout.drag(30));
  EXPECT_FLOAT_EQ(100, layout.scrollTotal());
  EXPECT_TRUE(layout.drag(-100));
  EXPECT_FALSE(layout.drag(-1));
  EXPECT_FLOAT_EQ(640, layout.containerY());
  EXPECT_FLOAT_EQ(0, layout.scrollTotal());
  // Dragging moves the container only, without clamping.
  EXPECT_TRUE(layout.drag(500));
  EXPECT_FLOAT_EQ(1140, layout.containerY());
  EXPECT_FLOAT_EQ(200, layout.topicY(1));
}

TEST(HelpLayoutTest, TheThumbStaysOnItsTrack) {
  const float top = 130 + 0.98f * 730;
  const float bottom = 130 + 0.015f * 730;
  // A column of 800 points or less measures nothing: the thumb stays at the top.
  HelpLayout short_({8, 1, 1}, 0);  // 240, and 800 with topic 1 open
  EXPECT_FLOAT_EQ(top, short_.thumbY());
  short_.openTopic(1);
  EXPECT_FLOAT_EQ(800, short_.recordedHeight());
  EXPECT_FLOAT_EQ(top, short_.thumbY());
  short_.drag(50);
  EXPECT_FLOAT_EQ(top, short_.thumbY());

  HelpLayout tall({9, 1, 1}, 0);  // 870 with topic 1 open: 70 to travel
  tall.openTopic(1);
  EXPECT_FLOAT_EQ(top, tall.thumbY());
  ASSERT_TRUE(tall.drag(35));
  EXPECT_FLOAT_EQ(130 + 0.5f * 730, tall.thumbY());
  for (int i = 0; i < 10; ++i) tall.drag(20);
  EXPECT_GT(tall.scrollTotal(), 70);
  EXPECT_FLOAT_EQ(bottom, tall.thumbY());
}

class HelpTest : public ghtest::MetaScreenTest {
 protected:
  Help* openHelp() { return openScene<Help>(&GoToHelpScene::gotoHelpScene); }
  bool press(const std::string& row, const char* button) { return pressIn(named(row), button); }
  // Every row and the panel stand where the layout says, in the container where the layout puts it.
  static void expectPlaced(Help* help) {
    const HelpLayout& layout = help->getLayout();
    EXPECT_FLOAT_EQ(layout.containerY(), help->getContainer()->getPositionY());
    for (HelpInterfaceCell* row : help->getTopicRows())
      EXPECT_EQ(stage::Point(320, layout.topicY(row->getTopic())), row->getPosition()) << row->getName();
    ASSERT_EQ(layout.questionY().size(), help->getQuestionRows().size());
    for (HelpFunctionCell* row : help->getQuestionRows())
      EXPECT_EQ(stage::Point(320, layout.questionY()[static_cast<size_t>(row->getRow())]),
                row->getPosition());
    if (help->getAnswer() != nullptr) {
      EXPECT_FLOAT_EQ(layout.answerY(), help->getAnswer()->getPositionY());
    }
  }
};

TEST_F(HelpTest, ItsSceneFilesBindEveryNameOfTheirTables) {
  stage::RefPtr<Help> help(Help::create());
  EXPECT_EQ("", stage::SceneValidator::report("help.ccbi", help->sceneBindings()));
  stage::RefPtr<HelpInterfaceCell> topic(HelpInterfaceCell::create());
  EXPECT_EQ("", stage::SceneValidator::report("helpMenuNode.ccbi", topic->sceneBindings()));
  stage::RefPtr<HelpFunctionCell> question(HelpFunctionCell::create());
  EXPECT_EQ("", stage::SceneValidator::report("helpTitle.ccbi", question->sceneBindings()));
}

TEST_F(HelpTest, TopicsAndAnswersOpenAndCloseWhereTheLayoutHasThem) {
  Help* help = openHelp();
  ASSERT_NE(nullptr, help);
  EXPECT_EQ(help, gm->getCurrentView());
  const size_t topicCount = gm->m_helpInterfaceTable.size();
  ASSERT_EQ(topicCount, help->getTopicRows().size());
  EXPECT_EQ(gm->m_helpInterfaceTable.get(1)->describe, text("helpWord"));
  EXPECT_FLOAT_EQ(840, help->getTopicRows().at(0)->convertToWorldSpace(stage::Point()).y);
  expectPlaced(help);

  ASSERT_TRUE(press("helpTopic1", "buttonHelp"));
  EXPECT_EQ(1, help->getLayout().openTopic());
  EXPECT_TRUE(help->getTopicRows().at(0)->isOpen());
  EXPECT_TRUE(stage::inspect::findByName(named("helpTopic1"), "buttonUP")->isVisible());
  const HelpInterfaceElement* first = gm->m_helpInterfaceTable.get(1);
  ASSERT_EQ(static_cast<size_t>(first->childNumber), help->getQuestionRows().size());
  const std::string question = "helpQuestion" + std::to_string(first->childPoint + 1);
  ASSERT_NE(nullptr, named(question));
  EXPECT_EQ(gm->m_helpFunctionTable.get(first->childPoint + 1)->describe,
            stage::inspect::textOf(stage::inspect::findByName(named(question), "helpTitleWord")));
  expectPlaced(help);

  ASSERT_TRUE(press(question, "buttonTitle"));
  HelpDescribe* answer = help->getAnswer();
  ASSERT_NE(nullptr, answer);
  EXPECT_EQ(first->childPoint + 1, help->getLayout().openQuestionId());
  EXPECT_EQ(gm->m_helpFunctionTable.get(first->childPoint + 1)->content, answer->getText()->getString());
  EXPECT_FLOAT_EQ(answer->getText()->getContentSize().height + 40, answer->getPanelHeight());
  EXPECT_FLOAT_EQ((answer->getPanelHeight() + 20) / 100, answer->getBackground()->getScaleY());
  EXPECT_TRUE(stage::inspect::findByName(named(question), "buttonTitleUP")->isVisible());
  expectPlaced(help);

  // The same question again closes its answer; another topic closes the open one and its answer.
  ASSERT_TRUE(press(question, "buttonTitle"));
  EXPECT_EQ(nullptr, help->getAnswer());
  ASSERT_TRUE(press(question, "buttonTitle"));
  ASSERT_NE(nullptr, help->getAnswer());
  ASSERT_TRUE(press("helpTopic2", "buttonHelp"));
  EXPECT_EQ(2, help->getLayout().openTopic());
  EXPECT_EQ(nullptr, help->getAnswer());
  EXPECT_FALSE(help->getTopicRows().at(0)->isOpen());
  EXPECT_FALSE(stage::inspect::findByName(named("helpTopic1"), "buttonUP")->isVisible());
  EXPECT_EQ(nullptr, named(question));
  expectPlaced(help);
  ASSERT_TRUE(press("helpTopic2", "buttonHelp"));
  EXPECT_EQ(HelpLayout::kNone, help->getLayout().openTopic());
  EXPECT_TRUE(help->getQuestionRows().empty());
  expectPlaced(help);
  // Nothing asked beyond the player frame's stamina status.
  for (const std::string& name : sentNames()) EXPECT_EQ("GH.updatePlayerStatus_req", name);
}

TEST_F(HelpTest, AFingerDragsTheColumnAndTheThumbFollows) {
  Help* help = openHelp();
  ASSERT_NE(nullptr, help);
  stage::TouchDispatcher* touches = director()->getTouchDispatcher();
  const float start = help->getContainer()->getPositionY();
  // Right after opening, neither way moves: topic 1 is on the top line, the last topic above the
  // bottom line.
  for (float dy : {-120.0f, 120.0f}) {
    touches->press(stage::Point(10, 500));
    touches->drag(stage::Point(10, 500 + dy), 4);
    touches->release();
    step();
    EXPECT_FLOAT_EQ(start, help->getContainer()->getPositionY());
  }
  // With the second topic and an answer open, topic 1 stands above the top line: the column comes
  // down. (A finger that lands on a row's button is the button's: the drags go beside the rows.)
  ASSERT_TRUE(press("helpTopic2", "buttonHelp"));
  ASSERT_TRUE(press("helpQuestion4", "buttonTitle"));
  const float before = help->getContainer()->getPositionY();
  const float total = help->getLayout().scrollTotal();
  touches->press(stage::Point(10, 360));
  touches->drag(stage::Point(10, 300), 3);
  touches->release();
  step();
  EXPECT_FLOAT_EQ(before - 60, help->getContainer()->getPositionY());
  EXPECT_FLOAT_EQ(total - 60, help->getLayout().scrollTotal());
  EXPECT_FLOAT_EQ(help->getLayout().thumbY(), named("lightpoint")->getPositionY());
  expectPlaced(help);
}

// A topic the tables lack: an empty row without questions where the layout has it.
TEST_F(HelpTest, ATopicTheTablesLackShowsAnEmptyRow) {
  stage::RefPtr<HelpInterfaceElement> second(gm->m_helpInterfaceTable.get(2));
  ASSERT_NE(nullptr, second.get());
  gm->m_helpInterfaceTable.erase(2);
  Help* help = openHelp();
  gm->m_helpInterfaceTable.set(2, second.get());  // the shared table as it was (its order aside)
  ASSERT_NE(nullptr, help);
  // Topics 1 to N for the N records left; the second has none.
  EXPECT_EQ(static_cast<int>(gm->m_helpInterfaceTable.size()) - 1, help->getLayout().topicCount());
  EXPECT_EQ("", stage::inspect::textOf(stage::inspect::findByName(named("helpTopic2"), "helpWord")));
  EXPECT_EQ(0, help->getLayout().questionCount(2));
  ASSERT_TRUE(press("helpTopic2", "buttonHelp"));
  EXPECT_EQ(2, help->getLayout().openTopic());
  EXPECT_TRUE(help->getQuestionRows().empty());
  expectPlaced(help);
}

// A question the tables lack: an empty row, and an empty answer 40 points high.
TEST_F(HelpTest, AQuestionTheTablesLackOpensAnEmptyAnswer) {
  const int topic = static_cast<int>(gm->m_helpInterfaceTable.size());
  HelpInterfaceElement* last = gm->m_helpInterfaceTable.get(topic);
  ASSERT_NE(nullptr, last);
  ASSERT_EQ(nullptr, gm->m_helpFunctionTable.get(last->childPoint));
  struct Restore {
    HelpInterfaceElement* record;
    int count;
    ~Restore() { record->childNumber = count; }
  } restore{last, last->childNumber};
  last->childNumber = 1;
  Help* help = openHelp();
  ASSERT_NE(nullptr, help);
  const std::string topicRow = "helpTopic" + std::to_string(topic);
  const std::string question = "helpQuestion" + std::to_string(last->childPoint);
  ASSERT_TRUE(press(topicRow, "buttonHelp"));
  ASSERT_NE(nullptr, named(question));
  EXPECT_EQ("", stage::inspect::textOf(stage::inspect::findByName(named(question), "helpTitleWord")));
  ASSERT_TRUE(press(question, "buttonTitle"));
  ASSERT_NE(nullptr, help->getAnswer());
  EXPECT_EQ("", help->getAnswer()->getText()->getString());
  EXPECT_FLOAT_EQ(help->getAnswer()->getText()->getContentSize().height + 40,
                  help->getAnswer()->getPanelHeight());
  expectPlaced(help);
}

}  // namespace
