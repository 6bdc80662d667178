#include "engine/Utf8.h"

namespace stage {
namespace {

// Length of the sequence that starts at text[i], or 1 when it is not a valid one.
size_t sequenceLength(const std::string& text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > text.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

}  // namespace

std::vector<std::string> utf8CodePoints(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    size_t n = sequenceLength(text, i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

size_t utf8Length(const std::string& text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); i += sequenceLength(text, i)) ++count;
  return count;
}

}  // namespace stage
