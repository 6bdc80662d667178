#pragma once
// UTF-8 text cut into code points. A well-formed sequence (RFC 3629: no overlong form, no surrogate,
// nothing above U+10FFFF) is one code point; a byte that does not start one counts as one code point
// of its own, so that any text can be measured and cut without losing bytes.

#include <string>
#include <vector>

namespace stage {

// The length of the well-formed sequence that starts at text[i] (1 to 4), or 0 when none does.
size_t utf8SequenceLength(const std::string& text, size_t i);
// The bytes of each code point, in order.
std::vector<std::string> utf8CodePoints(const std::string& text);
size_t utf8Length(const std::string& text);

}  // namespace stage
