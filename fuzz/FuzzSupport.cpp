/*
 * Cuts an input into numbers and strings through a cursor that stops at the input's end, and gives
 * the targets a temporary folder that is made on first use and held by one static object. A folder
 * that can't be made or a write that fails goes through check, which aborts the process.
 */
#include "FuzzSupport.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifndef GH_FUZZ_RESOURCES_DIR
#define GH_FUZZ_RESOURCES_DIR ""
#endif

namespace ghfuzz {

void check(bool condition, const char* what) {
  if (condition) return;
  stage::flushLog();  // what the client logged before (when a target echoes it)
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

uint8_t Bytes::u8() {
  return pos_ < size_ ? data_[pos_++] : 0;
}

uint16_t Bytes::u16() {
  // Two statements fix the order of the reads, which the operands of one expression would not.
  // With only the byte 0x05 left, high is 0 and the result is 5.
  const uint16_t low = u8();
  const uint16_t high = u8();
  return static_cast<uint16_t>(low | (high << 8));
}

std::string Bytes::take(size_t n) {
  // Clamping n keeps pos_ at or below size_, so remaining() can't wrap round.
  if (n > remaining()) n = remaining();
  std::string out(reinterpret_cast<const char*>(data_ + pos_), n);
  pos_ += n;
  return out;
}

std::string Bytes::rest() {
  return take(remaining());
}

std::string Bytes::untilNul() {
  size_t end = pos_;
  while (end < size_ && data_[end] != 0) ++end;
  std::string out = take(end - pos_);
  if (pos_ < size_) ++pos_;  // the NUL
  return out;
}

namespace {

struct Scratch {
  std::string path;
  Scratch() {
    std::error_code ec;
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    std::string pattern = (base / "ghfuzz-XXXXXX").string();
    // mkdtemp replaces the X's in pattern itself, so path is taken from it afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) check(false, "a scratch folder can be made");
    path = pattern;
  }
  // Runs at a normal exit; abort runs no static destructors, so after a failed check the folder
  // stays.
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

const std::string& scratchDir() {
  static Scratch scratch;
  return scratch.path;
}

std::string scratchFile(const std::string& name) {
  return scratchDir() + "/" + name;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  check(static_cast<bool>(out), "a scratch file can be written");
}

void clearScratch() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(scratchDir(), ec))
    std::filesystem::remove_all(entry.path(), ec);
}

void resourcesFromScratch() {
  stage::FileUtils::getInstance()->setResourceRoot(scratchDir());
}

const char* resourcesDir() {
  return GH_FUZZ_RESOURCES_DIR;
}

}  // namespace ghfuzz
