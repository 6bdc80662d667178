#pragma once
// A question row of the help screen: the question's text and its "open" mark. Scene file
// "helpTitle.ccbi" (root class "helpTitle"); named "helpQuestion<ID>" for the rig and the desktop
// host. Its button ("buttonTitle") opens the question's answer on the help screen that made it, or
// closes it when it is open.

#include <string>

#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"

class Help;

class HelpFunctionCell : public GameScreen {
 public:
  static HelpFunctionCell* create() { return createScreen(new HelpFunctionCell()); }
  const char* kind() const override { return "HelpFunctionCell"; }

  // The question's ID, text and row under its topic, and the screen (not retained).
  void initData(int questionId, const std::string& describe, int row, Help* help);
  void setHelp(Help* help) { m_help = help; }
  void checkClick(stage::Ref* sender);
  void setOpen(bool open);

  int getQuestionId() const { return m_questionId; }
  int getRow() const { return m_row; }
  bool isOpen() const { return m_open; }

 protected:
  bool init() override;

 private:
  HelpFunctionCell() = default;

  int m_questionId = -1;
  int m_row = 0;
  bool m_open = false;
  Help* m_help = nullptr;
  stage::RefPtr<stage::LabelTTF> m_helpTitleWord;
  stage::RefPtr<stage::Sprite> m_buttonTitleUP;
};

using CardHelpTitleViewLoader = ScreenLoader<HelpFunctionCell>;

class CreateHelpFunctionItem {
 public:
  // A new question row read from its file (null, logged, when the file gives none).
  static HelpFunctionCell* createHelpFunctionItem();
};
