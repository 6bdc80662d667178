#pragma once
// A label drawn from a character-map image: glyphs of a fixed width and height, the first one being
// the map's start character and the others following it in character order ("0123456789" maps for
// digits). Its content size is (characters x glyph width, glyph height). Anchor (0, 0).

#include <string>

#include "engine/LabelTTF.h"
#include "engine/Node.h"

namespace stage {

class LabelAtlas : public Node, public TextLabel {
 public:
  static LabelAtlas* create(const std::string& text, const std::string& charMapFile, unsigned glyphWidth,
                            unsigned glyphHeight, unsigned startChar);

  LabelAtlas(const std::string& charMapFile, unsigned glyphWidth, unsigned glyphHeight, unsigned startChar);
  const char* kind() const override { return "LabelAtlas"; }

  const std::string& getString() const override { return text_; }
  void setString(const std::string& text) override;
  const std::string& getCharMapFile() const { return charMapFile_; }
  unsigned getGlyphWidth() const { return glyphWidth_; }
  unsigned getGlyphHeight() const { return glyphHeight_; }
  unsigned getStartChar() const { return startChar_; }

  std::string describeContent() const override;

 private:
  std::string text_;
  std::string charMapFile_;
  unsigned glyphWidth_, glyphHeight_, startChar_;
};

}  // namespace stage
