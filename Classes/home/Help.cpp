/*
 * Runs the accordion by changing HelpLayout first and then moving the nodes to match it. init()
 * builds the topic rows once; question rows and the answer panel exist only while open, created by
 * addAssistant and addContent and dropped by their remove counterparts. Row buttons call back into
 * these methods through the Help pointer given to each row, and onExit clears those pointers.
 */
#include "home/Help.h"

#include <vector>

#include "core/ConfigTables.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/Log.h"

void GoToHelpScene::gotoHelpScene() {
  stage::Node* screen = readScreen("help.ccbi", "help", HelpViewLoader::loader());
  if (screen == nullptr) return;  // logged; the running scene stays
  addPlayerFrame(10);
  addScreen(screen, 0);
  show();
}

bool Help::init() {
  GH_BIND_MEMBER("casting", m_casting);
  GH_BIND_MEMBER("lightpoint", m_lightpoint);
  setStageSettings(GAME_SCENE_HELP, kNoScreenCode, kKeepViewType);
  GameManager* gm = m_gameManager;
  gm->setCurrentView(this);

  const int topics = static_cast<int>(gm->m_helpInterfaceTable.size());
  std::vector<int> questionCounts;
  for (int topic = 1; topic <= topics; ++topic) {
    const HelpInterfaceElement* record = gm->m_helpInterfaceTable.get(topic);
    // A topic without a record still gets a count, 0, so that later topics keep their positions in
    // the layout.
    if (record == nullptr) stage::log("help: topic %d has no record; its row is empty", topic);
    questionCounts.push_back(record != nullptr ? record->childNumber : 0);
  }
  m_layout = std::make_unique<HelpLayout>(questionCounts, tallLayoutOffset());

  m_container = stage::Layer::create();
  m_container->setAnchorPoint(stage::Point(0, 0));
  for (int topic = 1; topic <= topics; ++topic) {
    HelpInterfaceCell* row = CreateHelpInterfaceItem::createHelpInterfaceItem();
    if (row == nullptr) continue;
    const HelpInterfaceElement* record = gm->m_helpInterfaceTable.get(topic);
    m_container->addChild(row, kTopicZ);
    row->initData(record != nullptr ? record->describe : std::string(), topic, this);
    m_topics.pushBack(row);
  }
  placeRows();
  addChild(m_container.get(), kContainerZ);

  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
  return true;
}

void Help::onStageEntered() {
  if (m_casting) m_casting->setZOrder(kTrackZ);
  if (m_lightpoint) m_lightpoint->setZOrder(kTrackZ);
}

// Called after each opening or closing, because the container's height and the rows below the
// change shift together. A question row beyond the layout's list keeps its position.
void Help::placeRows() {
  const HelpLayout& layout = *m_layout;
  m_container->setContentSize(stage::Size(640, layout.containerHeight()));
  m_container->setPosition(0, layout.containerY());
  for (HelpInterfaceCell* row : m_topics) row->setPosition(320, layout.topicY(row->getTopic()));
  const std::vector<float>& questionY = layout.questionY();
  for (HelpFunctionCell* row : m_questions)
    if (static_cast<size_t>(row->getRow()) < questionY.size())
      row->setPosition(320, questionY[static_cast<size_t>(row->getRow())]);
  if (m_answer) m_answer->setPosition(0, layout.answerY());
}

// ---- topics

void Help::addAssistant(int topic) {
  if (m_layout->openTopic() != HelpLayout::kNone) removeAssistant(m_layout->openTopic());
  m_layout->openTopic(topic);
  if (topic >= 1 && static_cast<size_t>(topic) <= m_topics.size())
    m_topics.at(static_cast<size_t>(topic - 1))->setOpen(true);
  const HelpInterfaceElement* record = m_gameManager->m_helpInterfaceTable.get(topic);
  const int questions = m_layout->questionCount(topic);
  for (int l = 0; l < questions; ++l) {
    HelpFunctionCell* row = CreateHelpFunctionItem::createHelpFunctionItem();
    if (row == nullptr) continue;
    // IDs run on from childPoint: with childPoint 20 and 3 questions, rows 0, 1 and 2 get 20, 21
    // and 22. record is dereferenced without a test, which relies on init() having given a topic
    // without a record no questions.
    const int id = record->childPoint + l;
    const HelpFunctionElement* question = m_gameManager->m_helpFunctionTable.get(id);
    if (question == nullptr) stage::log("help: question %d has no record; its row is empty", id);
    m_container->addChild(row, kQuestionZ);
    row->initData(id, question != nullptr ? question->describe : std::string(), l, this);
    m_questions.pushBack(row);
  }
  placeRows();
}

void Help::removeAssistant(int topic) {
  // The answer goes first, while its question row is still in m_questions and can have its open
  // mark reset.
  if (m_layout->openRow() != HelpLayout::kNone)
    removeContent(m_layout->openQuestionId(), m_layout->openRow());
  m_layout->closeTopic(topic);
  if (topic >= 1 && static_cast<size_t>(topic) <= m_topics.size())
    m_topics.at(static_cast<size_t>(topic - 1))->setOpen(false);
  for (HelpFunctionCell* row : m_questions) {
    row->setHelp(nullptr);
    row->removeFromParent();
  }
  m_questions.clear();
  placeRows();
}

// ---- answers

void Help::addContent(int questionId, int row) {
  if (m_layout->openRow() != HelpLayout::kNone)
    removeContent(m_layout->openQuestionId(), m_layout->openRow());
  m_answer = HelpDescribe::create();
  // The text must be set before openAnswer, which needs the panel's measured height to make room
  // below the question.
  m_answer->initData(questionId);
  m_container->addChild(m_answer.get(), kAnswerZ);
  m_layout->openAnswer(row, questionId, m_answer->getPanelHeight());
  if (static_cast<size_t>(row) < m_questions.size()) m_questions.at(static_cast<size_t>(row))->setOpen(true);
  placeRows();
}

// The ID is ignored, as a single answer is open at a time and the row is enough to find its mark.
void Help::removeContent(int, int row) {
  if (static_cast<size_t>(row) < m_questions.size()) m_questions.at(static_cast<size_t>(row))->setOpen(false);
  m_layout->closeAnswer();
  if (m_answer) {
    m_answer->removeAllChildren();
    m_answer->removeFromParent();
    m_answer.reset();
  }
  placeRows();
}

// ---- dragging

bool Help::onTouchBegan(stage::Touch*) {
  return true;
}

void Help::onTouchMoved(stage::Touch* touch) {
  const float dy = touch->getLocation().y - touch->getPreviousLocation().y;
  // A false result leaves both nodes where they are. Otherwise moving the container carries all
  // its rows and the answer along.
  if (!m_layout->drag(dy)) return;
  m_container->setPositionY(m_layout->containerY());
  if (m_lightpoint) m_lightpoint->setPositionY(m_layout->thumbY());
}

// ---- off stage

void Help::forgetRows() {
  for (HelpInterfaceCell* row : m_topics) row->setHelp(nullptr);
  for (HelpFunctionCell* row : m_questions) row->setHelp(nullptr);
}

void Help::onExit() {
  // Holds the screen while its rows are detached and the base class runs its exit.
  stage::RefPtr<Help> keep(this);
  if (m_layout->openTopic() != HelpLayout::kNone) {
    // Closing the topic closes its answer too, so the second branch serves only an answer without
    // an open topic.
    removeAssistant(m_layout->openTopic());
  } else if (m_layout->openRow() != HelpLayout::kNone) {
    removeContent(m_layout->openQuestionId(), m_layout->openRow());
  }
  forgetRows();
  for (HelpInterfaceCell* row : m_topics) row->removeFromParent();
  m_topics.clear();
  setTouchEnabled(false);
  GameScreen::onExit();
  m_container.reset();
}
