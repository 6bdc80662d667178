#pragma once
// The engine log: printf-style lines, safe from any thread. On the desktop they go to standard error
// (with the tag); a LogCapture in a test keeps them for inspection instead.
//
// A line is formatted once, on the calling thread, into a buffer that thread reuses. Output to
// standard error is written by a writer thread of the log's own, so that a caller does not wait for
// the output itself (only when a megabyte of lines is already waiting for the writer); lines keep the
// order in which they were logged. What is pending is written out when the process exits normally
// (and by flushLog). A capture keeps its lines at once, on the calling thread, so that a test sees
// every line as soon as the call that logged it returns.

#include <cstdarg>
#include <cstddef>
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

// Waits until every line logged before the call has been written to standard error.
void flushLog();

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
  bool echo_;
  LogCapture* outer_;
  // The lines one after the other, and where each one ends. Both keep their room across clear(),
  // so that a capture that is cleared now and then stops allocating. Guarded by the log's mutex.
  std::string text_;
  std::vector<size_t> ends_;
};

}  // namespace stage
