/*
 * Resolves a picture from a file, a frame or a frame name and sizes the node from it. The
 * factories make an autoreleased sprite and pass the picture to setTexture or setSpriteFrame,
 * which replace texture, rectangle and original size together and reset the content size. A
 * preferred size therefore has to be set after the picture.
 */
#include "engine/Scale9Sprite.h"

#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace stage {

Scale9Sprite* Scale9Sprite::create() {
  return autoreleased(new Scale9Sprite());
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
  Texture* texture = TextureCache::getInstance()->addImage(file);
  if (texture == nullptr) return nullptr;
  return create(file, Rect(Point(), texture->size()), Rect());
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
  Texture* texture = TextureCache::getInstance()->addImage(file);
  if (texture == nullptr) return nullptr;
  Scale9Sprite* sprite = create();
  sprite->setTexture(texture, rect);
  sprite->setCapInsets(capInsets);
  return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  if (frame == nullptr) return nullptr;
  Scale9Sprite* sprite = create();
  sprite->setSpriteFrame(frame);
  return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName) {
  Scale9Sprite* sprite = create();
  SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(frameName);
  if (frame != nullptr) {
    sprite->setSpriteFrame(frame);
  } else {
    // No sheet has the frame: the table's size of an image of that name, where it knows one.
    sprite->originalSize_ = TextureCache::getInstance()->imageSize(frameName);
    sprite->setContentSize(sprite->originalSize_);
  }
  // Set last, because setSpriteFrame writes the frame's own name; a missing frame keeps the
  // requested name too, so imageName can still report it.
  sprite->frameName_ = frameName;
  return sprite;
}

Scale9Sprite::Scale9Sprite() {
  setAnchorPoint(Point(0.5f, 0.5f));
}

void Scale9Sprite::setTexture(Texture* texture, const Rect& rect) {
  texture_ = texture;
  // A name left from an earlier frame would otherwise win over the texture's key in imageName.
  frameName_.clear();
  rect_ = rect;
  originalSize_ = rect.size;
  setContentSize(rect.size);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
  // A null frame leaves the former picture and size in place.
  if (frame == nullptr) return;
  texture_ = frame->texture();
  frameName_ = frame->name();
  rect_ = frame->rect();
  originalSize_ = frame->originalSize();
  setContentSize(originalSize_);
}

std::string Scale9Sprite::imageName() const {
  if (!frameName_.empty()) return frameName_;
  return texture_ ? texture_->key() : std::string();
}

std::string Scale9Sprite::describeContent() const {
  std::string name = imageName();
  return name.empty() ? std::string() : "image=\"" + name + "\"";
}

}  // namespace stage
