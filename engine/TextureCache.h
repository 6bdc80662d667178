#pragma once
// Textures by key. A texture's key is the image file name it was added under; images are not
// decoded, so a texture's size stays unknown (0 x 0) unless a sprite sheet or the caller sets it.
//
// The cache holds one reference to each texture it keeps. Sprites and sprite frames retain the
// textures they use, so a texture removed from the cache lives on while they hold it. Main thread
// only.

#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Texture.h"

namespace stage {

class TextureCache {
 public:
  static TextureCache* getInstance();

  // The texture kept under the name, made and kept if there is none yet. Null only for an empty
  // name (with a log line).
  Texture* addImage(const std::string& file);
  // The texture kept under the key, or null.
  Texture* textureForKey(const std::string& key) const;
  void removeTexture(Texture* texture);
  void removeTextureForKey(const std::string& key);
  // Drops the textures that nothing but the cache holds.
  void removeUnusedTextures();
  void removeAllTextures();

  // For tests and tools: the keys in byte order.
  std::vector<std::string> keys() const;
  size_t count() const { return textures_.size(); }

 private:
  TextureCache() = default;
  std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace stage
