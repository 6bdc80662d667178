/*
 * Does the arithmetic of a vertically dragged list: a touch goes through claims, began, moved and
 * ended, then inertiaStep runs frame by frame and snapBack corrects the ends. These steps share
 * the offset, the last move's delta and the limit, and return small result structs that the layer
 * applies. setShownCount has to run before the limit means anything, since it starts at 0.
 */
#include "cards/ScrollTrack.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTallOffset = 176;

}  // namespace

ScrollSettings ScrollSettings::grid(bool tall) {
  ScrollSettings s;
  s.columns = 4;
  s.rowHeight = 250;
  s.inertiaFactor = 0.5f;
  s.tall = tall;
  s.heightOffset = tall ? kTallOffset : 0;
  s.claimTop = s.heightOffset + 700;
  s.indicatorUpperRest = 600;
  return s;
}

ScrollSettings ScrollSettings::book(bool tall) {
  ScrollSettings s;
  s.columns = 5;
  s.rowHeight = 180;
  s.inertiaFactor = 0.9f;
  s.tall = tall;
  s.heightOffset = tall ? kTallOffset : 0;
  s.claimTop = s.heightOffset + 650;
  s.indicatorUpperRest = 641;
  return s;
}

void ScrollTrack::setShownCount(int count) {
  const int columns = settings_.columns;
  const float row = settings_.rowHeight;
  // Ten cards in the grid: 10 / 4 = 2 full rows give limit 0 and height 500, and the part row
  // raises them to 250 and 750.
  float limit = static_cast<float>(count / columns) * row - 2 * row;
  float height = static_cast<float>(count / columns) * row;
  if (count % columns != 0) {
    limit += row;
    height += row;
  }
  scrollLimit_ = std::max(0.0f, limit);
  contentHeight_ = height;
}

ScrollTrack::Window ScrollTrack::window(int shownCount) const {
  const float r = offset_ / settings_.rowHeight;
  const float t = settings_.tall ? 2 : 0;
  const float columns = static_cast<float>(settings_.columns);
  Window w;
  // The grid at offset 1000 has r = 4, so first = 2 x 4 - 1 = 7 and, off the tall layout, last = 8
  // x 4 + 1 = 33 before the cap.
  w.first = std::max(0, static_cast<int>((r - 2) * columns - 1));
  w.last = std::min(shownCount, static_cast<int>((r + 4 + t) * columns + 1));
  return w;
}

void ScrollTrack::setOffsets(float offset, float layoutOffset) {
  offset_ = offset;
  layoutOffset_ = layoutOffset;
}

bool ScrollTrack::claims(float y) const {
  return y >= kBandBottom && y <= settings_.claimTop;
}

void ScrollTrack::began(const stage::Point& location) {
  start_ = location;
  last_ = location;
}

ScrollTrack::Move ScrollTrack::moved(const stage::Point& location, const stage::Point& previous) {
  velocity_ = location - last_;
  last_ = location;
  Move move;
  move.delta = location.y - previous.y;
  dragFlag_ = 0;
  // An ignored move has already set the velocity and the drag flag, so it still counts as dragging
  // and feeds the inertia.
  if ((move.delta < 0 && offset_ <= 0) || (move.delta > 0 && offset_ >= scrollLimit_)) return move;
  move.applied = true;
  offset_ += move.delta;
  if (std::fabs(offset_ - layoutOffset_) >= settings_.rowHeight) {
    layoutOffset_ = offset_;
    move.relayout = true;
  }
  return move;
}

bool ScrollTrack::ended(const stage::Point& location) {
  const bool tap = std::fabs(std::floor(location.y - start_.y)) <= kTapDistance;
  dragFlag_ = -1;
  return tap;
}

ScrollTrack::Inertia ScrollTrack::inertiaStep() {
  Inertia step;
  if ((offset_ - settings_.heightOffset <= 0 && velocity_.y < 0) ||
      (offset_ >= scrollLimit_ && velocity_.y > 0))
    return step;
  step.delta = velocity_.y;
  offset_ += velocity_.y;
  velocity_.y *= settings_.inertiaFactor;
  // Tested after the scaling: a grid velocity of 3 moves 3 and leaves 1.5 (Moved), then moves 1.5
  // and leaves 0.75 (Settled).
  step.kind = std::fabs(velocity_.y) < 1 ? Inertia::Settled : Inertia::Moved;
  return step;
}

ScrollTrack::Snap ScrollTrack::snapBack() {
  Snap snap;
  if (offset_ > scrollLimit_) {
    offset_ = scrollLimit_ + 1;
    snap.placed = true;
    snap.layerY = contentHeight_ + 150;
  } else if (offset_ <= 0) {
    offset_ = -settings_.heightOffset;
    snap.placed = true;
    snap.layerY = homeY();
  }
  return snap;
}

float ScrollTrack::indicatorStep(float d) const {
  // The zero check avoids a division by zero for lists without scrolling; with limit 1000, a step
  // of 20 gives -10.
  return scrollLimit_ == 0 ? 0 : -d * 500 / scrollLimit_;
}

float ScrollTrack::indicatorRest(float y) const {
  if (y > 641) return settings_.indicatorUpperRest;
  if (y < 139) return 139;
  return y;
}
