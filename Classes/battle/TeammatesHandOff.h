#pragma once
// Where the battle results hand the teammates of the battle over: the teammates screen registers its
// opener here, which takes the teammates reply (and makes its records of the players). Until one is
// registered, the results screen goes home instead.

#include <functional>

namespace GH {
class getTeammate_res;
}

class TeammatesHandOff {
 public:
  using Opener = std::function<void(const GH::getTeammate_res&)>;
  // The teammates screen's opener; an empty one unregisters it.
  static void setOpener(Opener opener);
  static bool hasOpener();
  // Opens the teammates screen with the reply; false, with a log line, when no opener is registered.
  static bool open(const GH::getTeammate_res& reply);
};
