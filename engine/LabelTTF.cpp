/*
 * Splits text into lines and sets the node's content size from them. The setters for text, font
 * size and dimensions each run layout(), which rebuilds lines_ from text_ in full, so the lines
 * and the size stay in step. Wrapping works on whole code points, so a cut cannot fall inside a
 * UTF-8 sequence.
 */
#include "engine/LabelTTF.h"

#include <algorithm>
#include <cmath>

#include "engine/StepTime.h"
#include "engine/Utf8.h"

namespace stage {
namespace {

// Takes the half-open range from..to, so to may equal cps.size() and equal bounds give an empty
// string.
std::string join(const std::vector<std::string>& cps, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) out += cps[i];
  return out;
}

// Cuts one paragraph (no "\n") into lines of at most maxChars code points.
void wrapParagraph(const std::string& paragraph, size_t maxChars, std::vector<std::string>* lines) {
  // With maxChars 7, "hello world" would be cut inside "world", so the scan goes back to the space
  // and gives "hello" and "world". With maxChars 5 the cut falls on the space itself, with the
  // same result.
  std::vector<std::string> cps = utf8CodePoints(paragraph);
  size_t i = 0;
  // maxChars has to be at least 1, or i might not advance and the loop would not end.
  while (cps.size() - i > maxChars) {
    size_t end = i + maxChars;
    if (cps[end] == " ") {  // the cut falls on a space: it goes
      lines->push_back(join(cps, i, end));
      i = end + 1;
      continue;
    }
    // The search stops at i + 1, so a space that opens the line is not used as a cut, which would
    // give an empty line.
    size_t space = end;
    while (space > i + 1 && cps[space - 1] != " ") --space;
    if (space > i + 1) {  // cut after the last space of the line, dropping it
      lines->push_back(join(cps, i, space - 1));
      i = space;
    } else {
      lines->push_back(join(cps, i, end));
      i = end;
    }
  }
  // Pushed even when empty, so a blank paragraph still takes up a line.
  lines->push_back(join(cps, i, cps.size()));
}

}  // namespace

LabelTTF* LabelTTF::create() {
  return autoreleased(new LabelTTF());
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
  return create(text, fontName, fontSize, Size(), TextHAlignment::Center);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  LabelTTF* label = create();
  label->fontName_ = fontName;
  label->fontSize_ = fontSize;
  label->dimensions_ = dimensions;
  label->hAlignment_ = hAlignment;
  label->vAlignment_ = vAlignment;
  // The fields above are set directly, so that the layout runs once, here, with all of them in
  // place.
  label->setString(text);
  return label;
}

LabelTTF::LabelTTF() {
  setAnchorPoint(Point(0.5f, 0.5f));
  layout();
}

void LabelTTF::setString(const std::string& text) {
  text_ = text;
  layout();
}

void LabelTTF::setFontSize(float size) {
  fontSize_ = size;
  layout();
}

void LabelTTF::setDimensions(const Size& dimensions) {
  dimensions_ = dimensions;
  layout();
}

void LabelTTF::layout() {
  lines_.clear();
  const float advance = fontSize_ * kAdvancePerFontSize;
  size_t maxChars = 0;  // 0: no wrapping
  // The epsilon keeps a quotient just below a whole number from losing a character. The minimum of
  // 1 lets wrapParagraph() advance even when the width is less than one character.
  if (dimensions_.width > 0 && advance > 0)
    maxChars =
        std::max<size_t>(1, static_cast<size_t>(std::floor(dimensions_.width / advance + kTimeEpsilon)));

  size_t start = 0;
  while (true) {
    size_t newline = text_.find('\n', start);
    std::string paragraph =
        text_.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
    if (maxChars > 0)
      wrapParagraph(paragraph, maxChars, &lines_);
    else
      lines_.push_back(paragraph);
    // Tested after the paragraph is stored, so empty text gives one empty line and a trailing
    // newline adds one.
    if (newline == std::string::npos) break;
    start = newline + 1;
  }

  size_t longest = 0;
  for (const std::string& line : lines_) longest = std::max(longest, utf8Length(line));
  Size size(widthOf(longest), static_cast<float>(lines_.size()) * fontSize_);
  // A given width or height replaces the measured one, but lines beyond that height stay in
  // lines_.
  if (dimensions_.width > 0) size.width = dimensions_.width;
  if (dimensions_.height > 0) size.height = dimensions_.height;
  setContentSize(size);
}

std::string LabelTTF::describeContent() const {
  return "text=\"" + text_ + "\"";
}

}  // namespace stage
