#include "home/HelpFunctionCell.h"

#include "core/ClassFactory.h"
#include "core/ScreenHelpers.h"
#include "home/Help.h"

HelpFunctionCell* CreateHelpFunctionItem::createHelpFunctionItem() {
  return dynamic_cast<HelpFunctionCell*>(
      ClassFactory::produceViewNode("helpTitle.ccbi", "helpTitle", CardHelpTitleViewLoader::loader()));
}

bool HelpFunctionCell::init() {
  GH_BIND_MEMBER("helpTitleWord", m_helpTitleWord);
  GH_BIND_MEMBER("buttonTitleUP", m_buttonTitleUP);
  bindMenuHandler("buttonTitle", STAGE_SEL_NOTIFY(HelpFunctionCell::checkClick));
  setBecomesCurrentView(false);
  return true;
}

void HelpFunctionCell::initData(int questionId, const std::string& describe, int row, Help* help) {
  m_questionId = questionId;
  m_row = row;
  m_help = help;
  setName("helpQuestion" + std::to_string(questionId));
  if (m_helpTitleWord) m_helpTitleWord->setString(describe);
  setOpen(false);
}

void HelpFunctionCell::setOpen(bool open) {
  m_open = open;
  setShown(m_buttonTitleUP, open);
}

void HelpFunctionCell::checkClick(stage::Ref*) {
  playButtonSound();
  if (m_help == nullptr) return;
  if (!m_open) {
    setOpen(true);
    m_help->addContent(m_questionId, m_row);
  } else {
    m_help->removeContent(m_questionId, m_row);
  }
}
