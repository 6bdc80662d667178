#pragma once
// Small helpers of the card screens' views (with the screens' shared ones): the move the hand-made
// lists scroll with, the skill a card shows, and the end of a card a view holds.

#include <string>

#include "core/GameCard.h"
#include "core/ScreenHelpers.h"
#include "engine/Action.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Ref.h"

// A move by a delta over a duration that adds to the node's position frame by frame, so that moves
// started while others still run add up (a drag starts one for every finger move; the list's
// inertia moves the layer meanwhile) and the node ends where all the deltas together take it.
class ScrollMoveBy : public stage::ActionInterval {
 public:
  static ScrollMoveBy* create(float duration, const stage::Point& delta) {
    return stage::autoreleased(new ScrollMoveBy(duration, delta));
  }
  const char* kind() const override { return "ScrollMoveBy"; }
  void startWithTarget(stage::Node* target) override {
    ActionInterval::startWithTarget(target);
    done_ = 0;
  }
  void update(double t) override {
    if (target_ == nullptr) return;
    const double step = t - done_;
    done_ = t;
    const stage::Point& p = target_->getPosition();
    target_->setPosition(p.x + static_cast<float>(delta_.x * step),
                         p.y + static_cast<float>(delta_.y * step));
  }

 private:
  ScrollMoveBy(float duration, const stage::Point& delta) : ActionInterval(duration), delta_(delta) {}
  stage::Point delta_;
  double done_ = 0;
};

// The skill a card shows, or null for none: no skill id, no record of it, or the record named "null".
inline const CardSkill* shownSkill(const GameCard* card) {
  const CardSkill* skill = card != nullptr ? card->getSkillProperty() : nullptr;
  return skill != nullptr && !skill->isNoSkill() ? skill : nullptr;
}

// The card taken out of every scene (GameCard::detachCard) and the hold on it dropped; nothing for none.
inline void destroyCard(stage::RefPtr<GameCard>& card) {
  if (card) card->detachCard();
  card.reset();
}
