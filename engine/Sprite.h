#pragma once
// A picture: a region (the texture rectangle) of a texture, or a sprite frame of a sheet. Nothing is
// drawn; the sprite keeps which image it shows, and its content size is the region's size (a frame's
// original size). A texture whose size is unknown gives a zero size unless a rectangle is given or
// the content size is set.
//
// A sprite asked for a frame name that no loaded sheet has is still made: it shows nothing, keeps
// the name (imageName()) and has a zero size; the sprite-frame cache logs the miss.

#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace stage {

class Sprite : public Node {
 public:
  static Sprite* create();
  // From an image file, through the texture cache (null for an empty name).
  static Sprite* create(const std::string& file);
  static Sprite* create(const std::string& file, const Rect& rect);
  static Sprite* createWithTexture(Texture* texture);
  static Sprite* createWithTexture(Texture* texture, const Rect& rect);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  static Sprite* createWithSpriteFrameName(const std::string& frameName);

  Sprite();
  const char* kind() const override { return "Sprite"; }

  Texture* getTexture() const { return texture_.get(); }
  // Shows the texture from now on (the rectangle stays; set it too to show another region).
  void setTexture(Texture* texture);
  const Rect& getTextureRect() const { return rect_; }
  // Shows that region; the content size becomes its size.
  void setTextureRect(const Rect& rect);

  // Shows the frame (its texture and region); null is ignored.
  void setDisplayFrame(SpriteFrame* frame);
  // Shows the frame of that name from the sprite-frame cache (a miss keeps the name, shows nothing).
  void setDisplayFrameName(const std::string& frameName);
  // The frame shown, when the sprite shows one; null after setTexture.
  SpriteFrame* displayFrame() const { return frame_.get(); }
  const std::string& getDisplayFrameName() const { return frameName_; }
  bool isFrameDisplayed(const SpriteFrame* frame) const { return frame != nullptr && frame_.get() == frame; }

  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }
  void setFlipX(bool flip) { flipX_ = flip; }
  void setFlipY(bool flip) { flipY_ = flip; }

  // The frame name when the sprite shows a frame, otherwise its texture's key.
  std::string imageName() const;
  std::string describeContent() const override;

 private:
  RefPtr<Texture> texture_;
  RefPtr<SpriteFrame> frame_;
  std::string frameName_;
  Rect rect_;
  bool flipX_ = false, flipY_ = false;
};

}  // namespace stage
