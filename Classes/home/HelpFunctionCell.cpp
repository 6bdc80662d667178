/*
 * Ties a question row to the help screen: it stores its ID and row number, then passes both back
 * when the shared row code asks it to open or close.
 */
#include "home/HelpFunctionCell.h"

#include "core/ClassFactory.h"
#include "home/Help.h"

HelpFunctionCell* CreateHelpFunctionItem::createHelpFunctionItem() {
  return dynamic_cast<HelpFunctionCell*>(
      ClassFactory::produceViewNode("helpTitle.ccbi", "helpTitle", CardHelpTitleViewLoader::loader()));
}

bool HelpFunctionCell::init() {
  bindRow("helpTitleWord", "buttonTitleUP", "buttonTitle");
  return true;
}

void HelpFunctionCell::initData(int questionId, const std::string& describe, int row, Help* help) {
  m_questionId = questionId;
  m_row = row;
  // Question 12 is named "helpQuestion12".
  fillRow("helpQuestion" + std::to_string(questionId), describe, help);
}

void HelpFunctionCell::openOn(Help* help) {
  help->addContent(m_questionId, m_row);
}

void HelpFunctionCell::closeOn(Help* help) {
  help->removeContent(m_questionId, m_row);
}
