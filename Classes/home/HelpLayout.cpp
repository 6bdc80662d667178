/*
 * Works on two lists of y values, one for the topics and one for the open topic's questions.
 * Opening moves the chosen row to the top line and places the others from it; closing takes back
 * the height that opening added. The container itself moves only by drag, so opening and closing
 * shift rows inside it.
 */
#include "home/HelpLayout.h"

#include <algorithm>
#include <utility>

HelpLayout::HelpLayout(std::vector<int> questionCounts, float offset)
    : m_counts(std::move(questionCounts)), m_offset(offset) {
  const float n = static_cast<float>(m_counts.size());
  m_height = n * kRowStep;
  m_recorded = m_height;
  for (size_t i = 0; i < m_counts.size(); ++i)
    m_topicY.push_back(m_height - kRowStep / 2 - kRowStep * static_cast<float>(i));
  // With 5 topics and offset 0 the height is 400 and the container stands at 480; topic 1 at 360
  // inside it is then at 840 on the screen.
  m_containerY = offset + 880 - m_height;  // topic 1 on the top line
}

int HelpLayout::questionCount(int topic) const {
  if (topic < 1 || topic > topicCount()) return 0;
  return std::max(0, m_counts[static_cast<size_t>(topic - 1)]);
}

void HelpLayout::record(float distance) {
  m_recorded = m_height;
  m_scrollTotal += distance;
}

void HelpLayout::stackAbove(int topic) {
  const float y = topicY(topic);
  for (int before = topic - 1; before >= 1; --before)
    m_topicY[static_cast<size_t>(before - 1)] = y + kRowStep * static_cast<float>(topic - before);
}

void HelpLayout::followFrom(int afterRow, float y) {
  float next = y;
  for (size_t l = static_cast<size_t>(afterRow + 1); l < m_questionY.size(); ++l) {
    next -= kRowStep;
    m_questionY[l] = next;
  }
  for (int topic = m_openTopic + 1; topic <= topicCount(); ++topic) {
    next -= kRowStep;
    m_topicY[static_cast<size_t>(topic - 1)] = next;
  }
}

void HelpLayout::openTopic(int topic) {
  if (topic < 1 || topic > topicCount()) return;
  // The old topic must close first, as closing takes its questions' growth off m_height before the
  // new growth goes on.
  if (m_openTopic != kNone) closeTopic(m_openTopic);
  m_openTopic = topic;
  const int questions = questionCount(topic);
  m_height += kQuestionGrowth * static_cast<float>(questions);
  const float y = topLine();
  const float moved = y - topicY(topic);
  m_topicY[static_cast<size_t>(topic - 1)] = y;
  record(moved);
  m_questionY.clear();
  for (int l = 0; l < questions; ++l) m_questionY.push_back(y - kRowStep * static_cast<float>(l + 1));
  stackAbove(topic);
  // questions - 1 is the last question, so only the later topics are placed. Without questions it
  // is -1 and the topics follow directly from the topic's own row.
  followFrom(questions - 1, m_questionY.empty() ? y : m_questionY.back());
}

void HelpLayout::closeTopic(int topic) {
  closeAnswer();
  m_openTopic = kNone;
  if (topic < 0 || topic > topicCount()) return;
  m_height -= kQuestionGrowth * static_cast<float>(questionCount(topic));
  m_recorded = m_height;
  m_questionY.clear();
  stackAbove(topic);
  const float y = topicY(topic);
  for (int after = topic + 1; after <= topicCount(); ++after)
    m_topicY[static_cast<size_t>(after - 1)] = y - kRowStep * static_cast<float>(after - topic);
}

void HelpLayout::openAnswer(int row, int questionId, float height) {
  if (row < 0 || static_cast<size_t>(row) >= m_questionY.size()) return;
  // Closing comes before the row's y is read, since it raises the questions below the old panel.
  closeAnswer();
  m_openRow = row;
  m_openId = questionId;
  m_answerHeight = height;
  const float y = topLine();
  const float moved = y - m_questionY[static_cast<size_t>(row)];
  m_answerY = y - height - kPanelGap;
  m_height += height;
  m_scrollTotal += moved;
  for (int topic = 1; topic <= m_openTopic; ++topic) m_topicY[static_cast<size_t>(topic - 1)] += moved;
  for (int l = 0; l < row; ++l) m_questionY[static_cast<size_t>(l)] += moved;
  m_questionY[static_cast<size_t>(row)] = y;
  // With y 360 and a panel 200 high, the panel stands at 125 and the next question at 80.
  followFrom(row, y - height);
}

void HelpLayout::closeAnswer() {
  if (m_openRow == kNone) return;
  m_height -= m_answerHeight;
  m_recorded = m_height;
  for (size_t l = static_cast<size_t>(m_openRow + 1); l < m_questionY.size(); ++l)
    m_questionY[l] += m_answerHeight;
  for (int topic = m_openTopic + 1; topic <= topicCount(); ++topic)
    m_topicY[static_cast<size_t>(topic - 1)] += m_answerHeight;
  m_openRow = kNone;
  m_openId = kNone;
  m_answerHeight = 0;
}

bool HelpLayout::drag(float dy) {
  if (dy == 0 || m_topicY.empty()) return false;
  if (dy > 0) {
    // Both lists count: when the last topic is open, its questions reach lower than any topic.
    const bool topicsUp = m_topicY.back() >= bottomLine();
    const bool questionsUp = m_questionY.empty() || m_questionY.back() >= bottomLine();
    if (topicsUp && questionsUp) return false;
  } else if (m_topicY.front() <= topLine()) {
    return false;
  }
  m_containerY += dy;
  m_scrollTotal += dy;
  return true;
}

float HelpLayout::thumbY() const {
  // A recorded height of 1600 and a scroll total of 200 give 200 / 800 = 0.25, so the thumb stands
  // at 677.5.
  const float span = m_recorded - kViewHeight;
  float ratio = span > 0 ? m_scrollTotal / span : 0.02f;
  ratio = std::clamp(ratio, 0.02f, 0.985f);
  return kThumbBase + (1 - ratio) * kThumbTravel;
}
