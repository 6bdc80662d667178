#pragma once
// The one source of random numbers for the client, in place of the C library's. Seeded, so that a
// test can replay a run; the default seed is fixed (1) until the host seeds it (for example from the
// clock at launch). Main thread only.

#include <cstdint>

namespace stage {

class Random {
 public:
  static void seed(uint32_t value);
  // 0 .. kMax (31 bits), like the C library's rand().
  static uint32_t next();
  static constexpr uint32_t kMax = 0x7fffffff;
  // An integer in [lo, hi] (lo when hi < lo).
  static int uniform(int lo, int hi);
  // A real in [0, 1).
  static double uniformReal();
};

}  // namespace stage
