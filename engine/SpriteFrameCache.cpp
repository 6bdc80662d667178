/*
 * Reads sprite sheets into named frames and hands them out by name or alias. load() finds the
 * texture, converts each frame from whichever layout it uses, and files it in frames_ with the
 * sheet it came from. That origin drives removal by sheet. The removals of single, unused or
 * per-sheet frames end in forgetEmptySheets(), which brings aliases_ and sheets_ back in line with
 * frames_.
 */
#include "engine/SpriteFrameCache.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/TextureCache.h"

namespace stage {
namespace {

// A missing key or a value that is not a number, such as a numeric string, reads as 0.
float number(const Json::Value& dict, const char* key) {
  const Json::Value& v = dict[key];
  return v.isNumeric() ? v.asFloat() : 0.0f;
}

std::string text(const Json::Value& dict, const char* key) {
  const Json::Value& v = dict[key];
  return v.isString() ? v.asString() : std::string();
}

bool flag(const Json::Value& dict, const char* key) {
  const Json::Value& v = dict[key];
  // Sheets may write a flag as a boolean or a number, where 1 counts as true; a string reads as
  // false.
  return v.isBool() ? v.asBool() : (v.isNumeric() && v.asDouble() != 0);
}

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // The slash is kept so that a file name can be appended directly: "ui/menu.plist" gives "ui/",
  // and a bare name gives an empty string.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string textureNameFor(const std::string& plist, const Json::Value& metadata) {
  std::string name = text(metadata, "realTextureFileName");
  if (name.empty()) name = text(metadata, "textureFileName");
  // A relative name is taken from the sheet's own folder: "menu.png" listed in "ui/menu.plist"
  // becomes "ui/menu.png".
  if (!name.empty()) return name.front() == '/' ? name : folderOf(plist) + name;
  const std::string suffix = ".plist";
  if (plist.size() >= suffix.size() &&
      plist.compare(plist.size() - suffix.size(), suffix.size(), suffix) == 0)
    return plist.substr(0, plist.size() - suffix.size()) + ".png";
  // The result is never empty: without metadata "ui/menu.plist" gives "ui/menu.png", and "ui/menu"
  // gives the same.
  return plist + ".png";
}

struct FrameData {
  Rect rect;
  bool rotated = false;
  Point offset;
  Size original;
  std::vector<std::string> aliases;
};

// Reads one frame of any of the common layouts; false when its keys match none of them.
bool readFrame(const Json::Value& f, FrameData* out) {
  // The layouts are told apart by their keys alone, and this is the only one from which aliases
  // are read.
  if (f.isMember("textureRect")) {
    PropertyList::rectFromString(text(f, "textureRect"), &out->rect);
    PropertyList::pointFromString(text(f, "spriteOffset"), &out->offset);
    PropertyList::sizeFromString(text(f, "spriteSourceSize"), &out->original);
    out->rotated = flag(f, "textureRotated");
    for (const Json::Value& a : f["aliases"])
      if (a.isString()) out->aliases.push_back(a.asString());
    return true;
  }
  if (f.isMember("frame")) {
    PropertyList::rectFromString(text(f, "frame"), &out->rect);
    PropertyList::pointFromString(text(f, "offset"), &out->offset);
    PropertyList::sizeFromString(text(f, "sourceSize"), &out->original);
    out->rotated = flag(f, "rotated");
    return true;
  }
  if (f.isMember("x") && f.isMember("width")) {
    out->rect = Rect(number(f, "x"), number(f, "y"), number(f, "width"), number(f, "height"));
    out->offset = Point(number(f, "offsetX"), number(f, "offsetY"));
    // Sizes may be negative here, and SpriteFrame would take a negative width as missing; -64
    // becomes 64.
    out->original = Size(std::fabs(number(f, "originalWidth")), std::fabs(number(f, "originalHeight")));
    return true;
  }
  return false;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  static SpriteFrameCache instance;
  return &instance;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  load(plist, nullptr);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
  load(plist, &textureFile);
}

void SpriteFrameCache::load(const std::string& plist, const std::string* textureFile) {
  // A loaded sheet is not read again, even when another texture file is passed.
  if (sheets_.count(plist) > 0) return;
  Json::Value sheet = PropertyList::readFile(plist);
  const Json::Value& frames = sheet.isObject() ? sheet["frames"] : Json::Value::nullSingleton();
  if (!frames.isObject()) {
    log("SpriteFrameCache: \"%s\" is not a sprite sheet, no frames loaded", plist.c_str());
    // sheets_ is left untouched, so a later call tries the file again.
    return;
  }
  const Json::Value& metadata = sheet["metadata"];
  // A null or empty texture file means that the name comes from the sheet.
  std::string textureName = textureFile != nullptr && !textureFile->empty()
                                ? *textureFile
                                : textureNameFor(plist, metadata.isObject() ? metadata : Json::Value());
  Texture* texture = TextureCache::getInstance()->addImage(textureName);
  Size sheetSize;
  if (metadata.isObject() && PropertyList::sizeFromString(text(metadata, "size"), &sheetSize))
    texture->setSize(sheetSize);

  for (const std::string& name : frames.getMemberNames()) {
    FrameData data;
    // One unreadable frame does not stop the others from loading.
    if (!frames[name].isObject() || !readFrame(frames[name], &data)) {
      log("SpriteFrameCache: \"%s\": frame \"%s\" has no known layout, skipped", plist.c_str(), name.c_str());
      continue;
    }
    auto frame = RefPtr<SpriteFrame>::adopt(
        new SpriteFrame(name, texture, data.rect, data.rotated, data.offset, data.original));
    // A name already in use goes to the newer sheet, so removing the older sheet later leaves this
    // frame in place.
    frames_[name] = Entry{frame, plist};
    for (const std::string& alias : data.aliases) aliases_[alias] = name;
  }
  sheets_.insert(plist);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (frame == nullptr || name.empty()) return;
  // The empty sheet name marks a frame added by hand, which keeps no sheet listed as loaded.
  frames_[name] = Entry{frame, std::string()};
}

const SpriteFrameCache::Entry* SpriteFrameCache::find(const std::string& name) const {
  auto it = frames_.find(name);
  // Real names win over aliases. An alias is followed for one step only, and one whose frame is
  // gone counts as a miss.
  if (it == frames_.end()) {
    auto alias = aliases_.find(name);
    if (alias != aliases_.end()) it = frames_.find(alias->second);
  }
  return it != frames_.end() ? &it->second : nullptr;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
  const Entry* e = find(name);
  if (e == nullptr) {
    log("SpriteFrameCache: frame \"%s\" not found", name.c_str());
    return nullptr;
  }
  // The pointer is borrowed from the map, so a caller that keeps the frame must hold its own
  // reference.
  return e->frame.get();
}

bool SpriteFrameCache::hasFrame(const std::string& name) const {
  // Going through find() directly avoids the log line that a failed lookup writes.
  return find(name) != nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  auto alias = aliases_.find(name);
  frames_.erase(alias != aliases_.end() ? alias->second : name);
  forgetEmptySheets();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  std::vector<RefPtr<SpriteFrame>> dropped;  // released once the maps are consistent again
  for (auto it = frames_.begin(); it != frames_.end();) {
    if (it->second.sheet == plist) {
      dropped.push_back(it->second.frame);
      it = frames_.erase(it);
    } else {
      ++it;
    }
  }
  sheets_.erase(plist);
  forgetEmptySheets();
}

void SpriteFrameCache::removeSpriteFrames() {
  std::map<std::string, Entry> old;
  // The old frames are released at the end of the function, when the cache is already empty.
  old.swap(frames_);
  aliases_.clear();
  sheets_.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  std::vector<RefPtr<SpriteFrame>> dropped;
  for (auto it = frames_.begin(); it != frames_.end();) {
    // A count of 1 means that only this map holds the frame. It is moved, not copied, into dropped
    // and released after the clean-up.
    if (it->second.frame->referenceCount() == 1) {
      dropped.push_back(std::move(it->second.frame));
      it = frames_.erase(it);
    } else {
      ++it;
    }
  }
  forgetEmptySheets();
}

void SpriteFrameCache::forgetEmptySheets() {
  // Aliases of erased frames go first, then sheets with no frame left. Taking a sheet out of
  // sheets_ is what lets load() read it again.
  for (auto it = aliases_.begin(); it != aliases_.end();) {
    if (frames_.count(it->second) == 0)
      it = aliases_.erase(it);
    else
      ++it;
  }
  std::set<std::string> alive;
  for (const auto& entry : frames_)
    if (!entry.second.sheet.empty()) alive.insert(entry.second.sheet);
  for (auto it = sheets_.begin(); it != sheets_.end();) {
    if (alive.count(*it) == 0)
      it = sheets_.erase(it);
    else
      ++it;
  }
}

std::vector<std::string> SpriteFrameCache::loadedSheets() const {
  return {sheets_.begin(), sheets_.end()};
}

std::vector<std::string> SpriteFrameCache::frameNames() const {
  std::vector<std::string> out;
  out.reserve(frames_.size());
  // Aliases are not listed, and the names come out in the map's sorted order.
  for (const auto& entry : frames_) out.push_back(entry.first);
  return out;
}

}  // namespace stage
