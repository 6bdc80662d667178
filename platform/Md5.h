#pragma once
// The MD5 message digest (RFC 1321), used for the user system's request signatures.
//
// Feed the message in any number of pieces with update(), then take the digest once with digest()
// or hexDigest() (32 lower-case hexadecimal digits). After the digest is taken the object starts a
// new message. Any thread; one object per message.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class Md5 {
 public:
  using Digest = std::array<uint8_t, 16>;

  Md5() { reset(); }

  void update(const void* data, size_t size);
  void update(const std::string& text) { update(text.data(), text.size()); }

  Digest digest();
  std::string hexDigest();

  // The digest of one whole text, as 32 lower-case hexadecimal digits.
  static std::string hex(const std::string& text);

 private:
  void reset();
  void transform(const uint8_t block[64]);

  uint32_t state_[4];
  uint64_t length_;  // bytes fed so far
  uint8_t buffer_[64];
  size_t buffered_;
};
