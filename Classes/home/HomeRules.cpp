/*
 * Pure calculations behind the home screen: the tip texts taken from a JSON table, the bulletin
 * board's layout, and the ticker's next text. The ticker drains its queue before it draws a tip,
 * so the tips leave the random source alone while bulletins wait.
 */
#include "home/HomeRules.h"

#include <algorithm>

namespace HomeRules {

namespace {

constexpr float kBoardBase = 195;
constexpr float kBoardGrowth = 100;  // each bulletin i adds i x this to the board
constexpr float kCellGap = 150;      // each cell i stands i x this lower

}  // namespace

std::vector<std::string> tipsOf(const Json::Value& table) {
  std::vector<std::string> tips;
  if (!table.isArray()) return tips;
  for (const Json::Value& entry : table) {
    const Json::Value message = entry.isObject() ? entry.get("message", Json::Value()) : Json::Value();
    // An entry without a string message still adds an empty text, so tip positions match the
    // table's.
    tips.push_back(message.isString() ? message.asString() : std::string());
  }
  return tips;
}

BoardLayout boardLayout(const std::vector<float>& contentHeights) {
  BoardLayout layout;
  layout.height = kBoardBase;
  for (size_t i = 0; i < contentHeights.size(); ++i)
    layout.height += contentHeights[i] + kBoardGrowth * static_cast<float>(i);
  // Heights 50 and 80 give a board of 195 + 50 + (80 + 100) = 425, and cells at 230 and 230 - 50 -
  // 150 = 30.
  float before = 0;
  for (size_t i = 0; i < contentHeights.size(); ++i) {
    layout.cellY.push_back(layout.height - kBoardBase - before - kCellGap * static_cast<float>(i));
    before += contentHeights[i];
  }
  return layout;
}

}  // namespace HomeRules

void NoticeTicker::clear() {
  m_queue.clear();
  m_tips.clear();
}

bool NoticeTicker::next(const std::function<double()>& draw, std::string* text) {
  if (!m_queue.empty()) {
    *text = m_queue.front();
    m_queue.pop_front();
    return true;
  }
  const size_t choices = std::min(kShownTips, m_tips.size());
  if (choices == 0) return false;
  double r = draw();
  // Written as a negated comparison so that NaN becomes 0 too; with 3 tips a draw of 0.7 gives
  // 2.1, index 2.
  if (!(r >= 0)) r = 0;  // a draw outside [0, 1) still picks one of the choices
  const size_t index = std::min(choices - 1, static_cast<size_t>(r * static_cast<double>(choices)));
  *text = m_tips[index];
  return true;
}
