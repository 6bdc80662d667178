// The hint's colour markup: the input (after its first byte) is the text of a hint, as the server's
// reply texts reach it. Byte 0 gives the hint's duration in whole seconds (its value modulo 4).
//
// Checked: the segments are those of a plain left-to-right reading of the markup (a whole tag
// "<ddd;ddd;ddd>" ends a segment in its colour, values above 255 taken as 255, anything else is
// text, the rest is white); the hint shows one label per segment, side by side, and is gone from its
// parent once its duration has passed.

#include <algorithm>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/TipsLabel.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

bool digits(const std::string& t, size_t at) {
  for (size_t i = at; i < at + 3; ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

unsigned char value(const std::string& t, size_t at) {
  return static_cast<unsigned char>(std::min(255, std::stoi(t.substr(at, 3))));
}

std::vector<TipsSegment> plainMarkup(const std::string& t) {
  std::vector<TipsSegment> out;
  TipsSegment current;
  for (size_t i = 0; i < t.size();) {
    const bool tag = t[i] == '<' && t.size() - i >= 13 && t[i + 4] == ';' && t[i + 8] == ';' &&
                     t[i + 12] == '>' && digits(t, i + 1) && digits(t, i + 5) && digits(t, i + 9);
    if (!tag) {
      current.text += t[i++];
      continue;
    }
    current.color = stage::Color3B(value(t, i + 1), value(t, i + 5), value(t, i + 9));
    out.push_back(current);
    current = TipsSegment();
    i += 13;
  }
  current.color = stage::Color3B(255, 255, 255);
  out.push_back(current);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  stage::LogCapture log;
  ghfuzz::Bytes in(data, size);
  const int seconds = in.u8() % 4;
  const std::string text = in.rest();

  const std::vector<TipsSegment> segments = TipsLabel::parseMarkup(text);
  GH_FUZZ_CHECK(segments == plainMarkup(text));

  stage::Director* director = stage::Director::getInstance();
  director->reset();
  stage::Scene* scene = stage::Scene::create();
  director->runWithScene(scene);
  director->step(0);
  TipsLabel* hint = TipsLabel::create();
  stage::RefPtr<TipsLabel> keep(hint);
  scene->addChild(hint, 2000);
  hint->setTipsText(text, static_cast<float>(seconds));
  GH_FUZZ_CHECK(hint->getSegments() == segments);
  GH_FUZZ_CHECK(hint->getLabels().size() == segments.size());
  float width = 0;
  for (size_t i = 0; i < segments.size(); ++i) {
    GH_FUZZ_CHECK(hint->getLabels()[i]->getString() == segments[i].text);
    GH_FUZZ_CHECK(hint->getLabels()[i]->getParent() == hint->getBackground());
    width += hint->getSegments()[i].width;
  }
  GH_FUZZ_CHECK(hint->getTotalWidth() == width);

  director->step(stage::Director::kFrameSeconds);
  director->step(static_cast<float>(seconds) + 0.1f);
  GH_FUZZ_CHECK(hint->getParent() == nullptr);
  director->reset();
  return 0;
}
