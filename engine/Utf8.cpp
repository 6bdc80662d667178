#include "engine/Utf8.h"

namespace stage {
namespace {

bool byteIn(const std::string& text, size_t i, unsigned low, unsigned high) {
  if (i >= text.size()) return false;
  const auto b = static_cast<unsigned char>(text[i]);
  return b >= low && b <= high;
}

// One code point: a well-formed sequence, or a single byte.
size_t pointLength(const std::string& text, size_t i) {
  const size_t n = utf8SequenceLength(text, i);
  return n == 0 ? 1 : n;
}

}  // namespace

size_t utf8SequenceLength(const std::string& text, size_t i) {
  if (i >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return byteIn(text, i + 1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // E0 needs A0-BF next (no overlong form), ED needs 80-9F (no surrogate).
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;
    return byteIn(text, i + 1, low, high) && byteIn(text, i + 2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // F0 needs 90-BF next (no overlong form), F4 needs 80-8F (nothing above U+10FFFF).
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
    return byteIn(text, i + 1, low, high) && byteIn(text, i + 2, 0x80, 0xBF) &&
                   byteIn(text, i + 3, 0x80, 0xBF)
               ? 4
               : 0;
  }
  return 0;
}

std::vector<std::string> utf8CodePoints(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const size_t n = pointLength(text, i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

size_t utf8Length(const std::string& text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); i += pointLength(text, i)) ++count;
  return count;
}

}  // namespace stage
