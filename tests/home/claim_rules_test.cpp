// The claim rules without the engine: the order of a mission tab, and the hints of the claim replies'
// text lists, also when the lists are not as long as each other.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home/ClaimRules.h"

namespace {

using Texts = std::vector<std::string>;

TEST(ClaimRulesTest, ClaimableMissionsComeFirstEachGroupInReplyOrder) {
  EXPECT_EQ((std::vector<size_t>{1, 3, 0, 2}), ClaimRules::missionOrder({1, 2, -1, 2}));
  EXPECT_EQ((std::vector<size_t>{0, 1, 2}), ClaimRules::missionOrder({5, 0, -1}));
  EXPECT_EQ((std::vector<size_t>{}), ClaimRules::missionOrder({}));
}

TEST(ClaimRulesTest, EachTextOfTheFirstListMakesAHintOfThreeParts) {
  struct Case {
    Texts content1, highlight, content2, hints;
  };
  const Case cases[] = {
      {{"a", "b"},
       {"x", "y"},
       {"1", "2"},
       {"a<255;255;255>x<255;183;001>1<255;255;255>", "b<255;255;255>y<255;183;001>2<255;255;255>"}},
      // Shorter lists beside it: their missing entries are empty.
      {{"a", "b"},
       {"x"},
       {},
       {"a<255;255;255>x<255;183;001><255;255;255>", "b<255;255;255><255;183;001><255;255;255>"}},
      // Longer lists beside it: their extra entries are not shown.
      {{"a"}, {"x", "y"}, {"1", "2", "3"}, {"a<255;255;255>x<255;183;001>1<255;255;255>"}},
      {{}, {"x"}, {"1"}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.hints, ClaimRules::claimHints(c.content1, c.highlight, c.content2));
}

TEST(ClaimRulesTest, AClaimAllReplyHasThreeFormsOfHint) {
  struct Case {
    const char* what;
    Texts content1, highlight, content2, hints;
  };
  const Case cases[] = {
      {"both outer lists",
       {"a", "b"},
       {"x", "y"},
       {"1", "2"},
       {"a<255;255;255>x<255;183;001>1<255;255;255>", "b<255;255;255>y<255;183;001>2<255;255;255>"}},
      {"the first list alone",
       {"a", "b", "c"},
       {"x", "y", "z"},
       {},
       {"a<255;255;255>x<255;183;001>", "b<255;255;255>y<255;183;001>", "c<255;255;255>z<255;183;001>"}},
      {"the last list alone",
       {},
       {"x", "y"},
       {"1", "2"},
       {"x<255;183;001>1<255;255;255>", "y<255;183;001>2<255;255;255>"}},
      {"neither", {}, {"x"}, {}, {}},
      {"the first list alone, highlights short",
       {"a", "b"},
       {"x"},
       {},
       {"a<255;255;255>x<255;183;001>", "b<255;255;255><255;183;001>"}},
      {"the last list alone, highlights short",
       {},
       {},
       {"1", "2"},
       {"<255;183;001>1<255;255;255>", "<255;183;001>2<255;255;255>"}},
      {"both, the last list short",
       {"a", "b"},
       {"x", "y"},
       {"1"},
       {"a<255;255;255>x<255;183;001>1<255;255;255>", "b<255;255;255>y<255;183;001><255;255;255>"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.hints, ClaimRules::claimAllHints(c.content1, c.highlight, c.content2)) << c.what;
}

}  // namespace
