#pragma once
// Sprite frames by name, loaded from sprite sheets (".plist" property lists) or added one by one.
//
// A sheet lists its frames under "frames" and its image under "metadata" ("realTextureFileName",
// else "textureFileName"; the name is relative to the sheet's folder). Without one the image is the
// sheet's name with ".plist" replaced by ".png". The texture comes from the TextureCache; a
// "metadata" "size" sets its size. Frames of every common sheet layout are read, told apart by their
// keys:
//   - "x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight" (format 0);
//   - "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "rotated", "sourceSize" "{w,h}" (formats 1 and 2);
//   - "textureRect", "spriteOffset", "textureRotated", "spriteSourceSize", "aliases" (format 3).
//
// Rules:
//  - A sheet is loaded once: adding it again while it is loaded changes nothing. A frame name that is
//    already in the cache takes the newer frame.
//  - A missing or unreadable sheet is a log line and loads nothing; a miss in spriteFrameByName is
//    null and a log line. Nothing here crashes on bad resources.
//  - removeSpriteFramesFromFile drops the frames that sheet brought (not those that a later sheet or
//    addSpriteFrame put under the same names); the sheet is then no longer loaded.
//  - The cache holds one reference to each frame; removeUnusedSpriteFrames drops the frames nothing
//    else holds. A sheet whose frames are all gone is no longer loaded.
//  - Main thread only.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/SpriteFrame.h"

namespace stage {

class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();

  void addSpriteFramesWithFile(const std::string& plist);
  void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  // Keeps the frame under the name (it belongs to no sheet).
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);

  // The frame under the name (or under an alias the sheet gave it); null and a log line on a miss.
  SpriteFrame* spriteFrameByName(const std::string& name) const;

  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFramesFromFile(const std::string& plist);
  void removeSpriteFrames();
  void removeUnusedSpriteFrames();

  // For tests and tools.
  bool isSheetLoaded(const std::string& plist) const { return sheets_.count(plist) > 0; }
  std::vector<std::string> loadedSheets() const;  // byte order
  std::vector<std::string> frameNames() const;    // byte order, aliases not included
  bool hasFrame(const std::string& name) const;   // without the miss log line
  size_t frameCount() const { return frames_.size(); }

 private:
  struct Entry {
    RefPtr<SpriteFrame> frame;
    std::string sheet;  // empty for a frame added by itself
  };

  SpriteFrameCache() = default;
  void load(const std::string& plist, const std::string* textureFile);
  void forgetEmptySheets();
  const Entry* find(const std::string& name) const;

  std::map<std::string, Entry> frames_;
  std::map<std::string, std::string> aliases_;  // alias -> frame name
  std::set<std::string> sheets_;
};

}  // namespace stage
