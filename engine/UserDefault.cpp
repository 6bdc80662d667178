#include "engine/UserDefault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include <json/reader.h>
#include <json/writer.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace stage {
namespace {

const char kDefaultFileName[] = "UserDefault.json";

// Writes all of data to fd; false on any error.
bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
  static UserDefault instance;
  return &instance;
}

std::string UserDefault::filePath() const {
  return path_.empty() ? FileUtils::getInstance()->getWritablePath() + kDefaultFileName : path_;
}

void UserDefault::setFilePath(const std::string& path) {
  if (loaded_ && dirty_) flush();
  path_ = path;
  load();
}

void UserDefault::ensureLoaded() {
  if (!loaded_) load();
}

void UserDefault::load() {
  loaded_ = true;
  dirty_ = false;
  values_ = Json::Value(Json::objectValue);
  const std::string path = filePath();

  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT)
      log("UserDefault: cannot read \"%s\": %s; starting empty", path.c_str(), std::strerror(errno));
    return;
  }
  std::ifstream in;
  if (S_ISREG(st.st_mode)) in.open(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    log("UserDefault: cannot read \"%s\"; starting empty", path.c_str());
    return;
  }

  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  const std::string data = text.str();
  Json::Value parsed;
  std::string errors;
  if (!reader->parse(data.data(), data.data() + data.size(), &parsed, &errors) || !parsed.isObject()) {
    log("UserDefault: damaged file \"%s\"; starting empty", path.c_str());
    return;
  }
  values_ = std::move(parsed);
}

bool UserDefault::flush() {
  ensureLoaded();
  const std::string path = filePath();
  const std::string temp = path + ".tmp";

  Json::StreamWriterBuilder builder;
  builder["indentation"] = "  ";
  const std::string data = Json::writeString(builder, values_) + "\n";

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    log("UserDefault: cannot write \"%s\": %s", temp.c_str(), std::strerror(errno));
    return false;
  }
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    log("UserDefault: cannot write \"%s\": %s", path.c_str(), std::strerror(err));
    ::unlink(temp.c_str());
    return false;
  }
  dirty_ = false;
  return true;
}

const Json::Value* UserDefault::find(const std::string& key) {
  ensureLoaded();
  return values_.find(key.data(), key.data() + key.size());
}

void UserDefault::set(const std::string& key, const Json::Value& value) {
  ensureLoaded();
  values_[key] = value;
  dirty_ = true;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
  const Json::Value* v = find(key);
  return v != nullptr && v->isString() ? v->asString() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
  const Json::Value* v = find(key);
  if (v == nullptr || !v->isNumeric() || v->isBool()) return defaultValue;
  if (v->isInt()) return v->asInt();
  double d = v->asDouble();
  if (!std::isfinite(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
    return defaultValue;
  return static_cast<int>(d);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
  const Json::Value* v = find(key);
  if (v == nullptr || !v->isNumeric() || v->isBool()) return defaultValue;
  return static_cast<float>(v->asDouble());
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
  const Json::Value* v = find(key);
  return v != nullptr && v->isBool() ? v->asBool() : defaultValue;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
  set(key, Json::Value(value));
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
  set(key, Json::Value(value));
}
void UserDefault::setFloatForKey(const std::string& key, float value) {
  set(key, Json::Value(static_cast<double>(value)));
}
void UserDefault::setBoolForKey(const std::string& key, bool value) {
  set(key, Json::Value(value));
}

}  // namespace stage
