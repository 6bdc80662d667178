#pragma once
// The battle scene's rules that need no engine: where players sit, where the table's cards go and in
// which order, how full the bars are, the SP and bet numbers, the hand debuffs' remapping, the shout
// panel's gestures and pages, and the playback's tick lengths. The scene only shows what they decide.

#include <string>
#include <vector>

#include "core/ClampedMath.h"
#include "engine/Geometry.h"

class BattleRules {
 public:
  // --- seats
  static constexpr int kLocalSeat = 2;
  static constexpr int kSeats = 5;
  // A room's player lists are read up to this many records (a room seats five; the rest find no seat).
  static constexpr int kMaxListedPlayers = 20;
  // A wave shows at most three enemy cards: its enemy list is read up to them.
  static constexpr int kWaveEnemies = 3;
  // The cards of a deal, of the table and of an SP skill's new hand, and an SP skill's enemies, are
  // read up to this many (a hand holds five cards, the table five, a wave three enemies).
  static constexpr int kMaxListedCards = 20;
  // The seat of each player in list order: 2 for the first id equal to the local key, the next free
  // one of 0, 1, 3, 4 for the others; -1 for a player who finds no free seat and for a second record
  // of the local key (each such player is described in `unseated`).
  static std::vector<int> assignSeats(const std::vector<int>& ids, int localKey,
                                      std::vector<std::string>* unseated);
  // The point of a seat at which effects aimed at a player play.
  static stage::Point seatPoint(int seat);

  // --- the hand and the table row
  // x of the hand's i-th card.
  static float handX(size_t i) { return static_cast<float>(95 + 150 * i); }
  // x at which the card a seat plays lands, before the row is sorted.
  static float playedCardX(int seat) { return static_cast<float>(70 + 125 * seat); }
  // x of the i-th of n cards in the sorted row (start 320, 257, 195, 133, 70 for 1 to 5 cards).
  static float rowX(int n, int i);
  // x of the i-th of n cards already on the table at a deal.
  static float dealtTableX(int n, int i);
  // The order in which the row shows cards of these poker numbers: ascending (ties keep their
  // order), and with an ace, a queen and a king in the row the aces go from the front to the end.
  // Gives the indexes into `numbers`.
  static std::vector<size_t> sortRow(const std::vector<int>& numbers);

  // --- bars: floor(current x 100 / total) within 0..100; 0 for a total of 0 or less.
  static int barPercent(int current, int total);

  // --- SP
  static int clampSp(int value);
  // The cost of an SP skill: half (integer) while half-SP minutes are left.
  static int spCost(int consume, int halfSpMinutes);
  static constexpr int kMaxSpSkills = 4;

  // --- bets
  static constexpr int kMaxBets = 10;
  static int betUnit(int missionStar) { return mulClamped(10, missionStar); }

  // --- playback ticks (seconds until the next entry)
  static constexpr float kFirstTick = 1.0f;
  static constexpr float kSuperLinkTick = 5.0f;
  static constexpr float kPlainTick = 2.0f;
  static constexpr float kSkillTick = 3.0f;
  static float enemyTick(int targets) { return static_cast<float>(targets / 2) + 0.5f; }

  // --- hand debuffs: the position a touch-remap debuff picks instead (0 -> 2, 1 -> 3, 2 -> 1,
  // 3 -> 0; others unchanged).
  static int remappedHandPosition(int position);

  // --- the shout panel
  enum class Gesture { Tap, PreviousPage, NextPage, Nothing };
  // A touch that moved at least 10 points across (whole points) is a swipe; a swipe started at y 60
  // to 220 and longer than 100 points turns the page (to the right: previous), any other does nothing.
  static Gesture shoutGesture(bool moved, const stage::Point& begin, const stage::Point& end);
  // The page button (0 for buttonTeam1 .. 4 for buttonTeam5) of a page; -1 for no button.
  static int pageButton(int page);
  static constexpr float kShoutPageWidth = 558;
};

// A number counted from one value to another in exactly ten steps, the last step landing on the
// final value (the payout shown on the bet label, and the gold counting down into the purse).
class PayoutRoll {
 public:
  static constexpr int kSteps = 10;
  PayoutRoll() = default;
  PayoutRoll(int from, int to) : from_(from), to_(to) {}
  // The value after the next step; the tenth gives the final value. Past it, the final value.
  int next();
  bool done() const { return step_ >= kSteps; }
  int value() const;
  int target() const { return to_; }

 private:
  int from_ = 0;
  int to_ = 0;
  int step_ = 0;
};
