/*
 * Converts numbers to text and back without keeping state. Parsing never reports failure: text
 * without a leading number, or with one out of range, gives 0.
 */
#include "platform/KXBASE.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

std::string KXBASE::intToString(int value) {
  return std::to_string(value);
}

std::string KXBASE::floatToString(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // Negative zero compares equal too, so it gives "0" without a sign.
  if (value == 0.0f) return "0";
  // The fewest significant digits (at most 9 for a float) that read back as the same float...
  char buffer[32];
  for (int digits = 1; digits <= 9; ++digits) {
    // The precision counts digits after the point, hence one less than the significant digits. For
    // 6.5 one digit does not read back as the same float, and two give "6.5e+00".
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  // ...written out in positional form: "[-]d.ddde[+-]xx" to "[-]ddd.ddd".
  std::string scientific = buffer;
  const size_t e = scientific.find('e');
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  std::string sign;
  std::string digits;
  // Stops at the 'e' so that a negative exponent is not taken for the number's sign.
  for (size_t i = 0; i < e; ++i) {
    if (scientific[i] == '-') sign = "-";
    if (scientific[i] >= '0' && scientific[i] <= '9') digits.push_back(scientific[i]);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());
  std::string text;
  // The exponent places the point among the digits: "1e+06" gets six zeros and becomes "1000000",
  // "6.5e+00" is split after its first digit, and "5e-02" gets one zero after "0." and becomes
  // "0.05".
  if (exponent >= count - 1) {
    text = digits + std::string(static_cast<size_t>(exponent - (count - 1)), '0');
  } else if (exponent >= 0) {
    text = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
           digits.substr(static_cast<size_t>(exponent) + 1);
  } else {
    text = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return sign + text;
}

int KXBASE::stringToInt(const std::string& text) {
  std::istringstream in(text);
  int value = 0;
  // Extraction also fails when the number does not fit an int, so "3000000000" gives 0, not the
  // largest int.
  if (!(in >> value)) return 0;
  return value;
}

float KXBASE::stringToFloat(const std::string& text) {
  std::istringstream in(text);
  float value = 0.0f;
  if (!(in >> value)) return 0.0f;
  return value;
}

void KXBASE::setStringIfNull(std::string& text, const std::string& defaultValue) {
  if (text.empty()) text = defaultValue;
}
