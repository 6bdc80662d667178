#pragma once
// The stone shop's rules that need no engine: where the offers stand, where the scroll marker goes,
// and what the bag expansion's confirmation shows.

#include <string>

namespace PayRules {

// The y of offer i (from 0) in the shop's container: 880 for the first, 130 less for each further one.
inline float offerY(int i) {
  return 880.0f - 130.0f * static_cast<float>(i);
}

// The marker's y for the container's y, measured against the container's y when the list was built
// (startY): f = y / startY, 0.97 and above taken as 0.99, 0.02 and below as 0.02; y = 130 + 550 f. A
// start of 0 measures nothing: f is then 0.99.
float markerY(float containerY, float startY);

// The expansion's confirmation: the capacity now and after buying 5 places; above 199 both "MAX".
struct ExpansionLabels {
  std::string now;
  std::string after;
};
ExpansionLabels expansionLabels(int bagMaxSize);

}  // namespace PayRules
