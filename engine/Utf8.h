#pragma once
// UTF-8 text cut into code points. A byte that does not start a valid sequence counts as one code
// point of its own, so that any text can be measured and cut without losing bytes.

#include <string>
#include <vector>

namespace stage {

// The bytes of each code point, in order.
std::vector<std::string> utf8CodePoints(const std::string& text);
size_t utf8Length(const std::string& text);

}  // namespace stage
