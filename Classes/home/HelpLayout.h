#pragma once
// The help screen's column without the engine: where its topic rows, question rows and answer panel
// stand in the container, the container's place and height, how far it is scrolled, which drags it
// refuses, and where the scroll thumb goes.
//
// Positions are in the container's space (the container is placed by its bottom-left corner). The top
// line is the screen point y = offset + 840, the bottom line y = 130, each taken into the container's
// space when used. Rows are 80 apart. At most one topic and one answer are open; opening a topic
// brings its row to the top line with its questions below it (the container growing by 70 a
// question), opening an answer brings its question to the top line with the answer panel below it.
// Everything after an open answer follows below the panel, 80 apart.

#include <cstddef>
#include <vector>

class HelpLayout {
 public:
  static constexpr float kRowStep = 80;
  static constexpr float kQuestionGrowth = 70;  // per question, not the row step
  static constexpr float kTopLine = 840;
  static constexpr float kBottomLine = 130;
  static constexpr float kPanelGap = 35;
  static constexpr float kThumbBase = 130;
  static constexpr float kThumbTravel = 730;
  static constexpr float kViewHeight = 800;
  static constexpr int kNone = -1;

  // The question counts of topics 1 to N, in order; offset: 176 on the tall layout, else 0.
  HelpLayout(std::vector<int> questionCounts, float offset);

  int topicCount() const { return static_cast<int>(m_counts.size()); }
  // The question count of topic (1-based; 0 for a topic out of range).
  int questionCount(int topic) const;

  float containerY() const { return m_containerY; }
  float containerHeight() const { return m_height; }
  // The height last recorded (by opening and closing), which the thumb measures against.
  float recordedHeight() const { return m_recorded; }
  float scrollTotal() const { return m_scrollTotal; }
  // Topic row's y (1-based).
  float topicY(int topic) const { return m_topicY.at(static_cast<size_t>(topic - 1)); }
  // The open topic's question rows' y, in order (empty with no topic open).
  const std::vector<float>& questionY() const { return m_questionY; }
  int openTopic() const { return m_openTopic; }
  int openRow() const { return m_openRow; }
  int openQuestionId() const { return m_openId; }
  float answerY() const { return m_answerY; }
  float answerHeight() const { return m_answerHeight; }

  // Opens the topic (closing an open one with its answer first).
  void openTopic(int topic);
  // Closes the open answer, then, for a topic not below 0, the topic's questions; the topic row
  // stays, the others close up around it.
  void closeTopic(int topic);
  // Opens the answer (of that height) of the open topic's question row (closing an open answer first).
  void openAnswer(int row, int questionId, float height);
  void closeAnswer();
  // A finger's move by dy (up positive); false when the column refuses it (dragging up with the last
  // rows above the bottom line, dragging down with the first topic below the top line) or dy is 0.
  bool drag(float dy);
  // The thumb's y: 130 + (1 - ratio) x 730, ratio = scroll total / (recorded height - 800), held to
  // 0.02 .. 0.985; a column 800 high or less has the ratio 0.02.
  float thumbY() const;

 private:
  float topLine() const { return m_offset + kTopLine - m_containerY; }
  float bottomLine() const { return kBottomLine - m_containerY; }
  void record(float distance);
  // The topics before the topic stacked above its row.
  void stackAbove(int topic);
  // The rows after an index of the open topic's questions (and the topics after it) from y down.
  void followFrom(int afterRow, float y);

  std::vector<int> m_counts;
  float m_offset;
  float m_containerY;
  float m_height;
  float m_recorded;
  float m_scrollTotal = 0;
  std::vector<float> m_topicY;
  std::vector<float> m_questionY;
  int m_openTopic = kNone;
  int m_openRow = kNone;
  int m_openId = kNone;
  float m_answerY = 0;
  float m_answerHeight = 0;
};
