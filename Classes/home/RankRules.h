#pragma once
// How a ranking row draws its rank, without the engine: a medal for the first three places, one big
// picture digit for 4 to 9, two small picture digits for 10 to 99, a text for 100 to 999 and "999+"
// beyond; every drawn rank is followed by the "type_rank.png" mark (not the medals) and the ranked
// player's head picture. A rank of 0 or less draws nothing, and no head picture.

#include <string>
#include <vector>

#include "engine/Geometry.h"

struct RankSign {
  enum class Kind { None, Medal, BigDigit, SmallDigits, Text };

  // One digit cut from a picture of ten digits side by side.
  struct Digit {
    std::string image;
    stage::Rect rect;
    stage::Point position;
  };

  Kind kind = Kind::None;
  std::string medalFrame;  // Medal: the sprite frame, at medalPosition
  stage::Point medalPosition;
  std::vector<Digit> digits;  // BigDigit, SmallDigits
  std::string text;           // Text, at textPosition
  stage::Point textPosition;
  bool rankMark = false;  // "type_rank.png" at rankMarkPosition
  stage::Point rankMarkPosition;
  bool head = false;  // the head picture at headPosition
  stage::Point headPosition;
};

class RankRules {
 public:
  static constexpr const char* kBigDigits = "ranklist_bigNumber.png";       // ten digits of 41 x 100
  static constexpr const char* kSmallDigits = "ranklist_littleNumber.png";  // ten digits of 30 x 80
  static constexpr const char* kRankMark = "type_rank.png";
  static constexpr const char* kTextFont = "Bitstream Vera Sans Mono";
  static constexpr float kTextFontSize = 25;
  // A player ranked this or lower gets an own row below the list.
  static constexpr int kOwnRowRank = 21;

  static RankSign rankSign(int rank);
  // The 0-based position of the highlighted row for the player's rank: rank - 1 for 1 to 20, else -1
  // (none: 21 or more adds an own row, 0 or less marks nothing).
  static int highlightedPosition(int myRank);
};
