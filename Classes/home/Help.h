#pragma once
// The help screen, opened from the player frame's system menu: a two-level accordion of topics
// ("config_Interface.json", HelpInterfaceCell) whose questions ("config_Function.json",
// HelpFunctionCell) open an answer panel (HelpDescribe) under them; at most one topic and one answer
// are open. A finger drags the column up and down within its ends, and a thumb on a track shows how
// far it is scrolled. Read from "help.ccbi" (loader "help") by GoToHelpScene, anew for every visit;
// it sends no requests. Where the rows stand is HelpLayout's business; the screen places the nodes
// where the layout says.

#include <memory>

#include "core/GameScreen.h"
#include "engine/RefContainers.h"
#include "engine/Sprite.h"
#include "home/HelpDescribe.h"
#include "home/HelpFunctionCell.h"
#include "home/HelpInterfaceCell.h"
#include "home/HelpLayout.h"

class Help : public GameScreen {
 public:
  static constexpr int kContainerZ = 10;
  static constexpr int kTopicZ = 11;
  static constexpr int kQuestionZ = 10;
  static constexpr int kAnswerZ = 9;
  static constexpr int kTrackZ = 11;
  static constexpr int kTouchPriority = -1;

  static Help* create() { return createScreen(new Help()); }
  const char* kind() const override { return "Help"; }

  // Opens the topic (1-based), closing an open one with its answer first.
  void addAssistant(int topic);
  // Closes the open answer and, for a topic not below 0, the topic's questions.
  void removeAssistant(int topic);
  // Opens the answer of the open topic's question (its ID and row), closing an open answer first.
  void addContent(int questionId, int row);
  void removeContent(int questionId, int row);

  // Every touch is the screen's; a move drags the column.
  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchMoved(stage::Touch* touch) override;
  void onExit() override;

  // --- state, for tests
  const HelpLayout& getLayout() const { return *m_layout; }
  stage::Layer* getContainer() const { return m_container.get(); }
  const stage::RefVector<HelpInterfaceCell>& getTopicRows() const { return m_topics; }
  const stage::RefVector<HelpFunctionCell>& getQuestionRows() const { return m_questions; }
  HelpDescribe* getAnswer() const { return m_answer.get(); }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  Help() = default;

  // The rows, the panel and the container where the layout has them.
  void placeRows();
  void forgetRows();

  std::unique_ptr<HelpLayout> m_layout;
  stage::RefPtr<stage::Layer> m_container;
  stage::RefVector<HelpInterfaceCell> m_topics;
  stage::RefVector<HelpFunctionCell> m_questions;
  stage::RefPtr<HelpDescribe> m_answer;
  stage::RefPtr<stage::Sprite> m_casting;
  stage::RefPtr<stage::Sprite> m_lightpoint;
};

using HelpViewLoader = ScreenLoader<Help>;

// The help scene: the player frame (10), then the help screen, whose file's timelines it keeps.
class GoToHelpScene : public SceneFactory {
 public:
  void gotoHelpScene();
};
