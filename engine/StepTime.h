#pragma once
// Stepped time is summed in doubles; a deadline counts as reached when the sum is within this many
// seconds of it, so that 60 frames of 1/60 s make exactly one second for timers and actions.

namespace stage {

constexpr double kTimeEpsilon = 1e-6;

}  // namespace stage
