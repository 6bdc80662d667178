#pragma once
// Where the engine finds resource files and where it may write.
//
// A resource name ("netTips.xml", "ui/CardIcon.plist") is looked up under each search path in
// order; the first regular file found wins. An absolute path is taken as it is. The host sets the
// search paths at launch (tests point them at fixtures); with none set, names are looked up under the
// current directory.
//
// The writable directory is where the key-value store keeps its file; it defaults to the current
// directory.
//
// The settings are guarded by a mutex, so reads from another thread are safe; the host sets them once
// at launch.

#include <mutex>
#include <string>
#include <vector>

namespace stage {

class FileUtils {
 public:
  static FileUtils* getInstance();

  // One root in place of every search path.
  void setResourceRoot(const std::string& dir);
  void setSearchPaths(const std::vector<std::string>& dirs);
  void addSearchPath(const std::string& dir);
  std::vector<std::string> searchPaths() const;

  // The path of the first file found for the name; an absolute name as it is; the empty text when
  // the name is empty or no file is found.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;
  // The whole file, bytes as they are. A file that is missing or cannot be read gives the empty text
  // and a log line.
  std::string getFileData(const std::string& name) const;
  std::string readWholeFile(const std::string& name) const { return getFileData(name); }

  void setWritablePath(const std::string& dir);
  // Ends with '/' unless it is empty (the current directory).
  std::string getWritablePath() const;

 private:
  FileUtils() = default;
  mutable std::mutex mutex_;
  std::vector<std::string> searchPaths_;
  std::string writablePath_;
};

}  // namespace stage
