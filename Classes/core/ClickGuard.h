#pragma once
// The client's millisecond clock and the guard that makes a button ignore repeated clicks.

#include <cstdint>

// The Director's clock in milliseconds: seconds x 1000 + microseconds / 1000, as a 32-bit value
// (it wraps; only differences between two readings mean anything).
int32_t getCurrentTime();

// Accepts a click unless it comes less than 3000 ms after the last accepted one. It starts as never
// clicked, so the first click is accepted. Differences are taken on the wrapping 32-bit clock, so a
// click just after the clock wrapped is still measured from the last one, and nothing overflows.
class ClickGuard {
 public:
  static constexpr int64_t kIntervalMs = 3000;

  // True: act on the click (it is now the last accepted one). False: ignore it.
  bool accept();
  void reset() { m_clicked = false; }

 private:
  bool m_clicked = false;
  int32_t m_lastAccepted = 0;
};
