#pragma once
// Textures by key. A texture's key is the image file name it was added under. Images are not
// decoded: a texture's size is the one the image-size table gives its name (below), else what a
// sprite sheet or the caller sets, else unknown (0 x 0).
//
// The image-size table, kImageSizeTable in the resource search paths ("imageSizes.json"), is a JSON
// array of records {"image": name, "width": w, "height": h}: the size a decoded image of that name
// would have. A name may hold one "*", which stands for any run of characters ("card_*.png"); a
// name is looked up exactly first, then against the patterns in file order (the first that fits
// wins). The table is read on first use and again after the search paths change. A name that the
// table lacks is logged once. Sprites whose frame name no sheet has take their size from the table
// too (see imageSize).
//
// The cache holds one reference to each texture it keeps. Sprites and sprite frames retain the
// textures they use, so a texture removed from the cache lives on while they hold it. Main thread
// only.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "engine/Texture.h"

namespace stage {

class TextureCache {
 public:
  static constexpr const char* kImageSizeTable = "imageSizes.json";

  static TextureCache* getInstance();

  // The texture kept under the name, made and kept if there is none yet. Null only for an empty
  // name (with a log line).
  Texture* addImage(const std::string& file);
  // The texture kept under the key, or null.
  Texture* textureForKey(const std::string& key) const;
  void removeTexture(Texture* texture);
  void removeTextureForKey(const std::string& key);
  // The size the image-size table gives the name, or 0 x 0 (the miss logged once per name; an empty
  // name: 0 x 0, nothing logged).
  Size imageSize(const std::string& name);
  // Drops the textures that nothing but the cache holds.
  void removeUnusedTextures();
  void removeAllTextures();

  // For tests and tools: the keys in byte order.
  std::vector<std::string> keys() const;
  size_t count() const { return textures_.size(); }

 private:
  TextureCache() = default;
  void loadImageSizes();

  std::map<std::string, RefPtr<Texture>> textures_;
  bool sizesLoaded_ = false;
  std::vector<std::string> sizesSearchPaths_;  // the search paths the table was read under
  std::map<std::string, Size> sizes_;
  std::vector<std::pair<std::string, Size>> sizePatterns_;
  std::set<std::string> loggedMisses_;
};

}  // namespace stage
