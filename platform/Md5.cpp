/*
 * Cuts the input into 64-byte blocks and mixes each into four 32-bit state words, while an
 * incomplete block waits in buffer_ for the next update. Finishing sends the padding through that
 * same update path, so the last blocks need no code of their own, then writes out the state and
 * resets the object. The one-call form runs a whole text through a temporary object.
 */
#include "platform/Md5.h"

#include <algorithm>
#include <cstring>

namespace {

// T[i] = floor(2^32 * |sin(i + 1)|), the additive constants of the 64 steps.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left-rotation amounts, four per round.
constexpr unsigned kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n must stay within 1 to 31, since a shift by 32 is undefined; kShift holds 4 to 23.
inline uint32_t rotateLeft(uint32_t x, unsigned n) {
  return (x << n) | (x >> (32 - n));
}

}  // namespace

// buffer_ needs no clearing, because buffered_ bounds what is read from it.
void Md5::reset() {
  state_[0] = 0x67452301;
  state_[1] = 0xefcdab89;
  state_[2] = 0x98badcfe;
  state_[3] = 0x10325476;
  length_ = 0;
  buffered_ = 0;
}

void Md5::transform(const uint8_t block[64]) {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) {
    // Built by shifts, lowest byte first, so the result depends on neither the host's byte order
    // nor the block's alignment: 01 02 03 04 gives 0x04030201.
    x[i] = static_cast<uint32_t>(block[i * 4]) | (static_cast<uint32_t>(block[i * 4 + 1]) << 8) |
           (static_cast<uint32_t>(block[i * 4 + 2]) << 16) | (static_cast<uint32_t>(block[i * 4 + 3]) << 24);
  }
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (unsigned i = 0; i < 64; ++i) {
    unsigned round = i / 16;
    uint32_t f;
    unsigned word;
    switch (round) {
      case 0:
        f = (b & c) | (~b & d);
        word = i;
        break;
      case 1:
        f = (b & d) | (c & ~d);
        // Step 16 reads word 1 (81 % 16) and step 17 word 6; the odd multiplier makes the round
        // read each of the 16 words once.
        word = (5 * i + 1) % 16;
        break;
      case 2:
        f = b ^ c ^ d;
        word = (3 * i + 5) % 16;
        break;
      default:
        f = c ^ (b | ~d);
        word = (7 * i) % 16;
        break;
    }
    uint32_t next = b + rotateLeft(a + f + kSine[i] + x[word], kShift[round][i % 4]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

void Md5::update(const void* data, size_t size) {
  const uint8_t* in = static_cast<const uint8_t*>(data);
  length_ += size;
  if (buffered_ > 0) {
    // With 60 bytes waiting and 10 arriving, take is 4: that completes and transforms the block,
    // and the other 6 are buffered below.
    size_t take = std::min(size, sizeof buffer_ - buffered_);
    std::memcpy(buffer_ + buffered_, in, take);
    buffered_ += take;
    in += take;
    size -= take;
    if (buffered_ < sizeof buffer_) return;
    transform(buffer_);
    buffered_ = 0;
  }
  for (; size >= 64; in += 64, size -= 64) transform(in);
  if (size > 0) {
    std::memcpy(buffer_, in, size);
    buffered_ = size;
  }
}

Md5::Digest Md5::digest() {
  // Padding: one 1 bit, zeros up to 56 bytes modulo 64, then the message length in bits
  // (little-endian, 64 bits).
  uint64_t bits = length_ * 8;
  uint8_t pad[72] = {0x80};
  // With 3 bytes buffered, 53 of padding and 8 of length fill one block; with 60, 60 and 8 reach
  // the end of a second. The longest case, 56 buffered, needs 64 + 8 = 72 bytes, the size of pad.
  size_t padLength = (buffered_ < 56 ? 56 : 120) - buffered_;
  for (int i = 0; i < 8; ++i) pad[padLength + i] = static_cast<uint8_t>(bits >> (8 * i));
  // bits had to be computed before this call, as update adds the padding to length_ too.
  update(pad, padLength + 8);

  Digest out;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[i * 4 + j] = static_cast<uint8_t>(state_[i] >> (8 * j));
  reset();
  return out;
}

std::string Md5::hexDigest() {
  static const char kDigits[] = "0123456789abcdef";
  Digest d = digest();
  std::string text;
  text.reserve(32);
  for (uint8_t byte : d) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0f];
  }
  return text;
}

std::string Md5::hex(const std::string& text) {
  Md5 md5;
  md5.update(text);
  return md5.hexDigest();
}
