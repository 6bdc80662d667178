#pragma once
// A one-field text input on a nine-slice background. Headless: there is no keyboard; tests (and the
// desktop host) type with typeText() and pressReturn().
//
// Look: the background is stretched to the box's size; one label shows the text in the font colour,
// or the placeholder in the placeholder colour while the text is empty. Both use the box's font.
//
// Editing:
//  - A tap on the enabled box (a touch that begins and ends on it) begins editing, as beginEditing()
//    does: the delegate hears onEditingBegan once per editing session.
//  - typeText(text) types at the end of the text: it begins editing if needed, keeps what the input
//    mode lets through (Numeric: the digits 0-9; SingleLine: everything but line breaks; Any:
//    everything), cuts the result to the maximum length counted in UTF-8 code points (a multi-byte
//    character is kept whole or left out, never cut), and, when the text changed, sets it and tells
//    the delegate onEditTextChanged with the new text.
//  - pressReturn() ends editing: onEditingEnded, then onEditReturn. endEditing() ends it without the
//    return key (onEditingEnded only). Neither does anything while the box is not editing.
//  - A disabled box takes no touches and no typing; disabling it while editing ends editing. Leaving
//    the stage drops the editing session without events.
//  - setText() sets the text as given (the program's text is not cut) and tells nobody.
// The delegate is not retained. The maximum length is unlimited when it is 0 or less.

#include <string>

#include "engine/Control.h"
#include "engine/LabelTTF.h"
#include "engine/Scale9Sprite.h"

namespace stage {

class EditBox;

class EditBoxDelegate {
 public:
  virtual ~EditBoxDelegate() = default;
  virtual void onEditingBegan(EditBox* /*box*/) {}
  virtual void onEditingEnded(EditBox* /*box*/) {}
  virtual void onEditTextChanged(EditBox* /*box*/, const std::string& /*text*/) {}
  virtual void onEditReturn(EditBox* /*box*/) {}
};

enum class EditBoxInputMode { Any, Numeric, SingleLine };

// The keyboard's return key; the numbers are those the client stores ("return key type 1": Done).
enum class KeyboardReturnType { Default = 0, Done = 1, Send = 2, Search = 3, Go = 4 };

class EditBox : public Control, public TextLabel {
 public:
  static constexpr float kTextInset = 5;  // the label's distance from the left edge

  // A box of that size on the background (a blank nine-slice sprite when null).
  static EditBox* create(const Size& size, Scale9Sprite* background);
  const char* kind() const override { return "EditBox"; }

  const std::string& getText() const { return text_; }
  void setText(const std::string& text);
  const std::string& getString() const override { return text_; }
  void setString(const std::string& text) override { setText(text); }

  const std::string& getPlaceHolder() const { return placeholder_; }
  void setPlaceHolder(const std::string& text);

  void setFont(const std::string& fontName, float fontSize);
  void setFontName(const std::string& fontName);
  void setFontSize(float fontSize);
  const std::string& getFontName() const { return label_->getFontName(); }
  float getFontSize() const { return label_->getFontSize(); }
  const Color3B& getFontColor() const { return fontColor_; }
  void setFontColor(const Color3B& color);
  const Color3B& getPlaceholderFontColor() const { return placeholderColor_; }
  void setPlaceholderFontColor(const Color3B& color);

  int getMaxLength() const { return maxLength_; }
  void setMaxLength(int codePoints) { maxLength_ = codePoints; }
  EditBoxInputMode getInputMode() const { return inputMode_; }
  void setInputMode(EditBoxInputMode mode) { inputMode_ = mode; }
  KeyboardReturnType getReturnType() const { return returnType_; }
  void setReturnType(KeyboardReturnType type) { returnType_ = type; }

  EditBoxDelegate* getDelegate() const { return delegate_; }
  void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }

  // The box's size (the background follows it).
  void setPreferredSize(const Size& size) { setContentSize(size); }
  void setContentSize(const Size& size) override;
  void setEnabled(bool enabled) override;

  Scale9Sprite* getBackground() const { return background_.get(); }
  // The label that shows the text, or the placeholder while the text is empty.
  LabelTTF* getLabel() const { return label_.get(); }
  bool isShowingPlaceholder() const { return text_.empty(); }

  // --- editing
  bool isEditing() const { return editing_; }
  void beginEditing();
  // Returns whether the text changed.
  bool typeText(const std::string& text);
  void pressReturn();
  void endEditing();

  bool onTouchBegan(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onExit() override;
  std::string describeContent() const override;

 protected:
  EditBox();

 private:
  void refreshLabel();
  std::string admitted(const std::string& typed) const;

  RefPtr<Scale9Sprite> background_;
  RefPtr<LabelTTF> label_;
  std::string text_;
  std::string placeholder_;
  Color3B fontColor_{255, 255, 255};
  Color3B placeholderColor_{128, 128, 128};
  int maxLength_ = 0;
  EditBoxInputMode inputMode_ = EditBoxInputMode::Any;
  KeyboardReturnType returnType_ = KeyboardReturnType::Default;
  EditBoxDelegate* delegate_ = nullptr;
  bool editing_ = false;
};

}  // namespace stage
