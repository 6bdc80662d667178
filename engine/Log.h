#pragma once
// The engine log: printf-style lines, safe from any thread. On the desktop they go to standard error
// (with the tag); a LogCapture in a test keeps them for inspection instead.

#include <cstdarg>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace stage {

// One line under the default tag.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line under a tag of the caller's.
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logv(const char* tag, const char* format, va_list args);

// The assertion log, two lines: "Assert failed: <message>", then "<file> function:<function> line:<line>".
// It never aborts.
void logAssertion(const char* message, const char* file, const char* function, int line);
inline void logAssertion(const char* message, const char* function, int line) {
  logAssertion(message, "stage", function, line);
}
#define STAGE_ASSERT_LOG(cond, message)                                              \
  do {                                                                               \
    if (!(cond)) ::stage::logAssertion((message), __FILE__, __FUNCTION__, __LINE__); \
  } while (0)

// While a LogCapture lives, every line is kept by it (and not printed unless echo is asked for).
// Captures nest; the innermost one receives the lines.
class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  bool contains(const std::string& text) const;  // some line holds the text
  size_t count(const std::string& text) const;   // lines that hold the text
  void clear();

 private:
  friend void logv(const char*, const char*, va_list);
  void add(std::string line);
  bool echo_;
  LogCapture* outer_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace stage
