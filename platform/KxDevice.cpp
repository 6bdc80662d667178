/*
 * Builds the single device record on first use; its constructor asks Java for both version texts.
 */
#include "platform/KxDevice.h"

#include "platform/KxJniHelper.h"

KxDevice* KxDevice::getInstance() {
  static KxDevice* instance = new KxDevice();
  return instance;
}

KxDevice::KxDevice()
    : deviceToken_("1"),
      systemVersion_(KxJniHelper::getNativeOsVersion()),
      bundleVersion_(KxJniHelper::getNativeAppVersion()) {}
