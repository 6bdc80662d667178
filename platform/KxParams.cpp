/*
 * Keeps all values as text in one process-wide map, integers included, so a value set as one type
 * can be read as the other. Reading an absent key does not create it.
 */
#include "platform/KxParams.h"

#include <climits>
#include <cstdlib>

KxParams* KxParams::getInstance() {
  static KxParams* instance = new KxParams();
  return instance;
}

void KxParams::setString(const std::string& key, const std::string& value) {
  values_[key] = value;
}

std::string KxParams::getString(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

void KxParams::setInt(const std::string& key, int value) {
  values_[key] = std::to_string(value);
}

int KxParams::getInt(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  // Text such as "12abc" gives 12 and "abc" gives 0. Parsing wider than int lets the checks below
  // clamp "3000000000" to 2147483647.
  long long v = std::strtoll(it->second.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

void KxParams::deleteKey(const std::string& key) {
  values_.erase(key);
}
