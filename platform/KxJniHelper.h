#pragma once
// Texts from static methods of the application's Java class "com/vorune/Glimmerhold" (signature
// "()Ljava/lang/String;"), through JavaHost: the JVM on the phone, the host's registry elsewhere.
// A method that cannot be found gives the empty text.

#include <string>

class KxJniHelper {
 public:
  static constexpr const char* kClassName = "com/vorune/Glimmerhold";

  static std::string getStringFromJava(const std::string& methodName);
  static std::string getNativeUuid();        // "getUuid"
  static std::string getNativeOsVersion();   // "getCurrentAndroidVersion"
  static std::string getNativeAppVersion();  // "getAppVersionName"
};
