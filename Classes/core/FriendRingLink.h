#pragma once
// The home's friend carousel: a ring of the player's and the friends' cards, ranked by fighting
// capacity, that the home screen builds once per home scene from GameManager's friend table. The
// home reaches it only through this interface: the layer comes from the maker registered with
// ScreenLinks::setFriendRingMaker, and without one the home goes on without a carousel.

#include "engine/Geometry.h"

class FriendRingLink {
 public:
  virtual ~FriendRingLink() = default;
  // Fills the ring: the friends by fighting capacity, the player's own cell, the empty places; then
  // lays the cells out and numbers their ranks.
  virtual void addList() = 0;
  // The home's touch moved (window points, the finger's last place before it): the ring drags.
  virtual void touchMoved(const stage::Point& /*location*/, const stage::Point& /*previous*/) {}
  // The home's touch ended (where it began and ended): the ring snaps; a tap opens a profile.
  virtual void touchEnded(const stage::Point& /*start*/, const stage::Point& /*end*/) {}
};
