#pragma once
// The card bag's rules that need no engine: what each bag mode does with a tapped cell and how it
// shades the laid-out cells, how many cards its numbered selection admits, the grid's hit test and a
// card's sell price (the price tag and the sell frame's total).

enum class CellShade { Unchanged, Normal, Darkened };

class BagRules {
 public:
  // The bag modes: the values 0 to 10 of GameManager's view type.
  enum Mode {
    kBrowse = 0,
    kSellPicking = 1,
    kMaterialPicking = 2,
    kBasePicking = 3,
    kLeaderReplacement = 4,
    kMemberReplacement = 5,
    kSingleSale = 6,
    kStrengthenFromDetail = 7,
    kEvolution = 8,
    kTeamView = 9,
    kEvolutionBasePicking = 10,
  };

  // What a tap on a cell that is not darkened does.
  enum class Tap {
    SelectAndOpen,  // mode 0: the selection list becomes the card, then as Open
    Open,           // modes 3, 4, 5, 10: the current-card list becomes the card, the card detail opens
    ToggleBadge,    // any other mode: the numbered selection
  };
  static Tap tapAction(int mode);

  // How many cards the numbered selection holds at most: 15 - 5 x mode, none below one (10 in sell
  // picking, 5 in material picking, none from mode 3 on).
  static int badgeLimit(int mode);

  // The shade a laid-out cell gets in the mode, for a card of the card team or not: sell and material
  // picking darken team cards, base picking makes them normal, browse and evolution-base picking make
  // every cell normal; other modes leave cells as they are.
  static CellShade layoutShade(int mode, bool inTeam);

  // Whether closing the card detail keeps the current-card list (sell and material picking, single
  // sale, evolution).
  static bool closeKeepsCurrentCards(int mode);

  // The grid's hit test, in the grid layer's coordinates: the index of the shown cell under (x, y), or
  // -1. Rows are 250 points high and hold four columns of 150 points; a cell takes a tap between 30
  // and 150 points into its column and between 15 and 180 points below the top of its row. Only the
  // four columns count: a tap right of the fourth is no cell (the next row's first cell is not).
  static int gridCellAt(float x, float y, int shownCount);

  // The sell price of one card by its template's material kind, quality and cost and its level:
  // kinds 1-3 (q / 2 + 1) x 500; kind 0 (cost + 9) x (q x 25 + 50) + (level - 1) x 100;
  // kind 4 q x 5000 + 10000; any other kind 0.
  static int sellPrice(int materialKind, int quality, int cost, int level);
};
