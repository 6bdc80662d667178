#pragma once
// The user system's settings and request signatures.
//
// A signature is the MD5 digest (32 lower-case hexadecimal digits) of the signed text followed by the
// signing secret's first part, a word (the game word "card") and the secret's second part. The client
// signs its requests with it and checks the user system's login reply with it; the user system holds
// the same secret.
//
// The secret and the user system's address are deployment settings: the host fills them from its
// settings file at launch (tests use dummy values). Neither the secret nor a signed text is ever
// written to the log. Main thread only.

#include <json/value.h>

#include <string>

struct UserSystemSettings {
  static constexpr int kDefaultPort = 8086;

  std::string host;  // an IPv4 address
  int port = kDefaultPort;
  std::string secretFirst;   // stands before the word in the signed text
  std::string secretSecond;  // stands after it

  // "http://<host>:<port>"
  std::string baseUrl() const;

  // { "host": "10.0.0.5", "port": 8086, "secretFirst": "...", "secretSecond": "..." }; a missing or
  // wrongly typed member keeps its default (a port outside 1 to 65535 too).
  static UserSystemSettings fromJson(const Json::Value& section);
};

class KxUtils {
 public:
  // The game word that every signature of this client uses.
  static constexpr const char* kGameWord = "card";

  static void setUserSystemSettings(const UserSystemSettings& settings);
  static const UserSystemSettings& getUserSystemSettings();

  // MD5(text + secretFirst + word + secretSecond) as 32 lower-case hexadecimal digits.
  static std::string getSign(const std::string& text, const std::string& word);

  // Whether a signature that came from outside equals the expected one: both must be 32 characters
  // long, and all 32 are compared (no early exit on the first difference).
  static bool isSameSign(const std::string& expected, const std::string& received);
};
