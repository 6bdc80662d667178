#pragma once
// The player frame's rules, without the engine: the popularity title, the fill of its bars and the
// stamina countdown.

#include <json/forwards.h>

#include <string>
#include <vector>

class PlayerFrameRules {
 public:
  // One entry of "config_Title.json".
  struct Title {
    int point = 0;
    std::string title;
  };
  // The index of the title for the popularity p, or -1 to leave the shown title. For i from 0 while
  // i is below the entry count minus 1: 0 <= p <= 5 gives entry 0; point[i] < p <= point[i + 1]
  // entry i; p above 11770 entry 49, or the last entry of a shorter list. A list of fewer than two
  // entries (an empty or missing file) and a popularity no rule takes (a negative one) give -1. The
  // friend profile shows titles by the same rule.
  static int titleIndex(const std::vector<Title>& titles, int popularity);
  // The entries of the parsed file (a JSON array of objects with "point" and "title").
  static std::vector<Title> titlesOf(const Json::Value& file);

  // A bar's fill in percent: value / total x 100 in double precision, within 0..100; 0 for a total
  // of 0 or less (the record's -1 before the first server reply).
  static double barPercent(int value, int total);

  // The stamina countdown: minutes and seconds of the status reply's recover seconds, counted down
  // once a second.
  struct Countdown {
    int minutes = 5;
    int seconds = 60;

    void start(int recoverSeconds);
    // One second: false while time is left, true once it has run out (minutes below 0, or both 0).
    bool tick();
    std::string minuteText() const;  // "%d"
    std::string secondText() const;  // ":%d", or ":0%d" for 9 or less
  };
};
