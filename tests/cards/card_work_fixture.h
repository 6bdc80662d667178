#pragma once
// The card-work screens (draw, sale, strengthen, evolution, SP equipment) on the screen tests' stage:
// the card views' fixture with the hints and pictures a screen shows.

#include <algorithm>
#include <string>
#include <vector>

#include "card_views_fixture.h"
#include "core/TipsLabel.h"
#include "engine/Probe.h"

namespace cardtest {

class CardWorkTest : public CardViewsTest {
 protected:
  // The state with the shared bag view made (so that its grid follows the cards from the start), the
  // gold given and an empty bag count.
  void resetWithBag(int gold) {
    CardWorkTest::resetState();
    stage::LogCapture quiet;
    gm->getCardBagInit();
    gm->m_playerInfo.goldNum = gold;
    gm->m_playerInfo.bagUsedSize = 0;
  }

  // The texts of the hints on the running scene (colour tags parsed away), in tree order.
  std::vector<std::string> hints() const {
    std::vector<std::string> out;
    walk(stage::Director::getInstance()->getRunningScene(), [&out](stage::Node* node) {
      if (auto* hint = dynamic_cast<TipsLabel*>(node)) {
        std::string text;
        for (const TipsSegment& segment : hint->getSegments()) text += segment.text;
        out.push_back(text);
      }
    });
    return out;
  }

  // Whether a node on stage shows the image (an effect's picture: "sfx_draw_friend.png" for the
  // friend draws' effect 86, and so on).
  bool showsImage(const std::string& image) const {
    bool found = false;
    walk(stage::Director::getInstance()->getRunningScene(), [&](stage::Node* node) {
      found = found || (stage::inspect::imageOf(node) == image && node->isVisibleOnStage());
    });
    return found;
  }

  template <typename F>
  static void walk(stage::Node* node, const F& visit) {
    if (node == nullptr) return;
    visit(node);
    for (stage::Node* child : node->getChildren()) walk(child, visit);
  }
};

}  // namespace cardtest
