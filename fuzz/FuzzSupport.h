#pragma once
// What the fuzz targets share: a reader over the input's bytes, a scratch folder for the files a
// target writes, and the check that ends the run when a property does not hold.
//
// Every target defines LLVMFuzzerTestOneInput. Built with GH_FUZZ (clang) it is a libFuzzer binary;
// otherwise CorpusMain.cpp feeds it every file of its corpus once (see fuzz/README.md).

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace ghfuzz {

// Ends the run (abort) with the message on standard error when the condition is false: libFuzzer
// keeps the input as a crash, the corpus replay fails its test.
void check(bool condition, const char* what);
#define GH_FUZZ_CHECK(cond) ::ghfuzz::check((cond), #cond " (" __FILE__ ":" GH_FUZZ_STR(__LINE__) ")")
#define GH_FUZZ_STR(x) GH_FUZZ_STR2(x)
#define GH_FUZZ_STR2(x) #x

// Reads an input front to back; past its end every read gives zeros or nothing.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t remaining() const { return size_ - pos_; }
  uint8_t u8();
  uint16_t u16();  // little-endian
  // Up to n bytes.
  std::string take(size_t n);
  // Everything not read yet.
  std::string rest();
  // The bytes up to the next NUL (which is consumed) or the end.
  std::string untilNul();

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A folder of this process for the files the targets write (in /dev/shm when it is there, so that
// syncing a file costs nothing), removed when the process ends.
const std::string& scratchDir();
// scratchDir() + "/" + name.
std::string scratchFile(const std::string& name);
void writeFile(const std::string& path, const std::string& bytes);
// Removes every file of the scratch folder.
void clearScratch();
// Points the engine's resource lookup at the scratch folder (for the targets whose input is files).
void resourcesFromScratch();

// The shipped resources (the build passes the repository's Resources folder).
const char* resourcesDir();

}  // namespace ghfuzz
