// The rank sign of a ranking row, without the engine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home/RankRules.h"

namespace {

// Table-driven: each rank's whole sign is compared, including the parts that must stay empty, so a
// sign mixing two kinds fails. The ranks sit on both sides of each change of kind: 3 and 4, 9 and
// 10, 99 and 100, 999 and 1000.
TEST(RankSignTest, EachRankIsDrawnByItsSign) {
  using Kind = RankSign::Kind;
  struct Case {
    int rank;
    Kind kind;
    std::string picture;            // the medal's frame, or the text
    // A digit's cut starts at the digit times its width: 41 for a big one, so 9 gives 369, and 30
    // for a small one, so 21 gives 60 and 30.
    std::vector<float> digitRectX;  // where each digit is cut from its picture
    float markX;                    // "type_rank.png", 0 for none
  };
  const std::vector<Case> cases = {
      {0, Kind::None, "", {}, 0},
      {-3, Kind::None, "", {}, 0},
      {1, Kind::Medal, "type_ranklist_NO1.png", {}, 0},
      {3, Kind::Medal, "type_ranklist_NO3.png", {}, 0},
      {4, Kind::BigDigit, "", {164}, -239},
      {9, Kind::BigDigit, "", {369}, -239},
      {10, Kind::SmallDigits, "", {30, 0}, -234},
      {21, Kind::SmallDigits, "", {60, 30}, -234},
      {99, Kind::SmallDigits, "", {270, 270}, -234},
      {100, Kind::Text, "100", {}, -234},
      {999, Kind::Text, "999", {}, -234},
      {1000, Kind::Text, "999+", {}, -234},
      {1234, Kind::Text, "999+", {}, -234},
  };
  for (const Case& c : cases) {
    const RankSign sign = RankRules::rankSign(c.rank);
    const std::string what = "rank " + std::to_string(c.rank);
    EXPECT_EQ(c.kind, sign.kind) << what;
    EXPECT_EQ(c.kind == Kind::Medal ? c.picture : "", sign.medalFrame) << what;
    EXPECT_EQ(c.kind == Kind::Text ? c.picture : "", sign.text) << what;
    // This has to stop the test on a mismatch, because the loop below indexes the expected list by
    // the sign's own digit count.
    ASSERT_EQ(c.digitRectX.size(), sign.digits.size()) << what;
    for (size_t i = 0; i < sign.digits.size(); ++i) {
      const RankSign::Digit& digit = sign.digits[i];
      EXPECT_FLOAT_EQ(c.digitRectX[i], digit.rect.origin.x) << what;
      EXPECT_FLOAT_EQ(0, digit.rect.origin.y) << what;
      const bool big = c.kind == Kind::BigDigit;
      EXPECT_EQ(big ? RankRules::kBigDigits : RankRules::kSmallDigits, digit.image) << what;
      EXPECT_FLOAT_EQ(big ? 41 : 30, digit.rect.size.width) << what;
      EXPECT_FLOAT_EQ(big ? 100 : 80, digit.rect.size.height) << what;
    }
    EXPECT_EQ(c.markX != 0, sign.rankMark) << what;
    if (sign.rankMark) {
      EXPECT_FLOAT_EQ(c.markX, sign.rankMarkPosition.x) << what;
    }
    EXPECT_EQ(c.rank > 0, sign.head) << what;
    if (sign.head) {
      EXPECT_EQ(stage::Point(-165, 0), sign.headPosition) << what;
    }
  }
  // Where the pieces stand.
  EXPECT_EQ(stage::Point(-260, 0), RankRules::rankSign(2).medalPosition);
  EXPECT_EQ(stage::Point(-280, -25), RankRules::rankSign(5).digits[0].position);
  // The units digit stands 25 to the right of the tens digit.
  EXPECT_EQ(stage::Point(-290, -20), RankRules::rankSign(42).digits[0].position);
  EXPECT_EQ(stage::Point(-265, -20), RankRules::rankSign(42).digits[1].position);
  EXPECT_EQ(stage::Point(-275, 0), RankRules::rankSign(500).textPosition);
  // The capped "999+" starts 5 further left than a three-digit rank.
  EXPECT_EQ(stage::Point(-280, 0), RankRules::rankSign(5000).textPosition);
}

// The result is a zero-based list position, the rank less one, so rank 20 gives 19. Ranks outside
// 1 to 20 give -1, which matches no row.
TEST(RankSignTest, ThePlayersRankHighlightsARowOnlyFrom1To20) {
  EXPECT_EQ(-1, RankRules::highlightedPosition(0));
  EXPECT_EQ(0, RankRules::highlightedPosition(1));
  EXPECT_EQ(19, RankRules::highlightedPosition(20));
  EXPECT_EQ(-1, RankRules::highlightedPosition(21));
  EXPECT_EQ(-1, RankRules::highlightedPosition(-5));
}

}  // namespace
