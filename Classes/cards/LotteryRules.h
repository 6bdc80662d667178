#pragma once
// The card draw's rules without the engine: the five ways to draw (the request type each sends, what
// it costs on the client's copy of the player record, how its result is shown, its effect) and the
// draw badge of the player frame.

#include <array>

class LotteryRules {
 public:
  struct Way {
    int way;           // the screen's number of the way (0, 1, 2, 4, 7)
    int requestType;   // `type` of GetLotteryCard_req
    int friendPoints;  // deducted from the friend points on success
    int stones;        // deducted from the stones on success
    bool multiple;     // several cards scroll in; else one card is shown
    int effectId;      // the draw effect of the animation table
  };

  // One friend-point card, several friend-point cards, friend-point materials, one stone card,
  // eleven stone cards.
  static constexpr int kFriendOne = 0;
  static constexpr int kFriendMore = 1;
  static constexpr int kFriendMaterial = 2;
  static constexpr int kStoneOne = 4;
  static constexpr int kStoneEleven = 7;

  static const std::array<Way, 5>& ways();
  // The way of that number; null for any other number.
  static const Way* wayOf(int way);

  // The player frame's draw badge: whole hundreds of friend points, none below 0.
  static int badgeCount(int friendPoints) { return friendPoints > 0 ? friendPoints / 100 : 0; }
};
