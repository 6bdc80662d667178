#pragma once
// The settings' length rule for a new name or signature, counted in width units: a started group of
// three bytes counts 2 units (2 x ceil(bytes / 3)), so a three-byte character counts as much as a
// wide one and three one-byte characters together count the same. A text is accepted while its units
// do not exceed the limit (8 for a name, 32 for a signature).

#include <cstddef>
#include <string>

class JudgingLength {
 public:
  static constexpr int kNameLimit = 8;
  static constexpr int kSignatureLimit = 32;

  static size_t units(const std::string& text) { return 2 * ((text.size() + 2) / 3); }
  static bool accepts(const std::string& text, int limit) {
    return limit >= 0 && units(text) <= static_cast<size_t>(limit);
  }
};
