/*
 * Turns a marked-up text into a row of coloured labels on a rising, fading background. Every
 * setTipsText() ends in the one-argument overload, which passes the text through processingData()
 * to parseMarkup() and showTips(); the hint appears at once, so position and duration are stored
 * before that call. showTips() schedules removeTips(), which takes the hint off its parent.
 */
#include "core/TipsLabel.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/IntervalActions.h"

namespace {

constexpr size_t kTagLength = 13;
const stage::Color3B kWhite(255, 255, 255);

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Three digits at text[at..at+2] as a colour value, clamped to 255.
unsigned char colourAt(const std::string& text, size_t at) {
  // The digits are used unchecked, so tagAt() must have accepted the tag first. "183" gives 100 +
  // 80 + 3.
  const int value = (text[at] - '0') * 100 + (text[at + 1] - '0') * 10 + (text[at + 2] - '0');
  // Clamped before the cast, since 300 would otherwise wrap to 44.
  return static_cast<unsigned char>(std::min(value, 255));
}

// Whether a whole tag "<ddd;ddd;ddd>" starts at text[at] (text[at] is '<').
bool tagAt(const std::string& text, size_t at) {
  // This test comes first because the fixed offsets below reach as far as at + 12.
  if (text.size() - at < kTagLength) return false;
  if (text[at + 4] != ';' || text[at + 8] != ';' || text[at + 12] != '>') return false;
  for (size_t first : {at + 1, at + 5, at + 9})
    if (!isDigit(text[first]) || !isDigit(text[first + 1]) || !isDigit(text[first + 2])) return false;
  return true;
}

}  // namespace

TipsLabel::TipsLabel() {
  const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
  const int width = static_cast<int>(visible.width);
  const int height = static_cast<int>(visible.height);
  // The divisions are on integers: a visible height of 1136 gives 227 * 4 = 908.
  m_position = stage::Point(static_cast<float>(width / 2), static_cast<float>((height / 5) * 4));
}

TipsLabel* TipsLabel::create() {
  return stage::autoreleased(new TipsLabel());
}

// Gathers plain text in pending until a whole tag closes it. "a<b<255;000;000>c" gives "a<b" in
// red, as the first "<" starts no tag, then "c" in white.
std::vector<TipsSegment> TipsLabel::parseMarkup(const std::string& text) {
  std::vector<TipsSegment> segments;
  std::string pending;
  size_t from = 0;
  while (from < text.size()) {
    const size_t open = text.find('<', from);
    if (open == std::string::npos) {
      pending.append(text, from, std::string::npos);
      break;
    }
    pending.append(text, from, open - from);
    if (!tagAt(text, open)) {
      pending += '<';
      from = open + 1;
      continue;
    }
    TipsSegment segment;
    // The swap also leaves pending empty for the next segment.
    segment.text.swap(pending);
    segment.color =
        stage::Color3B(colourAt(text, open + 1), colourAt(text, open + 5), colourAt(text, open + 9));
    segments.push_back(std::move(segment));
    from = open + kTagLength;
  }
  // Added even when nothing is pending, which guarantees at least one segment; a text that ends in
  // a tag gets an empty white one here.
  TipsSegment last;
  last.text.swap(pending);
  last.color = kWhite;
  segments.push_back(std::move(last));
  return segments;
}

std::string TipsLabel::serverText(const std::string& content1, const std::string& highlight,
                                  const std::string& content2) {
  // Each tag follows its part because a tag colours the text before it.
  return content1 + "<255;255;255>" + highlight + "<255;183;001>" + content2 + "<255;255;255>";
}

void TipsLabel::setTipsText(const std::string& text) {
  m_text = text;
  processingData();
}

void TipsLabel::setTipsText(const std::string& text, float seconds) {
  // The cast drops the fraction, so 2.9 becomes 2; the value also stays for later calls that give
  // no duration.
  m_duration = static_cast<int>(seconds);
  setTipsText(text);
}

void TipsLabel::setTipsText(const std::string& text, const stage::Point& position) {
  m_position = position;
  setTipsText(text);
}

void TipsLabel::setTipsText(const std::string& text, float seconds, const stage::Point& position) {
  m_position = position;
  setTipsText(text, seconds);
}

void TipsLabel::processingData() {
  m_segments = parseMarkup(m_text);
  m_text.clear();
  showTips();
}

void TipsLabel::showTips() {
  using namespace stage;
  // A second text on the same hint replaces the first.
  unschedule(STAGE_SEL_SCHEDULE(TipsLabel::removeTips));
  removeAllChildren();
  // Emptied along with the children, because the positioning loop pairs label i with segment i.
  m_labels.clear();
  m_totalWidth = 0;

  const float duration = static_cast<float>(m_duration);
  m_background = Sprite::create("hint.png");
  m_background->setPosition(m_position);
  addChild(m_background.get(), 0);

  // The first pass only creates and measures; the labels can't be placed until the total width is
  // known.
  for (TipsSegment& segment : m_segments) {
    LabelTTF* label = LabelTTF::create(segment.text, "Arial", 30);
    label->setAnchorPoint(Point(0, 0.5f));
    label->setColor(segment.color);
    m_background->addChild(label, 1);
    segment.width = label->getContentSize().width;
    m_totalWidth += segment.width;
    label->runAction(FadeOut::create(duration));
    m_labels.emplace_back(label);
  }
  const Size back = m_background->getContentSize();
  // Centres the row: on a background 400 wide, segments of 100 and 60 start at x = 120 and 220. A
  // row wider than the background starts at a negative x and overhangs both sides equally.
  float x = (back.width - m_totalWidth) / 2;
  for (size_t i = 0; i < m_labels.size(); ++i) {
    m_labels[i]->setPosition(x, back.height / 2);
    x += m_segments[i].width;
  }

  m_background->runAction(
      Spawn::create({MoveBy::create(duration, Point(0, 100)), FadeOut::create(duration)}));
  scheduleOnce(STAGE_SEL_SCHEDULE(TipsLabel::removeTips), duration);
}

void TipsLabel::removeTips(float) {
  // Leaving the parent may drop the last reference to this hint; keep holds it until the method
  // returns.
  stage::RefPtr<TipsLabel> keep(this);
  stopAllActions();
  removeAllChildren();
  removeFromParent();
}
