#pragma once
// Number and text conversions.

#include <string>

class KXBASE {
 public:
  static std::string intToString(int value);
  // The value as written by a person: no exponent, no trailing zeros, no decimal point for a whole
  // number, and as many decimals as it takes to read the same float back (6 gives "6", 6.5 gives
  // "6.5", 1000000 gives "1000000", 0.1f gives "0.1").
  static std::string floatToString(float value);
  // Stream extraction: the leading number of the text, 0 when there is none.
  static int stringToInt(const std::string& text);
  static float stringToFloat(const std::string& text);
  // Replaces an empty text with the default.
  static void setStringIfNull(std::string& text, const std::string& defaultValue);
};
