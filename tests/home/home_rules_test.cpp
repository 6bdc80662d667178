// The home's rules without the engine: the ticker's choice of text and the bulletin board's layout.

#include <gtest/gtest.h>

#include <json/reader.h>

#include <memory>
#include <string>
#include <vector>

#include "home/HomeRules.h"

namespace {

std::vector<std::string> tips(size_t n) {
  std::vector<std::string> list;
  for (size_t i = 0; i < n; ++i) list.push_back("tip " + std::to_string(i));
  return list;
}

TEST(NoticeTickerTest, QueuedTextsGoFirstAndAPushedOneBeforeThem) {
  NoticeTicker ticker;
  ticker.setTips(tips(8));
  ticker.setQueue({"a", "b", "c"});
  ticker.pushFront("pushed");
  int draws = 0;
  auto draw = [&draws] {
    ++draws;
    return 0.0;
  };
  std::vector<std::string> shown;
  std::string text;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(ticker.next(draw, &text));
    shown.push_back(text);
  }
  EXPECT_EQ((std::vector<std::string>{"pushed", "a", "b", "c", "tip 0"}), shown);
  EXPECT_EQ(1, draws);  // the random source is asked only once the queue is empty

  // A new summary's texts replace what still waits.
  ticker.setQueue({"x"});
  ticker.pushFront("y");
  ticker.setQueue({"z"});
  ASSERT_TRUE(ticker.next(draw, &text));
  EXPECT_EQ("z", text);
}

// A tip is picked among the first five, or among all of them when there are fewer; with none the
// text stays as it was.
TEST(NoticeTickerTest, ATipComesFromTheFirstFiveOrFromFewer) {
  struct Case {
    size_t tips;
    double r;
    const char* shown;  // null: nothing new
  };
  const Case cases[] = {
      {8, 0.0, "tip 0"},  {8, 0.39, "tip 1"},     {8, 0.999999, "tip 4"},
      {5, 0.8, "tip 4"},  {4, 0.999999, "tip 3"}, {4, 0.5, "tip 2"},
      {3, 0.34, "tip 1"}, {1, 0.99, "tip 0"},     {0, 0.5, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tips) + " tips, r " + std::to_string(c.r));
    NoticeTicker ticker;
    ticker.setTips(tips(c.tips));
    std::string text = "before";
    const bool picked = ticker.next([&c] { return c.r; }, &text);
    EXPECT_EQ(c.shown != nullptr, picked);
    EXPECT_EQ(c.shown != nullptr ? c.shown : "before", text);
  }
}

TEST(HomeRulesTest, TipsAreTheMessagesOfTheTable) {
  Json::Value table;
  std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  const std::string text = R"([{"message": "one"}, {"other": 1}, {"message": "three"}, 5])";
  ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &table, nullptr));
  EXPECT_EQ((std::vector<std::string>{"one", "", "three", ""}), HomeRules::tipsOf(table));
  EXPECT_TRUE(HomeRules::tipsOf(Json::Value()).empty());
}

// Three bulletins whose texts are 40, 60 and 20 high make a board of 615 with cells at 420, 230, 20.
TEST(HomeRulesTest, TheBoardGrowsWithEachBulletin) {
  const HomeRules::BoardLayout layout = HomeRules::boardLayout({40, 60, 20});
  EXPECT_EQ(615, layout.height);
  EXPECT_EQ((std::vector<float>{420, 230, 20}), layout.cellY);

  const HomeRules::BoardLayout one = HomeRules::boardLayout({100});
  EXPECT_EQ(295, one.height);
  EXPECT_EQ((std::vector<float>{100}), one.cellY);
  EXPECT_EQ(195, HomeRules::boardLayout({}).height);
}

}  // namespace
