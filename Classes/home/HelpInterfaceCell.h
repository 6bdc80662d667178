#pragma once
// A topic row of the help screen: the topic's text and its "open" mark. Scene file
// "helpMenuNode.ccbi" (root class "helpMenuNode"); named "helpTopic<n>" for the rig and the desktop
// host. Its button ("buttonHelp") opens the topic on the help screen that made it, or closes it when
// it is open.

#include <string>

#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"

class Help;

class HelpInterfaceCell : public GameScreen {
 public:
  static HelpInterfaceCell* create() { return createScreen(new HelpInterfaceCell()); }
  const char* kind() const override { return "HelpInterfaceCell"; }

  // The topic's text and number (1-based), and the screen it opens on (not retained: the screen
  // forgets its rows before it goes).
  void initData(const std::string& describe, int topic, Help* help);
  void setHelp(Help* help) { m_help = help; }
  void checkClick(stage::Ref* sender);
  // Open or closed: the mark shows while it is open.
  void setOpen(bool open);

  int getTopic() const { return m_topic; }
  bool isOpen() const { return m_open; }

 protected:
  bool init() override;

 private:
  HelpInterfaceCell() = default;

  int m_topic = 0;
  bool m_open = false;
  Help* m_help = nullptr;
  stage::RefPtr<stage::LabelTTF> m_helpWord;
  stage::RefPtr<stage::Sprite> m_buttonUP;
};

using CardHelpAssistantTitleCellLoader = ScreenLoader<HelpInterfaceCell>;

class CreateHelpInterfaceItem {
 public:
  // A new topic row read from its file (null, logged, when the file gives none).
  static HelpInterfaceCell* createHelpInterfaceItem();
};
