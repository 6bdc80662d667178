#pragma once
// What the help screen's topic and question rows share: a text, an "open" mark shown while the row is
// open, and a button that opens the row on the help screen that made it, or closes it when it is
// open (each press plays the click). The screen is not retained: it forgets its rows before it goes.
// The button's menu (the child of tag 1) takes touches at -10: after the player frame's menus and
// its open sub-menu, whose column the rows pass under, and before the screen's own drag (-1).

#include <string>

#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"

class Help;

class HelpRow : public GameScreen {
 public:
  static constexpr int kMenuTag = 1;
  static constexpr int kMenuPriority = -10;

  void setHelp(Help* help) { m_help = help; }
  void setOpen(bool open);
  bool isOpen() const { return m_open; }
  void checkClick(stage::Ref* sender);

 protected:
  HelpRow() = default;
  void onStageEntered() override;
  // The members of the row's file: its text label and its mark, and the name of its button's handler.
  void bindRow(const char* label, const char* mark, const char* button);
  // The row's name and text, closed.
  void fillRow(const std::string& name, const std::string& text, Help* help);
  // What a press does on the screen, closed or open.
  virtual void openOn(Help* help) = 0;
  virtual void closeOn(Help* help) = 0;

 private:
  bool m_open = false;
  Help* m_help = nullptr;
  stage::RefPtr<stage::LabelTTF> m_text;
  stage::RefPtr<stage::Sprite> m_mark;
};
