/*
 * Turns resource names into paths and reads whole files through them. Lookups go through
 * fullPathForFilename, which works on a copy of the search paths, so the mutex is not held while
 * the disk is checked. The setters replace or extend the shared settings under that mutex, and a
 * change affects lookups that take their copy afterwards.
 */
#include "engine/FileUtils.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace stage {
namespace {

// stat follows symbolic links, so a link to a regular file counts, while a directory or a failed
// stat does not.
bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Both "ui" and "ui/" joined with "a.png" give "ui/a.png"; an empty directory leaves the name
// relative to the current directory.
std::string joinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  static FileUtils instance;
  return &instance;
}

void FileUtils::setResourceRoot(const std::string& dir) {
  // Takes no lock here: setSearchPaths locks the mutex, which is not recursive, so locking it
  // twice would be an error.
  setSearchPaths({dir});
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
  std::lock_guard<std::mutex> lock(mutex_);
  searchPaths_ = dirs;
}

void FileUtils::addSearchPath(const std::string& dir) {
  std::lock_guard<std::mutex> lock(mutex_);
  searchPaths_.push_back(dir);
}

std::vector<std::string> FileUtils::searchPaths() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return searchPaths_;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return {};
  if (name.front() == '/') return name;
  std::vector<std::string> dirs = searchPaths();
  // One empty entry makes the loop try the bare name once.
  if (dirs.empty()) dirs.emplace_back();
  for (const std::string& dir : dirs) {
    std::string path = joinPath(dir, name);
    if (isRegularFile(path)) return path;
  }
  return {};
}

// The second check matters for absolute names, which fullPathForFilename returns without looking
// at the disk.
bool FileUtils::isFileExist(const std::string& name) const {
  std::string path = fullPathForFilename(name);
  return !path.empty() && isRegularFile(path);
}

std::string FileUtils::getFileData(const std::string& name) const {
  std::string path = fullPathForFilename(name);
  if (path.empty()) {
    log("FileUtils: no file \"%s\"", name.c_str());
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log("FileUtils: cannot open \"%s\": %s", path.c_str(), std::strerror(errno));
    return {};
  }
  std::ostringstream data;
  data << in.rdbuf();
  // An empty file does not set badbit, so it gives the empty text without a log line.
  if (in.bad()) {
    log("FileUtils: cannot read \"%s\"", path.c_str());
    return {};
  }
  return data.str();
}

void FileUtils::setWritablePath(const std::string& dir) {
  std::lock_guard<std::mutex> lock(mutex_);
  writablePath_ = dir;
  if (!writablePath_.empty() && writablePath_.back() != '/') writablePath_ += '/';
}

std::string FileUtils::getWritablePath() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return writablePath_;
}

}  // namespace stage
