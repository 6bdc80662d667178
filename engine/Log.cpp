#include "engine/Log.h"

#include <cstdio>

namespace stage {
namespace {

std::mutex& logMutex() {
  static std::mutex m;
  return m;
}
LogCapture*& activeCapture() {
  static LogCapture* capture = nullptr;
  return capture;
}

}  // namespace

void logv(const char* tag, const char* format, va_list args) {
  // One formatting pass for the usual short line; a long one is formatted again into its own buffer.
  char shortLine[512];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(shortLine, sizeof shortLine, format, copy);
  va_end(copy);
  std::string line;
  if (n > 0 && static_cast<size_t>(n) < sizeof shortLine) {
    line.assign(shortLine, static_cast<size_t>(n));
  } else if (n > 0) {
    line.resize(static_cast<size_t>(n));
    std::vsnprintf(line.data(), line.size() + 1, format, args);
  }
  std::lock_guard<std::mutex> lock(logMutex());
  LogCapture* capture = activeCapture();
  if (capture != nullptr) {
    if (capture->echo_) std::fprintf(stderr, "%s: %s\n", tag, line.c_str());
    capture->add(std::move(line));
    return;
  }
  std::fprintf(stderr, "%s: %s\n", tag, line.c_str());
}

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  logv("stage", format, args);
  va_end(args);
}

void logTagged(const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  logv(tag, format, args);
  va_end(args);
}

void logAssertion(const char* message, const char* file, const char* function, int line) {
  log("Assert failed: %s", message);
  log("%s function:%s line:%d", file, function, line);
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
  std::lock_guard<std::mutex> lock(logMutex());
  outer_ = activeCapture();
  activeCapture() = this;
}

LogCapture::~LogCapture() {
  std::lock_guard<std::mutex> lock(logMutex());
  if (activeCapture() == this) activeCapture() = outer_;
}

void LogCapture::add(std::string line) {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.push_back(std::move(line));
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

bool LogCapture::contains(const std::string& text) const {
  return count(text) > 0;
}

size_t LogCapture::count(const std::string& text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  for (const std::string& l : lines_)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
}

}  // namespace stage
