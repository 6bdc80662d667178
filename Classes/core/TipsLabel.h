#pragma once
// A floating hint: a short text on "hint.png" that rises 100 points and fades out, then removes itself.
//
// Colour markup: a tag is exactly 13 characters, "<", three decimal digits of red, ";", three of
// green, ";", three of blue, ">" ("<255;183;001>"). A tag colours the text before it, back to the
// previous tag or the start; the text after the last tag is white. A "<" that does not begin a whole
// tag is text. Values above 255 are taken as 255. Server texts reach the parser, so it accepts any
// text: it never throws and never reads past the end.

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

struct TipsSegment {
  std::string text;
  stage::Color3B color;
  float width = 0;  // the width of its label once shown

  bool operator==(const TipsSegment& o) const { return text == o.text && color == o.color; }
};

class TipsLabel : public stage::Layer {
 public:
  static constexpr int kDefaultDuration = 2;

  static TipsLabel* create();
  const char* kind() const override { return "TipsLabel"; }

  // Each stores what it is given (the duration as whole seconds) and at once parses and shows the hint.
  void setTipsText(const std::string& text);
  void setTipsText(const std::string& text, float seconds);
  void setTipsText(const std::string& text, const stage::Point& position);
  void setTipsText(const std::string& text, float seconds, const stage::Point& position);

  // The segments of a marked-up text, in order (at least one).
  static std::vector<TipsSegment> parseMarkup(const std::string& text);
  // The hint text replies build from the server's content_1, highLightContent and content_2: white,
  // orange-yellow, white.
  static std::string serverText(const std::string& content1, const std::string& highlight,
                                const std::string& content2);

  const std::vector<TipsSegment>& getSegments() const { return m_segments; }
  const stage::Point& getTipsPosition() const { return m_position; }
  int getDuration() const { return m_duration; }
  float getTotalWidth() const { return m_totalWidth; }
  stage::Sprite* getBackground() const { return m_background.get(); }
  const std::vector<stage::RefPtr<stage::LabelTTF>>& getLabels() const { return m_labels; }

 private:
  TipsLabel();
  void processingData();
  void showTips();
  void removeTips(float);

  std::string m_text;  // still to be parsed
  std::vector<TipsSegment> m_segments;
  std::vector<stage::RefPtr<stage::LabelTTF>> m_labels;
  stage::RefPtr<stage::Sprite> m_background;
  stage::Point m_position;
  int m_duration = kDefaultDuration;
  float m_totalWidth = 0;
};
