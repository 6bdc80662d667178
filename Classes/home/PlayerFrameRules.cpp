/*
 * Picks popularity titles, reads their table and runs the stamina countdown. A title's index is
 * its place in the file, so titlesOf keeps a blank entry where one is malformed.
 */
#include "home/PlayerFrameRules.h"

#include <json/value.h>

#include <algorithm>

#include "core/JsonFileAnalysis.h"
#include "core/ScreenHelpers.h"

namespace {

constexpr int kTopPoint = 11770;
constexpr int kTopEntry = 49;

}  // namespace

int PlayerFrameRules::titleIndex(const std::vector<Title>& titles, int popularity) {
  const int count = static_cast<int>(titles.size());
  for (int i = 0; i < count - 1; ++i) {
    if (popularity >= 0 && popularity <= 5) return 0;
    // The lower bound is exclusive and the upper inclusive: with points 50, 100 and 200, a
    // popularity of 100 gives entry 0 and 101 gives entry 1.
    if (titles[i].point < popularity && popularity <= titles[i + 1].point) return i;
    if (popularity > kTopPoint) return std::min(kTopEntry, count - 1);
  }
  return -1;
}

std::vector<PlayerFrameRules::Title> PlayerFrameRules::titlesOf(const Json::Value& file) {
  std::vector<Title> titles;
  if (!file.isArray()) return titles;
  for (Json::ArrayIndex i = 0; i < file.size(); ++i) {
    const Json::Value& entry = file[i];
    if (!entry.isObject()) {
      titles.push_back({});  // keeps the entries' places
      continue;
    }
    const JsonFields fields(entry, "config_Title.json", static_cast<int>(i));
    titles.push_back({fields.getInt("point"), fields.getText("title")});
  }
  return titles;
}

double PlayerFrameRules::barPercent(int value, int total) {
  // The leading :: picks the free function; without it the method would call itself without end.
  return ::barPercent(value, total);
}

void PlayerFrameRules::Countdown::start(int recoverSeconds) {
  minutes = recoverSeconds / 60;
  seconds = recoverSeconds % 60;
}

bool PlayerFrameRules::Countdown::tick() {
  // 5:00 becomes 4:59, and 0:01 becomes 0:00 and returns true. Started with 0 seconds, it goes to
  // minute -1 and returns true at once.
  seconds -= 1;
  if (seconds < 0) {
    minutes -= 1;
    seconds = 59;
  }
  return minutes < 0 || (minutes == 0 && seconds == 0);
}

std::string PlayerFrameRules::Countdown::minuteText() const {
  return std::to_string(minutes);
}

std::string PlayerFrameRules::Countdown::secondText() const {
  return (seconds <= 9 ? ":0" : ":") + std::to_string(seconds);
}
