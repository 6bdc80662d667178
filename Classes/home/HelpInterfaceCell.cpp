/*
 * Ties a shared help row to one topic number: initData stores it, and the row's button later hands
 * that same number to the help screen, to open the topic or to close it.
 */
#include "home/HelpInterfaceCell.h"

#include "core/ClassFactory.h"
#include "home/Help.h"

HelpInterfaceCell* CreateHelpInterfaceItem::createHelpInterfaceItem() {
  return dynamic_cast<HelpInterfaceCell*>(ClassFactory::produceViewNode(
      "helpMenuNode.ccbi", "helpMenuNode", CardHelpAssistantTitleCellLoader::loader()));
}

bool HelpInterfaceCell::init() {
  bindRow("helpWord", "buttonUP", "buttonHelp");
  return true;
}

void HelpInterfaceCell::initData(const std::string& describe, int topic, Help* help) {
  m_topic = topic;
  fillRow("helpTopic" + std::to_string(topic), describe, help);
}

void HelpInterfaceCell::openOn(Help* help) {
  help->addAssistant(m_topic);
}

void HelpInterfaceCell::closeOn(Help* help) {
  help->removeAssistant(m_topic);
}
