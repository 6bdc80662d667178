/*
 * Holds what a sheet says about one picture and keeps its texture alive through a counted
 * reference. There are no setters, so sprites can share a frame without seeing it change.
 */
#pragma once
// A named region of a texture, as a sprite sheet lists it.

#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Texture.h"

namespace stage {

class SpriteFrame : public Ref {
 public:
  // When the original width is zero or less, the region's size stands in: a 32 x 16 region then
  // reports 32 x 16.
  SpriteFrame(std::string name, Texture* texture, const Rect& rect, bool rotated = false,
              const Point& offset = {}, const Size& originalSize = {})
      : name_(std::move(name)),
        texture_(texture),
        rect_(rect),
        rotated_(rotated),
        offset_(offset),
        originalSize_(originalSize.width > 0 ? originalSize : rect.size) {}

  const std::string& name() const { return name_; }
  Texture* texture() const { return texture_.get(); }
  const Rect& rect() const { return rect_; }
  bool rotated() const { return rotated_; }
  const Point& offset() const { return offset_; }
  const Size& originalSize() const { return originalSize_; }

 private:
  std::string name_;
  RefPtr<Texture> texture_;
  Rect rect_;
  bool rotated_;
  Point offset_;
  Size originalSize_;
};

}  // namespace stage
