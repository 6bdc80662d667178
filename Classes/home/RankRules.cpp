/*
 * Turns a rank into a RankSign, a plain set of frames, cut-out rectangles and positions for a row
 * to draw, testing the lowest ranks first so that each later test needs only an upper bound.
 */
#include "home/RankRules.h"

RankSign RankRules::rankSign(int rank) {
  RankSign sign;
  if (rank <= 0) return sign;
  sign.head = true;
  sign.headPosition = stage::Point(-165, 0);
  if (rank <= 3) {
    sign.kind = RankSign::Kind::Medal;
    sign.medalFrame = "type_ranklist_NO" + std::to_string(rank) + ".png";
    sign.medalPosition = stage::Point(-260, 0);
    return sign;
  }
  sign.rankMark = true;
  sign.rankMarkPosition = stage::Point(-234, 0);
  if (rank <= 9) {
    sign.kind = RankSign::Kind::BigDigit;
    // The picture starts with digit 0, so the digit itself picks the column: rank 7 cuts from x
    // 287 to 328.
    sign.digits.push_back({kBigDigits, stage::Rect(rank * 41.0f, 0, 41, 100), stage::Point(-280, -25)});
    sign.rankMarkPosition = stage::Point(-239, 0);
  } else if (rank <= 99) {
    sign.kind = RankSign::Kind::SmallDigits;
    // Rank 47 gives 47 / 10 = 4 and 47 % 10 = 7, cut at x 120 and x 210.
    sign.digits.push_back(
        {kSmallDigits, stage::Rect((rank / 10) * 30.0f, 0, 30, 80), stage::Point(-290, -20)});
    sign.digits.push_back(
        {kSmallDigits, stage::Rect((rank % 10) * 30.0f, 0, 30, 80), stage::Point(-265, -20)});
  } else if (rank <= 999) {
    sign.kind = RankSign::Kind::Text;
    sign.text = std::to_string(rank);
    sign.textPosition = stage::Point(-275, 0);
  } else {
    sign.kind = RankSign::Kind::Text;
    sign.text = "999+";
    sign.textPosition = stage::Point(-280, 0);
  }
  return sign;
}

int RankRules::highlightedPosition(int myRank) {
  return myRank >= 1 && myRank < kOwnRowRank ? myRank - 1 : -1;
}
