#pragma once
// What the shared bag and the card-detail popup call on the screens they pick cards for: the
// strengthen screen (materials, a new base) and the evolution screen (a new card to evolve). Those
// screens implement these; the bag and the popup call them only when GameManager's current view is
// such a screen, and log a line otherwise.

// The strengthen screen.
class CardUpgradeLink {
 public:
  virtual ~CardUpgradeLink() = default;
  // Takes the cards of GameManager's selection list as its material cards.
  virtual void saveGameCardTemp() = 0;
  // On: its cancel and confirm buttons work again.
  virtual void buttonStatusChange(bool on) = 0;
  // Its preview shows the first card of GameManager's current-card list as the base.
  virtual void loadBaseCard() = 0;
};

// The evolution screen.
class CardEvolveLink {
 public:
  virtual ~CardEvolveLink() = default;
  // Rebuilds the screen for the first card of GameManager's current-card list.
  virtual void cardEvolveChanged() = 0;
};
