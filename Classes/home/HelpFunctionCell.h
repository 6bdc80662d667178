#pragma once
// A question row of the help screen: the question's text ("helpTitleWord") and its "open" mark
// ("buttonTitleUP"). Scene file "helpTitle.ccbi" (root class "helpTitle"); named "helpQuestion<ID>"
// for the rig and the desktop host. Its button ("buttonTitle") opens the question's answer, or closes
// it when it is open.

#include <string>

#include "home/HelpRow.h"

class HelpFunctionCell : public HelpRow {
 public:
  static HelpFunctionCell* create() { return createScreen(new HelpFunctionCell()); }
  const char* kind() const override { return "HelpFunctionCell"; }

  // The question's ID, text and row under its topic, and the screen.
  void initData(int questionId, const std::string& describe, int row, Help* help);
  int getQuestionId() const { return m_questionId; }
  int getRow() const { return m_row; }

 protected:
  bool init() override;
  void openOn(Help* help) override;
  void closeOn(Help* help) override;

 private:
  HelpFunctionCell() = default;

  int m_questionId = -1;
  int m_row = 0;
};

using CardHelpTitleViewLoader = ScreenLoader<HelpFunctionCell>;

class CreateHelpFunctionItem {
 public:
  // A new question row read from its file (null, logged, when the file gives none).
  static HelpFunctionCell* createHelpFunctionItem();
};
