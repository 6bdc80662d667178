/*
 * Hands out one shared texture per file name and finds image sizes in a JSON table. addImage asks
 * imageSize only when it creates a texture, so a table read later does not resize textures already
 * kept. imageSize reloads the table when the search paths differ from those of the last load, then
 * tries exact names before patterns. The removal methods only give up the cache's own reference.
 */
#include "engine/TextureCache.h"

#include <json/json.h>

#include <memory>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace stage {

namespace {

// Whether the name fits a pattern with one "*".
bool fitsPattern(const std::string& name, const std::string& pattern) {
  // The pattern must contain a star, which loadImageSizes ensures; a second star would count as a
  // plain character of the tail.
  const size_t star = pattern.find('*');
  const std::string head = pattern.substr(0, star);
  const std::string tail = pattern.substr(star + 1);
  // The length test keeps head and tail from sharing characters: "ab*ba" does not fit "aba". The
  // star may also stand for nothing, so "card_*.png" fits "card_.png".
  return name.size() >= head.size() + tail.size() && name.compare(0, head.size(), head) == 0 &&
         name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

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
  // The new texture's first reference passes to the map; the returned pointer is borrowed from it.
  auto texture = RefPtr<Texture>::adopt(new Texture(file, imageSize(file)));
  Texture* raw = texture.get();
  textures_.emplace(file, std::move(texture));
  return raw;
}

Size TextureCache::imageSize(const std::string& name) {
  if (name.empty()) return Size();
  const std::vector<std::string> paths = FileUtils::getInstance()->searchPaths();
  if (!sizesLoaded_ || paths != sizesSearchPaths_) {
    sizesSearchPaths_ = paths;
    loadImageSizes();
  }
  auto exact = sizes_.find(name);
  if (exact != sizes_.end()) return exact->second;
  for (const auto& [pattern, size] : sizePatterns_)
    if (fitsPattern(name, pattern)) return size;
  // The insert succeeds only for a name not yet in the set, which limits the log to one line per
  // name until the next load.
  if (loggedMisses_.insert(name).second)
    log("TextureCache: no size is known for the image \"%s\"", name.c_str());
  return Size();
}

void TextureCache::loadImageSizes() {
  // Set before anything can fail, so that a missing or broken table is not read again on every
  // lookup.
  sizesLoaded_ = true;
  sizes_.clear();
  sizePatterns_.clear();
  loggedMisses_.clear();
  FileUtils* files = FileUtils::getInstance();
  if (files->fullPathForFilename(kImageSizeTable).empty()) return;  // no table: no sizes
  const std::string text = files->getFileData(kImageSizeTable);
  Json::Value table;
  Json::CharReaderBuilder builder;
  std::string errors;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  if (!reader->parse(text.data(), text.data() + text.size(), &table, &errors) || !table.isArray()) {
    log("TextureCache: %s is not an array of image sizes", kImageSizeTable);
    return;
  }
  for (const Json::Value& record : table) {
    // The object test comes first because a lookup by key is valid only on an object; an absent
    // key then reads as null and fails its type test.
    if (!record.isObject() || !record["image"].isString() || !record["width"].isNumeric() ||
        !record["height"].isNumeric()) {
      log("TextureCache: %s has a record without an image, a width and a height", kImageSizeTable);
      continue;
    }
    const std::string image = record["image"].asString();
    const Size size(record["width"].asFloat(), record["height"].asFloat());
    // Repeated exact names keep the last record, whereas among patterns the first that fits wins.
    if (image.find('*') != std::string::npos)
      sizePatterns_.emplace_back(image, size);
    else
      sizes_[image] = size;
  }
}

Texture* TextureCache::textureForKey(const std::string& key) const {
  auto it = textures_.find(key);
  return it != textures_.end() ? it->second.get() : nullptr;
}

// Searches by identity, not by key, so a different texture under the same name is left alone.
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
    // A count of one is the cache's own reference. Textures held by cached sprite frames stay
    // until those frames are dropped.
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
