/*
 * Holds the user system's address and signing secrets, and makes and compares the signatures built
 * from them. Settings are parsed by fromJson and installed with setUserSystemSettings; this must
 * happen before getSign, which reads the shared copy at each call.
 */
#include "platform/KxUtils.h"

#include "engine/Log.h"
#include "platform/Md5.h"

namespace {

UserSystemSettings& settings() {
  static UserSystemSettings instance;
  return instance;
}

// An MD5 digest written as hex digits: 16 bytes, two digits each.
constexpr size_t kSignLength = 32;

}  // namespace

std::string UserSystemSettings::baseUrl() const {
  return "http://" + host + ":" + std::to_string(port);
}

UserSystemSettings UserSystemSettings::fromJson(const Json::Value& section) {
  UserSystemSettings s;
  if (!section.isObject()) return s;
  auto text = [&section](const char* key, std::string* out) {
    // A missing key or a value that is not a string leaves the field's default in place.
    const Json::Value& v = section[key];
    if (v.isString()) *out = v.asString();
  };
  text("host", &s.host);
  text("secretFirst", &s.secretFirst);
  text("secretSecond", &s.secretSecond);
  const Json::Value& port = section["port"];
  // A port outside 1 to 65535, such as 0 or 70000, is ignored and the default stays.
  if (port.isIntegral() && port.asLargestInt() >= 1 && port.asLargestInt() <= 65535)
    s.port = static_cast<int>(port.asLargestInt());
  return s;
}

void KxUtils::setUserSystemSettings(const UserSystemSettings& s) {
  settings() = s;
}

const UserSystemSettings& KxUtils::getUserSystemSettings() {
  return settings();
}

std::string KxUtils::getSign(const std::string& text, const std::string& word) {
  const UserSystemSettings& s = settings();
  if (s.secretFirst.empty() && s.secretSecond.empty()) {
    // Keeps the message to one log line however many texts are signed.
    static bool warned = false;
    if (!warned) stage::log("KxUtils: the signing secret is not configured");
    warned = true;
  }
  Md5 md5;
  // The digest covers text, first secret, word and second secret joined in this order without
  // separators; another order gives a different signature.
  md5.update(text);
  md5.update(s.secretFirst);
  md5.update(word);
  md5.update(s.secretSecond);
  return md5.hexDigest();
}

bool KxUtils::isSameSign(const std::string& expected, const std::string& received) {
  if (expected.size() != kSignLength || received.size() != kSignLength) return false;
  // Collects the differing bits of all characters instead of stopping at the first mismatch, so
  // the time taken does not show where the texts differ. Upper and lower case hex digits count as
  // different.
  unsigned difference = 0;
  for (size_t i = 0; i < kSignLength; ++i)
    difference |= static_cast<unsigned char>(expected[i]) ^ static_cast<unsigned char>(received[i]);
  return difference == 0;
}
