// The player frame's rules that need no engine: the popularity title, the bars and the countdown.

#include <gtest/gtest.h>
#include <json/reader.h>

#include <memory>
#include <string>
#include <vector>

#include "home/PlayerFrameRules.h"

namespace {

std::vector<PlayerFrameRules::Title> titles(int count) {
  std::vector<PlayerFrameRules::Title> out;
  const int points[] = {5, 10, 25, 49};
  for (int i = 0; i < count; ++i)
    out.push_back({i < 4 ? points[i] : 49 + (11770 - 49) * (i - 3) / 46, "t" + std::to_string(i)});
  return out;
}

TEST(PlayerFrameRulesTest, TheTitleOfAPopularity) {
  const auto fifty = titles(50);  // points 5, 10, 25, 49, ... 11770
  const auto ten = titles(10);
  struct Case {
    int popularity;
    int fifty, ten;
  };
  const Case cases[] = {
      {-1, -1, -1},                            // a negative popularity leaves the title
      {0, 0, 0},       {5, 0, 0}, {10, 0, 0},  // a threshold: the range that ends at it
      {11, 1, 1},                              // one above: the next range
      {11770, 48, -1},                         // the top threshold; the short list has no range for it
      {11771, 49, 9},                          // past the top: entry 49, or the short list's last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.popularity);
    EXPECT_EQ(c.fifty, PlayerFrameRules::titleIndex(fifty, c.popularity));
    EXPECT_EQ(c.ten, PlayerFrameRules::titleIndex(ten, c.popularity));
    EXPECT_EQ(-1, PlayerFrameRules::titleIndex({}, c.popularity));  // an empty or missing file
  }
}

TEST(PlayerFrameRulesTest, TitlesAreReadFromTheFileKeepingTheirPlaces) {
  Json::Value file;
  std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  const std::string text = R"([{"point": 5, "title": "A"}, 7, {"point": 10, "title": "B"}])";
  ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &file, nullptr));
  const auto read = PlayerFrameRules::titlesOf(file);
  ASSERT_EQ(3u, read.size());
  EXPECT_EQ("A", read[0].title);
  EXPECT_EQ("", read[1].title);
  EXPECT_EQ(10, read[2].point);
  EXPECT_TRUE(PlayerFrameRules::titlesOf(Json::Value()).empty());
}

TEST(PlayerFrameRulesTest, BarsFillWithinTheirRange) {
  EXPECT_DOUBLE_EQ(40, PlayerFrameRules::barPercent(40, 100));
  EXPECT_DOUBLE_EQ(0, PlayerFrameRules::barPercent(30, 0));
  EXPECT_DOUBLE_EQ(0, PlayerFrameRules::barPercent(30, -1));
  EXPECT_DOUBLE_EQ(100, PlayerFrameRules::barPercent(130, 100));
  EXPECT_DOUBLE_EQ(0, PlayerFrameRules::barPercent(-5, 100));
}

TEST(PlayerFrameRulesTest, TheCountdownOf125SecondsRunsOutAfter125Ticks) {
  PlayerFrameRules::Countdown c;
  c.start(125);
  ASSERT_FALSE(c.tick());
  EXPECT_EQ("2", c.minuteText());
  EXPECT_EQ(":04", c.secondText());
  for (int i = 0; i < 4; ++i) ASSERT_FALSE(c.tick());
  EXPECT_EQ("2", c.minuteText());
  EXPECT_EQ(":00", c.secondText());
  ASSERT_FALSE(c.tick());
  EXPECT_EQ("1", c.minuteText());
  EXPECT_EQ(":59", c.secondText());
  int ticks = 6;
  while (!c.tick()) ++ticks;
  EXPECT_EQ(125, ticks + 1);
  EXPECT_TRUE(c.tick());  // and stays run out
  c.start(0);
  EXPECT_TRUE(c.tick());
}

}  // namespace
