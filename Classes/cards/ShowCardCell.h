#pragma once
// One cell of the bag grid: an owned card (its node at (72, 150), scale 0.58), its attack, defence and
// cost in digits, and the cell's sort keys, shade, numbered badge and price tag.
//
// The card's own user data points back to its cell (GameCard::setGridCell). The badge (tag 31), the
// gold icon (tag 32) and the price digits (tag 33) are children of the card node, so they stay with
// the card between layouts and scenes until something changes them.

#include <string>

#include "core/GameCard.h"
#include "engine/LabelAtlas.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class GameManager;
class ShowCardLayer;

class ShowCardCell : public stage::Node {
 public:
  static constexpr int kBadgeTag = 31;
  static constexpr int kGoldIconTag = 32;
  static constexpr int kPriceTag = 33;
  static constexpr int kNormal = 0;
  static constexpr int kDarkened = -1;
  // The cell's content size: its column's width within the 150-point pitch, a row's height.
  static constexpr float kWidth = 140;
  static constexpr float kHeight = 250;

  static ShowCardCell* create(ShowCardLayer* grid);
  const char* kind() const override { return "ShowCardCell"; }

  // Shows the card at the index of GameManager's bag card list: the card node leaves a previous
  // parent, the card points back to this cell, the position key is the index, the other keys are
  // copied from the card. The cell is named "cardCell<bag index>".
  void initData(int index);
  GameCard* getCard() const { return m_card.get(); }

  // Sort keys 1 to 8: bag index, template cost, quality, template attack, level, the class of the
  // card's skill record (-1 without one), element, position. Other keys are -1.
  int sortKey(int key) const;
  int breed() const { return m_keys[7]; }
  void setPositionKey(int position) { m_keys[8] = position; }
  bool inTeam() const;

  // The tap on the cell (index: its place in the shown list), as the bag mode says.
  void setSelect(int index);
  // The numbered selection: on or off for this card, within the mode's limit.
  void addNumber(int index);
  // The price tag (sell picking only): digits and gold icon on the card node; removeMoney takes them
  // off (sell picking only), removePriceTag in any mode.
  void addMoney();
  void removeMoney();
  void removePriceTag();
  // Shade: kDarkened greys the card and the cell's parts and ignores taps; kNormal restores them.
  void darken(int shade);
  int getShade() const { return m_shade; }
  int getBadgeNumber() const { return m_badgeNumber; }
  // Removes every child (the cell is going).
  void removecell();

 private:
  explicit ShowCardCell(ShowCardLayer* grid);
  static stage::LabelAtlas* digits(const std::string& text);
  void placeBadge(int number, float scale);

  ShowCardLayer* m_grid;  // the grid that holds the cell (not retained: the grid owns its cells)
  GameManager* m_gameManager;
  stage::RefPtr<GameCard> m_card;
  stage::RefPtr<stage::LabelAtlas> m_attackLabel;
  stage::RefPtr<stage::LabelAtlas> m_defenseLabel;
  stage::RefPtr<stage::LabelAtlas> m_costLabel;
  stage::RefPtr<stage::Sprite> m_labelSprite;
  int m_keys[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  int m_shade = kNormal;
  int m_badgeNumber = -1;
};
