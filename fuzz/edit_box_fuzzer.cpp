// The edit box's length limit: texts typed into a box with a maximum length and an input mode.
//
// Input: byte 0 gives the maximum length (its value modulo 40, minus 4: 0 or less is no limit),
// byte 1 the input mode (modulo 3: any, numeric, single line); the rest are the texts typed one
// after another, separated by NUL bytes.
//
// Checked after every typing, against a plain UTF-8 reading (RFC 3629: a byte that does not begin a
// well-formed sequence is a code point of its own): the text is a prefix of the old text followed by
// what the mode lets through, it holds at most the maximum of code points, it does not end inside a
// well-formed sequence, and it is the longest such prefix.

#include <string>

#include "FuzzSupport.h"
#include "engine/EditBox.h"
#include "engine/Log.h"

namespace {

// The length of the well-formed sequence at t[i], or 1.
size_t sequenceAt(const std::string& t, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(t[k]); };
  const auto cont = [&](size_t k, unsigned lo, unsigned hi) {
    return k < t.size() && b(k) >= lo && b(k) <= hi;
  };
  const unsigned lead = b(i);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return cont(i + 1, 0x80, 0xBF) ? 2 : 1;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned lo = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned hi = lead == 0xED ? 0x9F : 0xBF;
    return cont(i + 1, lo, hi) && cont(i + 2, 0x80, 0xBF) ? 3 : 1;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned lo = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned hi = lead == 0xF4 ? 0x8F : 0xBF;
    return cont(i + 1, lo, hi) && cont(i + 2, 0x80, 0xBF) && cont(i + 3, 0x80, 0xBF) ? 4 : 1;
  }
  return 1;
}

std::string admitted(const std::string& typed, stage::EditBoxInputMode mode) {
  std::string out;
  for (char c : typed) {
    if (mode == stage::EditBoxInputMode::Numeric && (c < '0' || c > '9')) continue;
    if (mode == stage::EditBoxInputMode::SingleLine && (c == '\n' || c == '\r')) continue;
    out += c;
  }
  return out;
}

// The longest prefix of t of at most max code points.
std::string cut(const std::string& t, int max) {
  size_t end = 0;
  for (int points = 0; end < t.size() && points < max; ++points) end += sequenceAt(t, end);
  return t.substr(0, end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  stage::LogCapture log;
  ghfuzz::Bytes in(data, size);
  const int maxLength = in.u8() % 40 - 4;
  const auto mode = static_cast<stage::EditBoxInputMode>(in.u8() % 3);
  stage::RefPtr<stage::EditBox> box(stage::EditBox::create(stage::Size(300, 40), nullptr));
  box->setMaxLength(maxLength);
  box->setInputMode(mode);
  while (in.remaining() > 0) {
    const std::string typed = in.untilNul();
    const std::string before = box->getText();
    box->typeText(typed);
    const std::string full = before + admitted(typed, mode);
    const std::string want = maxLength > 0 ? cut(full, maxLength) : full;
    GH_FUZZ_CHECK(box->getText() == want);
  }
  box.reset();
  stage::AutoreleasePool::current().drain();
  return 0;
}
