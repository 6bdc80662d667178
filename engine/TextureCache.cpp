#include "engine/TextureCache.h"

#include "engine/Log.h"

namespace stage {

TextureCache* TextureCache::getInstance() {
  static TextureCache instance;
  return &instance;
}

Texture* TextureCache::addImage(const std::string& file) {
  if (file.empty()) {
    log("TextureCache: addImage with an empty name");
    return nullptr;
  }
  auto it = textures_.find(file);
  if (it != textures_.end()) return it->second.get();
  auto texture = RefPtr<Texture>::adopt(new Texture(file));
  Texture* raw = texture.get();
  textures_.emplace(file, std::move(texture));
  return raw;
}

Texture* TextureCache::textureForKey(const std::string& key) const {
  auto it = textures_.find(key);
  return it != textures_.end() ? it->second.get() : nullptr;
}

void TextureCache::removeTexture(Texture* texture) {
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second.get() == texture) {
      textures_.erase(it);
      return;
    }
  }
}

void TextureCache::removeTextureForKey(const std::string& key) {
  textures_.erase(key);
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second->referenceCount() == 1)
      it = textures_.erase(it);
    else
      ++it;
  }
}

void TextureCache::removeAllTextures() {
  // Released after the map is empty, so that nothing reached from a destructor sees a half-cleared
  // cache.
  std::map<std::string, RefPtr<Texture>> old;
  old.swap(textures_);
}

std::vector<std::string> TextureCache::keys() const {
  std::vector<std::string> out;
  out.reserve(textures_.size());
  for (const auto& entry : textures_) out.push_back(entry.first);
  return out;
}

}  // namespace stage
