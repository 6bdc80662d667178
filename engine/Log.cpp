#include "engine/Log.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>

namespace stage {
namespace {

// --- formatting

// The line being formatted: a buffer the thread keeps (its size is its room; only the first used
// bytes are the line), so that formatting a line allocates nothing once the buffer is large enough.
class LineWriter {
 public:
  explicit LineWriter(std::string& buffer) : buffer_(buffer) {
    if (buffer_.size() < 256) buffer_.resize(256);
  }
  const char* data() const { return buffer_.data(); }
  size_t size() const { return used_; }
  void reset() { used_ = 0; }

  void put(char c) {
    if (used_ == buffer_.size()) grow(1);
    buffer_[used_++] = c;
  }
  void put(const char* text, size_t n) {
    if (buffer_.size() - used_ < n) grow(n);
    std::memcpy(&buffer_[used_], text, n);
    used_ += n;
  }
  void putDecimal(unsigned long long magnitude, bool negative) {
    char digits[24];
    char* const end = digits + sizeof digits;
    char* p = end;
    do {
      *--p = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (negative) *--p = '-';
    put(p, static_cast<size_t>(end - p));
  }
  void putSigned(long long value) {
    const bool negative = value < 0;
    putDecimal(
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value),
        negative);
  }

  // Any format, through vsnprintf, into the room the buffer has (grown when the line needs more).
  void putPrintf(const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    // The terminator's place after the last character takes the NUL that vsnprintf writes.
    const int n = std::vsnprintf(&buffer_[used_], buffer_.size() - used_ + 1, format, args);
    if (n > 0) {
      const size_t length = static_cast<size_t>(n);
      if (length > buffer_.size() - used_) {
        grow(length);
        std::vsnprintf(&buffer_[used_], length + 1, format, again);
      }
      used_ += length;
    }
    va_end(again);
  }

 private:
  void grow(size_t more) { buffer_.resize(std::max(buffer_.size() * 2, used_ + more)); }

  std::string& buffer_;
  size_t used_ = 0;
};

// Formats as printf does the conversions the engine's callers use: %d, %i and %u, alone or with l,
// ll or z; %s and %c alone; %%. Returns false at the first other conversion (a flag, a width, a
// precision, another letter), having written part of the line: the caller then formats the whole
// line with vsnprintf instead.
bool putPlain(LineWriter& out, const char* f, va_list args) {
  for (;;) {
    const char* run = f;
    f += std::strcspn(f, "%");
    out.put(run, static_cast<size_t>(f - run));
    if (*f == '\0') return true;
    ++f;
    int longs = 0;
    bool size = false;
    if (*f == 'l') {
      ++longs;
      if (*++f == 'l') {
        ++longs;
        ++f;
      }
    } else if (*f == 'z') {
      size = true;
      ++f;
    }
    const bool modified = longs > 0 || size;
    switch (*f) {
      case 'd':
      case 'i':
        if (size) {
          out.putSigned(va_arg(args, std::make_signed_t<size_t>));
        } else if (longs == 2) {
          out.putSigned(va_arg(args, long long));
        } else if (longs == 1) {
          out.putSigned(va_arg(args, long));
        } else {
          out.putSigned(va_arg(args, int));
        }
        break;
      case 'u':
        if (size) {
          out.putDecimal(va_arg(args, size_t), false);
        } else if (longs == 2) {
          out.putDecimal(va_arg(args, unsigned long long), false);
        } else if (longs == 1) {
          out.putDecimal(va_arg(args, unsigned long), false);
        } else {
          out.putDecimal(va_arg(args, unsigned), false);
        }
        break;
      case 's': {
        if (modified) return false;
        const char* text = va_arg(args, const char*);
        if (text == nullptr) text = "(null)";
        out.put(text, std::strlen(text));
        break;
      }
      case 'c':
        if (modified) return false;
        out.put(static_cast<char>(va_arg(args, int)));
        break;
      case '%':
        if (modified) return false;
        out.put('%');
        break;
      default:
        return false;
    }
    ++f;
  }
}

// --- where the lines go

struct Sink {
  std::mutex mutex;
  LogCapture* capture = nullptr;

  // Output to standard error, handed to the writer thread.
  std::string pending;              // lines not yet taken by the writer
  std::string writing;              // the writer's batch; the writer's alone, outside the lock
  uint64_t queued = 0;              // bytes ever added to pending
  uint64_t written = 0;             // bytes ever written out
  bool started = false;             // the writer has been started
  bool writerIdle = false;          // the writer waits for lines
  bool stopping = false;            // the process is ending: the writer empties pending and ends
  bool direct = false;              // no writer (it has ended or could not start): callers write
  std::condition_variable wake;     // the writer: lines or the stop
  std::condition_variable flushed;  // flushLog: the writer has written
  std::thread writer;
};

// How much output may wait for the writer. A caller that finds more waits until the writer has
// written it, so that a log that outruns its output holds a bounded amount of memory.
constexpr size_t kMaxPending = 1 << 20;

// Never destroyed: threads may still log while the process ends.
Sink& sink() {
  static Sink* const s = new Sink();
  return *s;
}

void writeOut(const char* data, size_t size) {
  std::fwrite(data, 1, size, stderr);
  std::fflush(stderr);
}

void writerLoop() {
  pthread_setname_np(pthread_self(), "gh-log");
  Sink& s = sink();
  std::unique_lock<std::mutex> lock(s.mutex);
  for (;;) {
    while (s.pending.empty() && !s.stopping) {
      s.writerIdle = true;
      s.wake.wait(lock);
    }
    s.writerIdle = false;
    if (s.pending.empty()) break;
    s.writing.swap(s.pending);
    const uint64_t upTo = s.queued;
    lock.unlock();
    writeOut(s.writing.data(), s.writing.size());
    s.writing.clear();
    lock.lock();
    s.written = upTo;
    s.flushed.notify_all();
  }
  // From here on every line is written by the thread that logs it.
  s.direct = true;
  s.flushed.notify_all();
}

void stopWriter() {
  Sink& s = sink();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.started || s.stopping) return;
    s.stopping = true;
    s.wake.notify_one();
  }
  s.writer.join();
}

// Under the sink's lock: until the writer has written everything queued up to target (or the sink
// writes directly).
void waitWritten(Sink& s, std::unique_lock<std::mutex>& lock, uint64_t target) {
  s.flushed.wait(lock, [&] { return s.direct || s.written >= target; });
}

// Under the sink's lock: "<tag>: <text>\n" to standard error.
void output(Sink& s, std::unique_lock<std::mutex>& lock, const char* tag, const char* text, size_t size) {
  const size_t before = s.pending.size();
  s.pending.append(tag).append(": ").append(text, size).push_back('\n');
  if (s.direct) {  // nothing is pending then but this line
    writeOut(s.pending.data(), s.pending.size());
    s.pending.clear();
    return;
  }
  s.queued += s.pending.size() - before;
  if (!s.started) {
    s.started = true;
    try {
      s.writer = std::thread(writerLoop);
      std::atexit(stopWriter);
    } catch (const std::system_error&) {
      s.direct = true;
      writeOut(s.pending.data(), s.pending.size());
      s.pending.clear();
      return;
    }
  }
  if (s.writerIdle) {
    s.writerIdle = false;
    s.wake.notify_one();
  }
  if (s.pending.size() >= kMaxPending) waitWritten(s, lock, s.queued);
}

}  // namespace

void logv(const char* tag, const char* format, va_list args) {
  thread_local std::string buffer;
  LineWriter text(buffer);
  va_list again;
  va_copy(again, args);
  if (!putPlain(text, format, args)) {
    text.reset();
    text.putPrintf(format, again);
  }
  va_end(again);

  Sink& s = sink();
  std::unique_lock<std::mutex> lock(s.mutex);
  if (LogCapture* capture = s.capture) {
    capture->text_.append(text.data(), text.size());
    capture->ends_.push_back(capture->text_.size());
    if (!capture->echo_) return;
  }
  output(s, lock, tag, text.data(), text.size());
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

void flushLog() {
  Sink& s = sink();
  std::unique_lock<std::mutex> lock(s.mutex);
  waitWritten(s, lock, s.queued);
}

void logAssertion(const char* message, const char* file, const char* function, int line) {
  log("Assert failed: %s", message);
  log("%s function:%s line:%d", file, function, line);
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
  Sink& s = sink();
  std::lock_guard<std::mutex> lock(s.mutex);
  outer_ = s.capture;
  s.capture = this;
}

LogCapture::~LogCapture() {
  Sink& s = sink();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.capture == this) s.capture = outer_;
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard<std::mutex> lock(sink().mutex);
  std::vector<std::string> out;
  out.reserve(ends_.size());
  size_t begin = 0;
  for (size_t end : ends_) {
    out.emplace_back(text_, begin, end - begin);
    begin = end;
  }
  return out;
}

bool LogCapture::contains(const std::string& text) const {
  return count(text) > 0;
}

size_t LogCapture::count(const std::string& text) const {
  std::lock_guard<std::mutex> lock(sink().mutex);
  const std::string_view all(text_);
  size_t n = 0;
  size_t begin = 0;
  for (size_t end : ends_) {
    if (all.substr(begin, end - begin).find(text) != std::string_view::npos) ++n;
    begin = end;
  }
  return n;
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> lock(sink().mutex);
  text_.clear();
  ends_.clear();
}

}  // namespace stage
