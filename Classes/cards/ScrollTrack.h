#pragma once
// The scrolling of the hand-made card lists (the bag grid and the card book), without the engine:
// rows of a fixed height and a fixed number of columns, dragged vertically, continued with inertia
// and snapped back at both ends. The list's layer only shows what the track decides.
//
// Offsets: the scroll offset is how far the list is dragged up from its home position (the layer at
// (0, heightOffset + 650)); the layout offset is the scroll offset at the last re-layout. A touch is
// claimed only inside the band 100 <= y <= claimTop. A move down at offset 0 or less, or up at the
// scroll limit or more, is ignored; otherwise the offset follows the finger. A touch that ends within
// 9 points (vertically) of where it began is a tap, however far it went between. After a drag, each
// frame adds the last move's delta to the offset and scales the delta by the inertia factor, until it
// is below 1 point (then the snap-back runs) or the list is at an end moving outwards (then it just
// stops). The snap-back puts an offset past the limit at limit + 1 and the layer at
// (0, content height + 150), an offset of 0 or less at -heightOffset and the layer at its home.
//
// On the tall layout (heightOffset 176) the bookkeeping keeps the system's arithmetic: after a
// snap-back the offset and the layer differ by 176, and inertia downwards stops at offset 176.
//
// The scroll indicator moves by -d x 500 / limit for a step d (0 for a zero limit) and rests: above
// y 641 it goes back to its upper rest (600 for the grid, 641 for the book), below 139 to 139.

#include "engine/Geometry.h"

struct ScrollSettings {
  int columns = 4;
  float rowHeight = 250;
  float inertiaFactor = 0.5f;
  float heightOffset = 0;  // 176 on the tall layout
  bool tall = false;
  float claimTop = 700;  // the top of the claimed band (heightOffset included)
  float indicatorUpperRest = 600;

  // The bag grid: 4 columns of 250-point rows, inertia 0.5, band up to heightOffset + 700.
  static ScrollSettings grid(bool tall);
  // The card book: 5 columns of 180-point rows, inertia 0.9, band up to heightOffset + 650.
  static ScrollSettings book(bool tall);
};

class ScrollTrack {
 public:
  static constexpr float kTapDistance = 9;
  static constexpr float kHomeY = 650;       // the layer's home y, heightOffset added
  static constexpr float kBandBottom = 100;  // the claimed band's bottom

  explicit ScrollTrack(const ScrollSettings& settings) : settings_(settings) {}
  const ScrollSettings& settings() const { return settings_; }

  // --- height: with n shown items, rows = n / columns, one more for a part row; the limit keeps
  // two rows in view and is never negative.
  void setShownCount(int count);
  float scrollLimit() const { return scrollLimit_; }
  float contentHeight() const { return contentHeight_; }

  // --- the window of laid-out items for the offset: first = max(0, (r - 2) x columns - 1),
  // last = min(count, (r + 4 + t) x columns + 1) with r = offset / row height, t = 2 on the tall
  // layout, truncated toward zero; items first to last - 1 are attached.
  struct Window {
    int first = 0;
    int last = 0;
  };
  Window window(int shownCount) const;

  // --- offsets
  float offset() const { return offset_; }
  float layoutOffset() const { return layoutOffset_; }
  void setOffsets(float offset, float layoutOffset);
  float homeY() const { return settings_.heightOffset + kHomeY; }

  // --- a touch
  bool claims(float y) const;
  void began(const stage::Point& location);
  struct Move {
    bool applied = false;  // the offset moved by delta (the layer follows)
    float delta = 0;
    bool relayout = false;  // the offset left the layout offset by a row or more: lay out again
  };
  Move moved(const stage::Point& location, const stage::Point& previous);
  // True for a tap; the drag state is over either way.
  bool ended(const stage::Point& location);
  bool dragging() const { return dragFlag_ == 0; }
  const stage::Point& velocity() const { return velocity_; }

  // --- inertia, once a frame after a drag
  struct Inertia {
    enum Kind {
      Stopped,  // at an end moving outwards: unscheduled, no snap-back
      Moved,    // the offset moved by delta (lay out, move the layer and the indicator)
      Settled,  // moved by delta, and the delta fell below 1: unscheduled, then the snap-back
    } kind = Stopped;
    float delta = 0;
  };
  Inertia inertiaStep();

  // --- the snap-back
  struct Snap {
    bool placed = false;  // the layer goes to layerY
    float layerY = 0;
  };
  Snap snapBack();

  // --- the indicator
  float indicatorStep(float d) const;
  // Where the indicator rests after a move that left it at y (y itself within 139..641).
  float indicatorRest(float y) const;

 private:
  ScrollSettings settings_;
  float offset_ = 0;
  float layoutOffset_ = 0;
  float scrollLimit_ = 0;
  float contentHeight_ = 0;
  int dragFlag_ = -1;  // 0 while a drag moves the list
  stage::Point start_;
  stage::Point last_;
  stage::Point velocity_;
};
