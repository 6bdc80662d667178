#pragma once
// A nine-slice picture: the corners keep their size, the edges and the centre stretch to the
// preferred size (which is the content size). Nothing is drawn: the node keeps its image, its cap
// insets and its size. Without a preferred size it has the image's size.

#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace stage {

class Scale9Sprite : public Node {
 public:
  static Scale9Sprite* create();
  static Scale9Sprite* create(const std::string& file);
  static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
  static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName);

  Scale9Sprite();
  const char* kind() const override { return "Scale9Sprite"; }

  const Size& getPreferredSize() const { return getContentSize(); }
  void setPreferredSize(const Size& size) { setContentSize(size); }
  const Size& getOriginalSize() const { return originalSize_; }
  const Rect& getCapInsets() const { return capInsets_; }
  void setCapInsets(const Rect& insets) { capInsets_ = insets; }

  void setTexture(Texture* texture, const Rect& rect);
  void setSpriteFrame(SpriteFrame* frame);
  Texture* getTexture() const { return texture_.get(); }
  std::string imageName() const;
  std::string describeContent() const override;

 private:
  RefPtr<Texture> texture_;
  std::string frameName_;
  Rect rect_;
  Size originalSize_;
  Rect capInsets_;
};

}  // namespace stage
