/*
 * Reads the Director's clock in milliseconds and measures each click against the last accepted
 * one.
 */
#include "core/ClickGuard.h"

#include "engine/Director.h"
#include "engine/Log.h"

int32_t getCurrentTime() {
  const int64_t micros = stage::Director::getInstance()->currentTimeMicros();
  // 2,500,999 microseconds give 2000 + 500 = 2500.
  const int64_t millis = (micros / 1000000) * 1000 + (micros % 1000000) / 1000;
  return static_cast<int32_t>(static_cast<uint32_t>(millis));
}

bool ClickGuard::accept() {
  const int32_t now = getCurrentTime();
  // The signed distance on the 32-bit circle, widened before taking its absolute value.
  const int64_t diff =
      static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(m_lastAccepted));
  const int64_t distance = diff < 0 ? -diff : diff;
  stage::log("@debug click now = %d, last = %d, diff = %lld%s", now, m_lastAccepted,
             static_cast<long long>(diff), m_clicked ? "" : " (first click)");
  // An ignored click leaves m_lastAccepted alone, so rapid tapping does not lengthen the wait:
  // with clicks at 0, 2000 and 3000 ms, the third is accepted.
  if (m_clicked && distance < kIntervalMs) return false;
  m_clicked = true;
  m_lastAccepted = now;
  return true;
}
