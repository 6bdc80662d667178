/*
 * Converts text between UTF-8 and UTF-16 by decoding each character to a code point and encoding
 * it again, and wraps this for Java strings. toJava and fromJava go through UTF-16 code units
 * instead of JNI's own UTF functions, whose modified UTF-8 differs for NUL and for characters
 * above U+FFFF. Malformed input never stops a conversion: the bad unit becomes U+FFFD and decoding
 * goes on. The functions share no state.
 */
#include "platform/JniText.h"

#include <cstdint>

namespace jnitext {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a valid code point; utf16ToUtf8 replaces lone surrogates before calling. The lead byte's
// high bits give the length and each later byte carries six bits.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Code points from 0x10000 up need a surrogate pair: U+1F600 leaves 0xF600, which splits into
// 0xD83D and 0xDE00.
void appendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

}  // namespace

std::u16string utf8ToUtf16(const std::string& utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t i = 0;
  const size_t n = utf8.size();
  while (i < n) {
    const auto b0 = static_cast<uint8_t>(utf8[i]);
    size_t len = 0;
    char32_t c = 0;
    // The smallest code point allowed for this length, used below to refuse overlong forms.
    char32_t min = 0;
    if (b0 < 0x80) {
      len = 1;
      c = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      len = 2;
      c = b0 & 0x1F;
      min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      len = 3;
      c = b0 & 0x0F;
      min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      len = 4;
      c = b0 & 0x07;
      min = 0x10000;
    } else {
      appendUtf16(out, kReplacement);
      ++i;
      continue;
    }
    // Checked before the loop so that a sequence cut off by the end of the text is not read past
    // it.
    bool ok = i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      const auto b = static_cast<uint8_t>(utf8[i + k]);
      if ((b & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (b & 0x3F);
    }
    // Also refuses overlong forms, surrogates and values beyond Unicode. The bytes C0 80 decode to
    // 0, below the minimum 0x80, so each of them ends up as its own U+FFFD.
    if (!ok || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      appendUtf16(out, kReplacement);
      ++i;  // resynchronise on the next byte
      continue;
    }
    appendUtf16(out, c);
    i += len;
  }
  return out;
}

std::string utf16ToUtf8(const std::u16string& utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    // A high surrogate counts only with a low one right after it; the pair is joined and the extra
    // increment skips its second half.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;  // a lone surrogate
    }
    appendUtf8(out, c);
  }
  return out;
}

jstring toJava(JNIEnv* env, const std::string& utf8) {
  std::u16string units = utf8ToUtf16(utf8);
  // The length is passed explicitly, so NUL characters inside the text survive.
  jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
  // A pending exception would make most further JNI calls on this thread invalid.
  if (env->ExceptionCheck()) env->ExceptionClear();
  return s;
}

std::string fromJava(JNIEnv* env, jstring s) {
  if (s == nullptr) return std::string();
  const jsize length = env->GetStringLength(s);
  std::u16string units(static_cast<size_t>(length), u'\0');
  if (length > 0) env->GetStringRegion(s, 0, length, reinterpret_cast<jchar*>(units.data()));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return std::string();
  }
  return utf16ToUtf8(units);
}

}  // namespace jnitext
