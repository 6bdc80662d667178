#include "home/HelpInterfaceCell.h"

#include "core/ClassFactory.h"
#include "core/ScreenHelpers.h"
#include "home/Help.h"

HelpInterfaceCell* CreateHelpInterfaceItem::createHelpInterfaceItem() {
  return dynamic_cast<HelpInterfaceCell*>(ClassFactory::produceViewNode(
      "helpMenuNode.ccbi", "helpMenuNode", CardHelpAssistantTitleCellLoader::loader()));
}

bool HelpInterfaceCell::init() {
  GH_BIND_MEMBER("helpWord", m_helpWord);
  GH_BIND_MEMBER("buttonUP", m_buttonUP);
  bindMenuHandler("buttonHelp", STAGE_SEL_NOTIFY(HelpInterfaceCell::checkClick));
  setBecomesCurrentView(false);
  return true;
}

void HelpInterfaceCell::initData(const std::string& describe, int topic, Help* help) {
  m_topic = topic;
  m_help = help;
  setName("helpTopic" + std::to_string(topic));
  if (m_helpWord) m_helpWord->setString(describe);
  setOpen(false);
}

void HelpInterfaceCell::setOpen(bool open) {
  m_open = open;
  setShown(m_buttonUP, open);
}

void HelpInterfaceCell::checkClick(stage::Ref*) {
  playButtonSound();
  if (m_help == nullptr) return;
  if (!m_open) {
    setOpen(true);
    m_help->addAssistant(m_topic);
  } else {
    m_help->removeAssistant(m_topic);
  }
}
