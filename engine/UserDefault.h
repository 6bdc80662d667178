#pragma once
// The persistent key-value store: text, integer, float and boolean values under text keys.
//
// The file is one JSON object, a member per key, its value typed as it was set:
//   { "guid" : "9f1c", "id" : 3, "bagckground" : 0.5, "GAMEUSERBINDING" : true }
// A getter returns the stored value when its type fits (integers and floats read as each other,
// a float truncated toward zero) and the default otherwise, also for a missing key.
//
// Rules:
//  - The file is read when the store is first used and whenever setFilePath is called; a missing
//    file is an empty store. A file that cannot be read, is not JSON or is not an object is reported
//    in the log and treated as empty (the next flush replaces it).
//  - Setters change the store in memory; flush() writes the whole store: first to "<file>.tmp" in
//    the same folder, synced, then renamed over the file, so the file is always either the old or the
//    new store, never a part of one. A failed write is logged, leaves no temporary file behind and
//    keeps the changes for the next flush.
//  - setFilePath first flushes unsaved changes to the current file, then reads the new one. Without
//    a path set, the file is "UserDefault.json" in FileUtils' writable directory.
//  - Keys and texts are any bytes, and a reload gives back exactly the bytes that were set. The file
//    is UTF-8: a text that is valid UTF-8 is written as it is; in any other text each byte that is
//    not part of a well-formed sequence is written as U+FDD0 (a noncharacter, never in ordinary
//    text) followed by the byte as two upper-case hex digits, and U+FDD0 itself as its three bytes
//    so written. Reading decodes only U+FDD0 followed by two such digits, so files written before
//    this rule read as they were.
//  - A float that is not finite (infinite, not a number) is written as null, which JSON has in its
//    place, and reads back as the default.
//  - Main thread only.

#include <json/value.h>

#include <string>

namespace stage {

class UserDefault {
 public:
  static UserDefault* getInstance();

  std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
  int getIntegerForKey(const std::string& key, int defaultValue = 0);
  float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
  bool getBoolForKey(const std::string& key, bool defaultValue = false);

  void setStringForKey(const std::string& key, const std::string& value);
  void setIntegerForKey(const std::string& key, int value);
  void setFloatForKey(const std::string& key, float value);
  void setBoolForKey(const std::string& key, bool value);

  // Writes the store to its file (see above); false when the write failed.
  bool flush();

  void setFilePath(const std::string& path);
  std::string filePath() const;
  bool hasUnsavedChanges() const { return dirty_; }

 private:
  UserDefault() = default;
  void ensureLoaded();
  void load();
  void set(const std::string& key, const Json::Value& value);
  const Json::Value* find(const std::string& key);

  std::string path_;  // empty: the default file in the writable directory
  bool loaded_ = false;
  bool dirty_ = false;
  Json::Value values_{Json::objectValue};
};

}  // namespace stage
