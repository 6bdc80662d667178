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

void appendDecimal(std::string& out, unsigned long long magnitude, bool negative) {
  char digits[24];
  char* const end = digits + sizeof digits;
  char* p = end;
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--p = '-';
  out.append(p, static_cast<size_t>(end - p));
}

void appendSigned(std::string& out, long long value) {
  const bool negative = value < 0;
  const unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  appendDecimal(out, magnitude, negative);
}

// Formats as printf does the conversions the engine's callers use: %d, %i and %u, alone or with l,
// ll or z; %s and %c alone; %%. Returns false at the first other conversion (a flag, a width, a
// precision, another letter), having appended part of the line: the caller then formats the whole
// line with vsnprintf instead.
bool appendPlain(std::string& out, const char* f, va_list args) {
  for (;;) {
    const char* percent = std::strchr(f, '%');
    if (percent == nullptr) {
      out.append(f);
      return true;
    }
    out.append(f, static_cast<size_t>(percent - f));
    f = percent + 1;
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
          appendSigned(out, va_arg(args, std::make_signed_t<size_t>));
        } else if (longs == 2) {
          appendSigned(out, va_arg(args, long long));
        } else if (longs == 1) {
          appendSigned(out, va_arg(args, long));
        } else {
          appendSigned(out, va_arg(args, int));
        }
        break;
      case 'u':
        if (size) {
          appendDecimal(out, va_arg(args, size_t), false);
        } else if (longs == 2) {
          appendDecimal(out, va_arg(args, unsigned long long), false);
        } else if (longs == 1) {
          appendDecimal(out, va_arg(args, unsigned long), false);
        } else {
          appendDecimal(out, va_arg(args, unsigned), false);
        }
        break;
      case 's': {
        if (modified) return false;
        const char* text = va_arg(args, const char*);
        out.append(text != nullptr ? text : "(null)");
        break;
      }
      case 'c':
        if (modified) return false;
        out.push_back(static_cast<char>(va_arg(args, int)));
        break;
      case '%':
        if (modified) return false;
        out.push_back('%');
        break;
      default:
        return false;
    }
    ++f;
  }
}

// Any format, through vsnprintf, into the room the buffer already has when the line fits.
void appendPrintf(std::string& out, const char* format, va_list args) {
  const size_t at = out.size();
  va_list again;
  va_copy(again, args);
  out.resize(std::max(out.capacity(), at + 256));
  // The terminator's place after the last character may take the NUL that vsnprintf writes.
  const int n = std::vsnprintf(&out[at], out.size() - at + 1, format, args);
  if (n < 0) {
    out.resize(at);
  } else if (at + static_cast<size_t>(n) <= out.size()) {
    out.resize(at + static_cast<size_t>(n));
  } else {
    out.resize(at + static_cast<size_t>(n));
    std::vsnprintf(&out[at], static_cast<size_t>(n) + 1, format, again);
  }
  va_end(again);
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

// Under the sink's lock.
void output(Sink& s, const std::string& line) {
  if (s.direct) {
    writeOut(line.data(), line.size());
    return;
  }
  s.pending += line;
  s.queued += line.size();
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
}

}  // namespace

void logv(const char* tag, const char* format, va_list args) {
  // The line as standard error gets it: "<tag>: <text>\n"; a capture keeps the text alone.
  thread_local std::string line;
  line.assign(tag).append(": ");
  const size_t textAt = line.size();
  va_list again;
  va_copy(again, args);
  if (!appendPlain(line, format, args)) {
    line.resize(textAt);
    appendPrintf(line, format, again);
  }
  va_end(again);
  line.push_back('\n');

  Sink& s = sink();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (LogCapture* capture = s.capture) {
    capture->text_.append(line, textAt, line.size() - textAt - 1);
    capture->ends_.push_back(capture->text_.size());
    if (!capture->echo_) return;
  }
  output(s, line);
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
  const uint64_t target = s.queued;
  s.flushed.wait(lock, [&] { return s.direct || s.written >= target; });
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
