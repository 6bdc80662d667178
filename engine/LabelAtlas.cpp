/*
 * Keeps a label's text and character map settings and derives the content size from them; create()
 * builds the label first and then sets the text, which gives it its width.
 */
#include "engine/LabelAtlas.h"

#include "engine/TextureCache.h"
#include "engine/Utf8.h"

namespace stage {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, unsigned glyphWidth,
                               unsigned glyphHeight, unsigned startChar) {
  LabelAtlas* label = autoreleased(new LabelAtlas(charMapFile, glyphWidth, glyphHeight, startChar));
  label->setString(text);
  return label;
}

LabelAtlas::LabelAtlas(const std::string& charMapFile, unsigned glyphWidth, unsigned glyphHeight,
                       unsigned startChar)
    : charMapFile_(charMapFile), glyphWidth_(glyphWidth), glyphHeight_(glyphHeight), startChar_(startChar) {
  // Asks the cache for the image at construction; an empty file name is skipped.
  if (!charMapFile_.empty()) TextureCache::getInstance()->addImage(charMapFile_);
  setContentSize(Size(0, static_cast<float>(glyphHeight_)));
}

void LabelAtlas::setString(const std::string& text) {
  text_ = text;
  // Counts code points and not bytes, so a multi-byte character takes one glyph cell: 5 characters
  // of width 12 give 60.
  setContentSize(Size(static_cast<float>(utf8Length(text_) * glyphWidth_), static_cast<float>(glyphHeight_)));
}

std::string LabelAtlas::describeContent() const {
  return "text=\"" + text_ + "\" image=\"" + charMapFile_ + "\"";
}

}  // namespace stage
