#pragma once
// A texture is its key (the image file's name) and, where known, its size in points. Images are not
// decoded: nothing is drawn.

#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace stage {

class Texture : public Ref {
 public:
  explicit Texture(std::string key, Size size = {}) : key_(std::move(key)), size_(size) {}
  const std::string& key() const { return key_; }
  const Size& size() const { return size_; }
  void setSize(const Size& s) { size_ = s; }

 private:
  std::string key_;
  Size size_;
};

}  // namespace stage
