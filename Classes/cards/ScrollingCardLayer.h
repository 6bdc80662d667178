#pragma once
// The engine side of the hand-made card lists (the bag grid, the card book): a layer that takes its
// touches inside its band, follows the finger, glides on with inertia and snaps back as its
// ScrollTrack decides. A drag's move runs as a stacked move over 0.4 s followed by the snap-back; the
// layer's position stays the home position plus the offset while the bookkeeping does (see
// ScrollTrack for the tall layout). Subclasses lay out their cells, move their scroll indicator and
// take the taps (in the layer's coordinates).

#include "cards/ScrollTrack.h"
#include "engine/Layer.h"

class ScrollingCardLayer : public stage::Layer {
 public:
  ScrollTrack& track() { return m_track; }

  // The band the list takes its touches in, across the window: what lies outside it cannot be
  // tapped (the rig and the host ask).
  bool childrenAreaInWorld(stage::Rect* area) const override;

  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchMoved(stage::Touch* touch) override;
  void onTouchEnded(stage::Touch* touch) override;
  void onTouchCancelled(stage::Touch* touch) override;
  // Once a frame after a drag, while the list glides.
  void inertia(float dt);
  void snapBack();
  bool isGliding() const;

 protected:
  explicit ScrollingCardLayer(const ScrollSettings& settings) : m_track(settings) {}
  // The cells of the window attached, placed (and shaded).
  virtual void addCards() = 0;
  // The scroll indicator moves by a vertical step.
  virtual void moveIndicator(float step) = 0;
  // A tap at the point (the layer's coordinates).
  virtual void tapped(const stage::Point& local) = 0;
  void stopGliding();

  ScrollTrack m_track;
};
