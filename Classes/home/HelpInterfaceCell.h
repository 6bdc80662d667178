#pragma once
// A topic row of the help screen: the topic's text ("helpWord") and its "open" mark ("buttonUP").
// Scene file "helpMenuNode.ccbi" (root class "helpMenuNode"); named "helpTopic<n>" for the rig and the
// desktop host. Its button ("buttonHelp") opens the topic, or closes it when it is open.

#include <string>

#include "home/HelpRow.h"

class HelpInterfaceCell : public HelpRow {
 public:
  static HelpInterfaceCell* create() { return createScreen(new HelpInterfaceCell()); }
  const char* kind() const override { return "HelpInterfaceCell"; }

  // The topic's text and number (1-based), and the screen it opens on.
  void initData(const std::string& describe, int topic, Help* help);
  int getTopic() const { return m_topic; }

 protected:
  bool init() override;
  void openOn(Help* help) override;
  void closeOn(Help* help) override;

 private:
  HelpInterfaceCell() = default;

  int m_topic = 0;
};

using CardHelpAssistantTitleCellLoader = ScreenLoader<HelpInterfaceCell>;

class CreateHelpInterfaceItem {
 public:
  // A new topic row read from its file (null, logged, when the file gives none).
  static HelpInterfaceCell* createHelpInterfaceItem();
};
