#pragma once
// The home screen's rules that need no engine: which notice badges a summary shows, the news
// ticker's choice of text, and the layout of the bulletin board.

#include <json/value.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace HomeRules {

// The mission badge shows while either the main or the daily missions have something.
inline bool missionBadgeShown(int mainMissions, int dailyMissions) {
  return mainMissions > 0 || dailyMissions > 0;
}

// The "message" texts of the entries of "config_Tips.json", in file order (a null value: none).
std::vector<std::string> tipsOf(const Json::Value& table);

// The bulletin board: its height and the y of each bulletin's cell in the board's container, for
// the content heights of the bulletins in order. Height = 195 + the sum of (height(i) + 100 i); the
// cell i stands at height - 195 - (the heights before it) - 150 i.
struct BoardLayout {
  float height = 0;
  std::vector<float> cellY;
};
BoardLayout boardLayout(const std::vector<float>& contentHeights);

}  // namespace HomeRules

// The texts of the news ticker: the server's bulletins wait in a queue and go first, one a step; with
// none waiting a step shows a random one of the first tips (at most kShownTips of them are ever
// shown), and with no tips either it shows nothing new.
class NoticeTicker {
 public:
  static constexpr size_t kShownTips = 5;

  void setTips(std::vector<std::string> tips) { m_tips = std::move(tips); }
  // The queue becomes these texts, in order.
  void setQueue(const std::vector<std::string>& texts) { m_queue.assign(texts.begin(), texts.end()); }
  // A text that is to be the next one shown.
  void pushFront(const std::string& text) { m_queue.push_front(text); }
  void clear();

  // The text of the next step, taken off the queue; else the tip at the integer part of
  // draw() x min(kShownTips, tips) (draw gives a real in [0, 1) and is called only then); false,
  // with the text untouched, when there is neither.
  bool next(const std::function<double()>& draw, std::string* text);

  const std::deque<std::string>& queue() const { return m_queue; }
  const std::vector<std::string>& tips() const { return m_tips; }

 private:
  std::deque<std::string> m_queue;
  std::vector<std::string> m_tips;
};
