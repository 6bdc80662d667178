// The engine log: lines formatted exactly as printf would, kept by a capture at once, and written to
// standard error by the log's writer thread whole and in order.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace {

template <typename... Args>
std::string printfOf(const char* format, Args... args) {
  const int n = std::snprintf(nullptr, 0, format, args...);
  std::string out(static_cast<size_t>(n), '\0');
  std::snprintf(out.data(), out.size() + 1, format, args...);
  return out;
}

// The line the log makes of the format and arguments, against the one printf makes.
#define EXPECT_LOGGED_AS_PRINTF(format, ...)                                                       \
  do {                                                                                             \
    stage::LogCapture capture;                                                                     \
    stage::log(format, __VA_ARGS__);                                                               \
    ASSERT_EQ(1u, capture.lines().size());                                                         \
    EXPECT_EQ(printfOf(format, __VA_ARGS__), capture.lines()[0]) << "format \"" << format << "\""; \
  } while (0)

TEST(Log, LinesAreFormattedAsPrintfFormatsThem) {
  // The conversions the log formats itself, at their limits.
  EXPECT_LOGGED_AS_PRINTF("m_iSessionLen = %d, dataLen =%d", 3120, 5909);
  EXPECT_LOGGED_AS_PRINTF("%d %d %d %i", INT_MIN, INT_MAX, 0, -1);
  EXPECT_LOGGED_AS_PRINTF("%u|%u", 0u, UINT_MAX);
  EXPECT_LOGGED_AS_PRINTF("%ld %lu", LONG_MIN, ULONG_MAX);
  EXPECT_LOGGED_AS_PRINTF("%lld %llu", LLONG_MIN, ULLONG_MAX);
  EXPECT_LOGGED_AS_PRINTF("%zu %zd", SIZE_MAX, static_cast<ssize_t>(-5));
  EXPECT_LOGGED_AS_PRINTF("send  *****************%s", "GH.Heartbeat_req");
  EXPECT_LOGGED_AS_PRINTF("[%s][%c]%%[%s]", "", 'x', "end");
  EXPECT_LOGGED_AS_PRINTF("%s%s%d", "a", "b", 7);
  EXPECT_LOGGED_AS_PRINTF("%s", std::string(5000, 'y').c_str());
  // Everything else goes to the C library, also after conversions the log formats itself.
  EXPECT_LOGGED_AS_PRINTF("%5d|%-4s|%02d", 42, "ab", 7);
  EXPECT_LOGGED_AS_PRINTF("%d then %.3f then %s", 1, 2.5, "x");
  EXPECT_LOGGED_AS_PRINTF("%g %x %lX", 0.125, 255u, 48879ul);
  EXPECT_LOGGED_AS_PRINTF("%s and %08.2f: %s", std::string(3000, 'z').c_str(), 3.14159, "tail");

  stage::LogCapture capture;
  static const char* volatile none = nullptr;  // not known to be null where it is used
  stage::log("name %s", static_cast<const char*>(none));
  stage::log("no conversion at all");
  stage::log("%s", "");
  EXPECT_EQ((std::vector<std::string>{"name (null)", "no conversion at all", ""}), capture.lines());
}

TEST(Log, CapturesNestAndKeepTheirLinesAcrossClear) {
  stage::LogCapture outer;
  stage::log("one %d", 1);
  {
    stage::LogCapture inner;
    stage::log("two");
    EXPECT_EQ(std::vector<std::string>{"two"}, inner.lines());
    inner.clear();
    stage::log("three");
    stage::log("three again");
    EXPECT_EQ(2u, inner.count("three"));
    EXPECT_FALSE(inner.contains("two"));
  }
  stage::log("four");
  EXPECT_EQ((std::vector<std::string>{"one 1", "four"}), outer.lines());
}

// Standard error is put on a pipe for the length of the test; a reader thread takes what comes out
// of it, beginning only after a pause, so that the writer finds the pipe full first.
class StandardErrorOnPipe {
 public:
  explicit StandardErrorOnPipe(std::chrono::milliseconds readerPause) {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[1]);
    reader_ = std::thread([this, readFd = fds[0], readerPause] {
      std::this_thread::sleep_for(readerPause);
      char chunk[65536];
      for (ssize_t n; (n = ::read(readFd, chunk, sizeof chunk)) > 0;)
        text_.append(chunk, static_cast<size_t>(n));
      ::close(readFd);
    });
  }
  ~StandardErrorOnPipe() { restore(); }
  // Puts standard error back; the reader then sees the end of the pipe and stops.
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
    reader_.join();
  }
  const std::string& text() const { return text_; }

 private:
  int saved_ = -1;
  std::thread reader_;
  std::string text_;
};

// More lines than the writer may have waiting (a megabyte), with the output stalled at first:
// callers then wait for the writer, and still nothing is lost, cut or reordered.
TEST(Log, LinesFromManyThreadsReachStandardErrorWholeAndInTheirOrder) {
  constexpr int kThreads = 4;
  constexpr int kLines = 3000;
  const std::string payload(120, 'p');
  StandardErrorOnPipe pipe(std::chrono::milliseconds(100));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &payload] {
      for (int i = 0; i < kLines; ++i)
        stage::logTagged("test", "thread %d line %d %s", t, i, payload.c_str());
    });
  }
  for (std::thread& thread : threads) thread.join();
  stage::flushLog();
  pipe.restore();

  std::istringstream text(pipe.text());
  std::map<int, int> next;  // per thread, the line number expected next
  std::string line;
  int seen = 0;
  while (std::getline(text, line)) {
    int t = -1;
    int i = -1;
    if (std::sscanf(line.c_str(), "test: thread %d line %d ", &t, &i) != 2) continue;
    EXPECT_EQ("test: thread " + std::to_string(t) + " line " + std::to_string(i) + " " + payload, line);
    EXPECT_EQ(next[t], i) << "thread " << t;
    next[t] = i + 1;
    ++seen;
  }
  EXPECT_EQ(kThreads * kLines, seen);
}

}  // namespace
