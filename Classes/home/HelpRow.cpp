/*
 * Keeps a row's open flag and its mark in step, and turns a press into openOn or closeOn, chosen
 * by that flag.
 */
#include "home/HelpRow.h"

#include "core/ScreenHelpers.h"
#include "engine/Menu.h"

void HelpRow::bindRow(const char* label, const char* mark, const char* button) {
  GH_BIND_MEMBER(label, m_text);
  GH_BIND_MEMBER(mark, m_mark);
  bindMenuHandler(button, STAGE_SEL_NOTIFY(HelpRow::checkClick));
  setBecomesCurrentView(false);
}

void HelpRow::onStageEntered() {
  if (auto* menu = dynamic_cast<stage::Menu*>(getChildByTag(kMenuTag))) menu->setTouchPriority(kMenuPriority);
}

void HelpRow::fillRow(const std::string& name, const std::string& text, Help* help) {
  m_help = help;
  setName(name);
  if (m_text) m_text->setString(text);
  setOpen(false);
}

void HelpRow::setOpen(bool open) {
  m_open = open;
  setShown(m_mark, open);
}

void HelpRow::checkClick(stage::Ref*) {
  playButtonSound();
  if (m_help == nullptr) return;
  if (!m_open) {
    // The row is marked before openOn runs, so isOpen is already true while the help screen
    // handles the request.
    setOpen(true);
    openOn(m_help);
  } else {
    closeOn(m_help);
  }
}
