/*
 * Forwards each named query to JavaHost as a static string call on one fixed Java class, without
 * caching, so every call asks Java again.
 */
#include "platform/KxJniHelper.h"

#include "platform/JavaHost.h"

std::string KxJniHelper::getStringFromJava(const std::string& methodName) {
  return JavaHost::callStaticString(kClassName, methodName);
}

std::string KxJniHelper::getNativeUuid() {
  return getStringFromJava("getUuid");
}
std::string KxJniHelper::getNativeOsVersion() {
  return getStringFromJava("getCurrentAndroidVersion");
}
std::string KxJniHelper::getNativeAppVersion() {
  return getStringFromJava("getAppVersionName");
}
