/*
 * Keeps a texture, a region and optionally a sheet frame in step with the node's content size. The
 * factories make an empty sprite and pass it through the public setters, so both ways of choosing
 * an image follow the same rules. setTexture() and setDisplayFrame() replace each other's state:
 * the first forgets the frame, the second takes texture, region and size from it.
 */
#include "engine/Sprite.h"

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace stage {

Sprite* Sprite::create() {
  return autoreleased(new Sprite());
}

Sprite* Sprite::create(const std::string& file) {
  Texture* texture = TextureCache::getInstance()->addImage(file);
  // No sprite is made when the cache returns no texture, so callers must check for null.
  return texture == nullptr ? nullptr : createWithTexture(texture);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
  Texture* texture = TextureCache::getInstance()->addImage(file);
  return texture == nullptr ? nullptr : createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  if (texture == nullptr) return nullptr;
  return createWithTexture(texture, Rect(Point(), texture->size()));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
  if (texture == nullptr) return nullptr;
  Sprite* sprite = create();
  sprite->setTexture(texture);
  sprite->setTextureRect(rect);
  return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  if (frame == nullptr) return nullptr;
  Sprite* sprite = create();
  sprite->setDisplayFrame(frame);
  return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
  // Unlike the other factories with arguments, this one does not return null for an image it can't
  // find.
  Sprite* sprite = create();
  sprite->setDisplayFrameName(frameName);
  return sprite;
}

Sprite::Sprite() {
  setAnchorPoint(Point(0.5f, 0.5f));
}

void Sprite::setTexture(Texture* texture) {
  texture_ = texture;
  frame_.reset();
  frameName_.clear();
}

void Sprite::setTextureRect(const Rect& rect) {
  rect_ = rect;
  setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
  if (frame == nullptr) return;
  // The frame stays alive until its last use below, even if frame_ held it and is being
  // reassigned.
  RefPtr<SpriteFrame> keep(frame);
  texture_ = frame->texture();
  frame_ = frame;
  frameName_ = frame->name();
  rect_ = frame->rect();
  // A 100 x 80 picture trimmed to 60 x 40 in the sheet keeps a 60 x 40 rectangle but a 100 x 80
  // content size.
  setContentSize(frame->originalSize());
}

void Sprite::setDisplayFrameName(const std::string& frameName) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(frameName);
  if (frame != nullptr) {
    setDisplayFrame(frame);
    frameName_ = frameName;  // the name asked for (it may be an alias of the frame's own)
    return;
  }
  // No sheet has the frame: the size a decoded image of that name would have, where the image-size
  // table knows it.
  texture_.reset();
  frame_.reset();
  frameName_ = frameName;
  const Size size = TextureCache::getInstance()->imageSize(frameName);
  rect_ = Rect(Point(), size);
  setContentSize(size);
}

std::string Sprite::imageName() const {
  // A sprite showing a frame also has a texture, whose key would name the whole sheet, so the
  // frame name goes first.
  if (!frameName_.empty()) return frameName_;
  return texture_ ? texture_->key() : std::string();
}

std::string Sprite::describeContent() const {
  std::string name = imageName();
  return name.empty() ? std::string() : "image=\"" + name + "\"";
}

}  // namespace stage
