/*
 * Makes an edit box with one fixed look, while name, background, size, length limit and font size
 * vary by call; position and parent are left to the caller.
 */
#include "core/TextBox.h"

stage::EditBox* makeTextBox(const std::string& name, stage::Scale9Sprite* background, const stage::Size& size,
                            int maxLength, float fontSize) {
  stage::EditBox* box = stage::EditBox::create(size, background);
  box->setName(name);
  box->setMaxLength(maxLength);
  box->setFontColor(stage::Color3B(255, 255, 255));
  box->setPlaceholderFontColor(stage::Color3B(255, 255, 255));
  box->setReturnType(stage::KeyboardReturnType::Done);
  box->setFont("Arial-BoldMT", fontSize);
  return box;
}
