#pragma once
// The answer panel of the help screen, made in code: the brown background (sprite frame
// "background_help_brown01.png", anchor (0, 0) at (30, -10)) stretched to the text, and the answer
// wrapped at 500 points (font size 20, left-aligned, anchor (0, 0) at (40, 20)). Its height is the
// text's plus 40; a question the tables lack shows an empty answer of that height.

#include <string>

#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

class HelpDescribe : public stage::Layer {
 public:
  static constexpr float kTextWidth = 500;
  static constexpr float kFontSize = 20;
  static constexpr const char* kBackgroundFrame = "background_help_brown01.png";

  static HelpDescribe* create();
  const char* kind() const override { return "HelpDescribe"; }

  // Shows the answer of the question of that ID.
  void initData(int questionId);
  float getPanelHeight() const { return m_height; }
  stage::LabelTTF* getText() const { return m_text.get(); }
  stage::Sprite* getBackground() const { return m_background.get(); }

 private:
  HelpDescribe() = default;

  float m_height = 0;
  stage::RefPtr<stage::LabelTTF> m_text;
  stage::RefPtr<stage::Sprite> m_background;
};
