/*
 * Holds an edit box's text and its editing state, and reports changes to a delegate. A tap or
 * typeText() starts editing; pressReturn(), endEditing() or disabling the box finishes it. Each of
 * these flips editing_ before calling the delegate, so a nested call sees the new state, and holds
 * a reference to the box in case the delegate releases it. Changes to text, placeholder or colours
 * go through refreshLabel(), since one label shows either the text or the placeholder.
 */
#include "engine/EditBox.h"

#include "engine/Touch.h"
#include "engine/Utf8.h"

namespace stage {

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
  EditBox* box = autoreleased(new EditBox());
  box->background_ = background != nullptr ? background : Scale9Sprite::create();
  box->background_->setAnchorPoint(Point(0.5f, 0.5f));
  box->addChild(box->background_.get(), -1);
  box->setContentSize(size);
  return box;
}

EditBox::EditBox() {
  label_ = LabelTTF::create();
  // Anchored at its left edge, the label grows to the right from the inset as text is added.
  label_->setAnchorPoint(Point(0, 0.5f));
  addChild(label_.get(), 1);
  refreshLabel();
}

void EditBox::setContentSize(const Size& size) {
  Control::setContentSize(size);
  if (background_) {
    background_->setPreferredSize(size);
    background_->setPosition(size.width / 2, size.height / 2);
  }
  if (label_) label_->setPosition(kTextInset, size.height / 2);
}

void EditBox::setText(const std::string& text) {
  text_ = text;
  refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
  placeholder_ = text;
  refreshLabel();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
  label_->setFontName(fontName);
  label_->setFontSize(fontSize);
}

void EditBox::setFontName(const std::string& fontName) {
  label_->setFontName(fontName);
}

void EditBox::setFontSize(float fontSize) {
  label_->setFontSize(fontSize);
}

void EditBox::setFontColor(const Color3B& color) {
  fontColor_ = color;
  refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
  placeholderColor_ = color;
  refreshLabel();
}

void EditBox::refreshLabel() {
  const bool placeholder = text_.empty();
  label_->setString(placeholder ? placeholder_ : text_);
  label_->setColor(placeholder ? placeholderColor_ : fontColor_);
}

void EditBox::setEnabled(bool enabled) {
  // Editing ends first, so the delegate hears of it while the box still counts as enabled.
  if (!enabled) endEditing();
  Control::setEnabled(enabled);
}

// --- editing

void EditBox::beginEditing() {
  if (editing_ || !isEnabled()) return;
  editing_ = true;
  RefPtr<EditBox> self(this);
  if (delegate_ != nullptr) delegate_->onEditingBegan(this);
}

std::string EditBox::admitted(const std::string& typed) const {
  std::string out;
  // Filtering byte by byte does not split UTF-8 characters: the bytes compared are ASCII, and
  // those of a multi-byte character are all outside that range. In Numeric mode "1a,2" becomes
  // "12".
  for (char c : typed) {
    if (inputMode_ == EditBoxInputMode::Numeric && (c < '0' || c > '9')) continue;
    if (inputMode_ == EditBoxInputMode::SingleLine && (c == '\n' || c == '\r')) continue;
    out.push_back(c);
  }
  return out;
}

bool EditBox::typeText(const std::string& text) {
  if (!isEnabled()) return false;
  RefPtr<EditBox> self(this);
  beginEditing();
  if (!editing_) return false;  // the delegate ended it
  std::string next = text_ + admitted(text);
  // The limit counts code points, not bytes, and zero or less means none. With a limit of 5,
  // typing "déf" after "abc" leaves "abcdé", which is 6 bytes long. setText() applies neither this
  // limit nor the filter.
  if (maxLength_ > 0) {
    std::vector<std::string> points = utf8CodePoints(next);
    if (points.size() > static_cast<size_t>(maxLength_)) {
      next.clear();
      for (int i = 0; i < maxLength_; ++i) next += points[static_cast<size_t>(i)];
    }
  }
  // When everything typed was filtered out or cut off, the delegate is not told of a change,
  // though the box stays in editing.
  if (next == text_) return false;
  setText(next);
  if (delegate_ != nullptr) delegate_->onEditTextChanged(this, text_);
  return true;
}

void EditBox::pressReturn() {
  if (!editing_) return;
  RefPtr<EditBox> self(this);
  editing_ = false;
  if (delegate_ != nullptr) delegate_->onEditingEnded(this);
  // The delegate is checked again because onEditingEnded() may have cleared it.
  if (delegate_ != nullptr) delegate_->onEditReturn(this);
}

void EditBox::endEditing() {
  if (!editing_) return;
  RefPtr<EditBox> self(this);
  editing_ = false;
  if (delegate_ != nullptr) delegate_->onEditingEnded(this);
}

bool EditBox::onTouchBegan(Touch* touch) {
  return mayTakeTouch() && isTouchInside(touch);
}

void EditBox::onTouchEnded(Touch* touch) {
  // The box may have been disabled or hidden since the touch began, so the conditions are tested
  // again.
  if (mayTakeTouch() && isTouchInside(touch)) beginEditing();
}

void EditBox::onExit() {
  // Cleared directly rather than through endEditing(), so leaving the stage does not call the
  // delegate.
  editing_ = false;
  Control::onExit();
}

std::string EditBox::describeContent() const {
  return "text=\"" + text_ + "\" placeholder=\"" + placeholder_ + "\"";
}

}  // namespace stage
