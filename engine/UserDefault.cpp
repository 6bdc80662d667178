/*
 * Keeps one JSON object in memory as the store and mirrors it in one file. Getters go through
 * find() and setters through set(), and both load the file on first use, so no caller has to load
 * first. Texts are held in memory as the raw bytes that were set; codeTexts() encodes a copy in
 * flush() and decodes the parsed file in load(). set() raises dirty_, and only a completed flush()
 * or a load() lowers it.
 */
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
#include "engine/Utf8.h"

namespace stage {
namespace {

const char kDefaultFileName[] = "UserDefault.json";

// The escape of stored texts: U+FDD0, a Unicode noncharacter, which ordinary text never holds.
const char kEscape[] = "\xEF\xB7\x90";
// Three bytes: sizeof also counts the terminating NUL.
constexpr size_t kEscapeSize = sizeof kEscape - 1;
const char kHex[] = "0123456789ABCDEF";

// Upper case only, as encodeText() writes it; -1 makes decodeText() leave the bytes as they stand.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A text as the file keeps it: valid UTF-8. Well-formed sequences stand as they are; every other
// byte, and each byte of the escape itself, is the escape followed by the byte in two hex digits.
std::string encodeText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t n = utf8SequenceLength(text, i);
    const bool isEscape = n == kEscapeSize && text.compare(i, kEscapeSize, kEscape) == 0;
    if (n > 0 && !isEscape) {
      out.append(text, i, n);
      i += n;
      continue;
    }
    // A stray byte is a run of one, the escape a run of three. Byte FF becomes the escape and
    // "FF", five bytes; the escape itself becomes fifteen. If it were copied plainly, a text
    // holding it before "41" would read back as "A".
    for (size_t k = 0; k < (n > 0 ? n : 1); ++k, ++i) {
      const auto b = static_cast<unsigned char>(text[i]);
      out += kEscape;
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    }
  }
  return out;
}

// The text that was set. The escape counts only when two hex digits follow it; anything else stands
// as it is, so texts of files written before the escape existed read as they were.
std::string decodeText(const std::string& stored) {
  std::string out;
  out.reserve(stored.size());
  for (size_t i = 0; i < stored.size();) {
    // compare() stops at the end of the text, so the length test is what keeps the two digit reads
    // in range.
    if (stored.compare(i, kEscapeSize, kEscape) == 0 && i + kEscapeSize + 2 <= stored.size()) {
      const int high = hexValue(stored[i + kEscapeSize]);
      const int low = hexValue(stored[i + kEscapeSize + 1]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high << 4 | low);
        i += kEscapeSize + 2;
        continue;
      }
    }
    // Also reached by an escape without two digits: its first byte is copied here and the others
    // follow in the next rounds.
    out += stored[i++];
  }
  return out;
}

using TextCoder = std::string (*)(const std::string&);

// The value with every text in it (member names included) passed through the coder, and every number
// that JSON cannot hold (not finite; the reader would reject the whole file) made null.
Json::Value codeTexts(const Json::Value& value, TextCoder code) {
  switch (value.type()) {
    case Json::realValue:
      return std::isfinite(value.asDouble()) ? value : Json::Value();
    case Json::stringValue: {
      const char* begin = nullptr;
      const char* end = nullptr;
      // The pointer pair carries the length, so a NUL byte inside the text is kept.
      value.getString(&begin, &end);
      return Json::Value(code(std::string(begin, end)));
    }
    case Json::arrayValue: {
      Json::Value out(Json::arrayValue);
      for (const Json::Value& item : value) out.append(codeTexts(item, code));
      return out;
    }
    case Json::objectValue: {
      Json::Value out(Json::objectValue);
      for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string name = code(it.name());
        out[name] = codeTexts(*it, code);
      }
      return out;
    }
    default:
      return value;
  }
}

// Writes all of data to fd; false on any error.
bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // write() may take fewer bytes than offered, so each round goes on from what is done.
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

// Built on the first call and shared by all callers. Nothing flushes it at exit: values set after
// the last flush() end with the process.
UserDefault* UserDefault::getInstance() {
  static UserDefault instance;
  return &instance;
}

// Worked out anew on each call, so the default follows the current writable path. No separator is
// added between folder and name.
std::string UserDefault::filePath() const {
  return path_.empty() ? FileUtils::getInstance()->getWritablePath() + kDefaultFileName : path_;
}

void UserDefault::setFilePath(const std::string& path) {
  // Has to come before path_ changes, since flush() asks filePath() where to write.
  if (loaded_ && dirty_) flush();
  path_ = path;
  load();
}

void UserDefault::ensureLoaded() {
  if (!loaded_) load();
}

void UserDefault::load() {
  // Set before anything can fail: each early return below leaves an empty store that counts as
  // loaded, so later calls don't try the file again.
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
  // Opening a FIFO could block, so anything but a regular file stays unopened and takes the
  // "cannot read" path below.
  if (S_ISREG(st.st_mode)) in.open(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    log("UserDefault: cannot read \"%s\"; starting empty", path.c_str());
    return;
  }

  Json::CharReaderBuilder builder;
  // Strict mode also refuses comments, repeated member names and text after the object.
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  const std::string data = text.str();
  Json::Value parsed;
  std::string errors;
  // Valid JSON such as [1] is refused too, because find() and set() need an object. An empty file
  // also ends here.
  if (!reader->parse(data.data(), data.data() + data.size(), &parsed, &errors) || !parsed.isObject()) {
    log("UserDefault: damaged file \"%s\"; starting empty", path.c_str());
    return;
  }
  values_ = codeTexts(parsed, decodeText);
}

bool UserDefault::flush() {
  // Without this, a flush before any other use would replace the saved file with an empty store.
  ensureLoaded();
  const std::string path = filePath();
  const std::string temp = path + ".tmp";

  Json::StreamWriterBuilder builder;
  builder["indentation"] = "  ";
  builder["emitUTF8"] = true;  // the encoded texts are valid UTF-8: written as they are
  const std::string data = Json::writeString(builder, codeTexts(values_, encodeText)) + "\n";

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    log("UserDefault: cannot write \"%s\": %s", temp.c_str(), std::strerror(errno));
    return false;
  }
  // The data must reach the disk before the rename, or a crash could leave the real name on an
  // incomplete file.
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  // Saved now because close() may change errno.
  int err = errno;
  // close() stands first so that it runs even after a failed write.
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

// Null when the key is missing. The pointer leads into values_, so use it before the next set() or
// load().
const Json::Value* UserDefault::find(const std::string& key) {
  ensureLoaded();
  return values_.find(key.data(), key.data() + key.size());
}

void UserDefault::set(const std::string& key, const Json::Value& value) {
  ensureLoaded();
  values_[key] = value;
  // Raised even when the new value equals the old one.
  dirty_ = true;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
  const Json::Value* v = find(key);
  return v != nullptr && v->isString() ? v->asString() : defaultValue;
}

// An integral value in range is returned directly. Otherwise 2.7 gives 2, -2.7 gives -2, and 3e9
// gives the default.
int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
  const Json::Value* v = find(key);
  if (v == nullptr || !v->isNumeric() || v->isBool()) return defaultValue;
  if (v->isInt()) return v->asInt();
  double d = v->asDouble();
  // Converting a double outside int's range is undefined behaviour, so the range is tested before
  // the cast.
  if (!std::isfinite(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
    return defaultValue;
  return static_cast<int>(d);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
  const Json::Value* v = find(key);
  if (v == nullptr || !v->isNumeric() || v->isBool()) return defaultValue;
  return static_cast<float>(v->asDouble());
}

// No conversion from numbers: a stored 1 gives the default, not true.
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
// Widening to double is exact, so the getter's cast gives the same float back. An infinite value
// stays readable in memory; it turns into null only in the copy that flush() writes.
void UserDefault::setFloatForKey(const std::string& key, float value) {
  set(key, Json::Value(static_cast<double>(value)));
}
void UserDefault::setBoolForKey(const std::string& key, bool value) {
  set(key, Json::Value(value));
}

}  // namespace stage
