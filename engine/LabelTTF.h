#pragma once
// Text labels. Nothing is drawn; a label keeps its text and style, and measures itself with fixed,
// deterministic metrics so that layouts can be tested:
//   - every code point (UTF-8) advances by kAdvancePerFontSize x the font size (0.5: a 30-point font
//     is 15 points a character);
//   - a line is as high as the font size;
//   - "\n" starts a new line.
// Without dimensions the content size is (longest line's width, lines x font size). With a width,
// lines wrap to it: a line takes as many code points as fit (at least one); when a line must be cut
// inside a word and it holds a space, it is cut after its last space (that space is dropped), else
// between code points. The content size is then the dimensions (a zero height: lines x font size).

#include <string>
#include <vector>

#include "engine/Node.h"

namespace stage {

// What every kind of label has: its text.
class TextLabel {
 public:
  virtual ~TextLabel() = default;
  virtual const std::string& getString() const = 0;
  virtual void setString(const std::string& text) = 0;
};

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class LabelTTF : public Node, public TextLabel {
 public:
  static constexpr float kAdvancePerFontSize = 0.5f;

  static LabelTTF* create();
  static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
  static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                          const Size& dimensions, TextHAlignment hAlignment,
                          TextVAlignment vAlignment = TextVAlignment::Top);

  LabelTTF();
  const char* kind() const override { return "LabelTTF"; }

  const std::string& getString() const override { return text_; }
  void setString(const std::string& text) override;
  const std::string& getFontName() const { return fontName_; }
  void setFontName(const std::string& name) { fontName_ = name; }
  float getFontSize() const { return fontSize_; }
  void setFontSize(float size);
  const Size& getDimensions() const { return dimensions_; }
  void setDimensions(const Size& dimensions);
  TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
  void setHorizontalAlignment(TextHAlignment a) { hAlignment_ = a; }
  TextVAlignment getVerticalAlignment() const { return vAlignment_; }
  void setVerticalAlignment(TextVAlignment a) { vAlignment_ = a; }

  // The text as laid out, one entry a line.
  const std::vector<std::string>& lines() const { return lines_; }
  // The width of a text of that many code points in this label's font.
  float widthOf(size_t codePoints) const {
    return static_cast<float>(codePoints) * fontSize_ * kAdvancePerFontSize;
  }

  std::string describeContent() const override;

 private:
  void layout();

  std::string text_;
  std::string fontName_ = "Arial";
  float fontSize_ = 12;
  Size dimensions_;
  TextHAlignment hAlignment_ = TextHAlignment::Left;
  TextVAlignment vAlignment_ = TextVAlignment::Top;
  std::vector<std::string> lines_;
};

}  // namespace stage
