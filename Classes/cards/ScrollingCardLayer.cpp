/*
 * Turns touches into ScrollTrack calls and applies the answers to the layer's position, the
 * indicator and the laid-out cells. A claimed touch drags the list; its end is either handed on as
 * a tap or schedules inertia, which runs each frame until the track reports Stopped or Settled.
 * The track holds the offset, so it is asked first and the layer moved afterwards.
 */
#include "cards/ScrollingCardLayer.h"

#include "cards/CardViewHelpers.h"
#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"

namespace {

constexpr float kLayerMoveSeconds = 0.4f;

}  // namespace

bool ScrollingCardLayer::childrenAreaInWorld(stage::Rect* area) const {
  const float width = stage::Director::getInstance()->getWinSize().width;
  *area =
      stage::Rect(0, ScrollTrack::kBandBottom, width, m_track.settings().claimTop - ScrollTrack::kBandBottom);
  return true;
}

bool ScrollingCardLayer::onTouchBegan(stage::Touch* touch) {
  if (!m_track.claims(touch->getLocation().y)) return false;
  m_track.began(touch->getLocation());
  return true;
}

void ScrollingCardLayer::onTouchMoved(stage::Touch* touch) {
  const ScrollTrack::Move move = m_track.moved(touch->getLocation(), touch->getPreviousLocation());
  if (!move.applied) return;
  moveIndicator(m_track.indicatorStep(move.delta));
  // Each applied move runs its own sequence, so several may overlap. The snap-back reads the
  // track's offset when its move is over, not when the drag happened, and leaves the layer alone
  // in mid-list.
  runAction(
      stage::Sequence::create({ScrollMoveBy::create(kLayerMoveSeconds, stage::Point(0, move.delta)),
                               stage::CallFunc::create(this, STAGE_SEL_CALL(ScrollingCardLayer::snapBack))}));
  if (move.relayout) addCards();
}

void ScrollingCardLayer::onTouchEnded(stage::Touch* touch) {
  if (m_track.ended(touch->getLocation())) {
    tapped(convertToNodeSpace(touch->getLocation()));
    return;
  }
  schedule(STAGE_SEL_SCHEDULE(ScrollingCardLayer::inertia));
}

void ScrollingCardLayer::onTouchCancelled(stage::Touch* touch) {
  // Called only to end the drag state: the tap result is dropped and no glide starts.
  m_track.ended(touch->getLocation());
}

void ScrollingCardLayer::inertia(float) {
  const ScrollTrack::Inertia step = m_track.inertiaStep();
  if (step.kind == ScrollTrack::Inertia::Stopped) {
    stopGliding();
    return;
  }
  // The track's offset already includes this step, so the cells can be laid out for the new
  // position before the layer moves there.
  addCards();
  setPositionY(getPositionY() + step.delta);
  moveIndicator(m_track.indicatorStep(step.delta));
  if (step.kind == ScrollTrack::Inertia::Settled) {
    stopGliding();
    snapBack();
  }
}

void ScrollingCardLayer::snapBack() {
  const ScrollTrack::Snap snap = m_track.snapBack();
  if (snap.placed) setPosition(0, snap.layerY);
}

bool ScrollingCardLayer::isGliding() const {
  return isScheduled(STAGE_SEL_SCHEDULE(ScrollingCardLayer::inertia));
}

void ScrollingCardLayer::stopGliding() {
  unschedule(STAGE_SEL_SCHEDULE(ScrollingCardLayer::inertia));
}
