#pragma once
// What the view tests of the missions, the gift bag, the stone shop, recruit codes, settings, the gift
// code and help share: the screen fixture with quiet logs, a scene built by its factory and on stage,
// the hints a node carries, and the click sounds played.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TipsLabel.h"
#include "engine/Log.h"
#include "engine/Probe.h"
#include "engine/SoundEngine.h"
#include "google/protobuf/message.h"
#include "support/Delivery.h"
#include "support/screen_fixture.h"

namespace ghtest {

class MetaScreenTest : public ScreenTest {
 protected:
  void resetState() override {
    ScreenTest::resetState();
    stage::SoundEngine::getInstance()->reset();
  }

  // A new scene from its factory, on stage after one frame; the running scene's first child of the
  // screen's kind.
  template <typename Screen, typename Factory>
  Screen* openScene(void (Factory::*build)()) {
    {
      stage::LogCapture quiet;
      (SceneFactory::make<Factory>()->*build)();
      step();
    }
    return screenOfKind<Screen>();
  }

  void deliver(const google::protobuf::Message& reply) {
    stage::LogCapture quiet;
    deliverReply(reply);
  }
  bool tap(const std::string& name) {
    stage::LogCapture quiet;
    return ScreenTest::tap(name);
  }

  // The row of that name among a list's rows, shown in a table cell or not; null for none.
  template <typename Row, typename Rows>
  static Row* rowNamed(const Rows& rows, const std::string& name) {
    for (stage::Node* row : rows)
      if (row->getName() == name) return dynamic_cast<Row*>(row);
    return nullptr;
  }
  // Presses the button of that name inside the node through the touch dispatcher, then a frame; false
  // when it is not reachable.
  bool pressIn(stage::Node* node, const std::string& button) {
    stage::LogCapture quiet;
    const bool tapped = stage::inspect::tapNode(stage::inspect::findByName(node, button));
    step();
    return tapped;
  }

  // The plain texts of the hints on the node (their colour tags left out), in the order added.
  static std::vector<std::string> hintsOn(const stage::Node* node) {
    std::vector<std::string> texts;
    if (node == nullptr) return texts;
    for (stage::Node* child : node->getChildren()) {
      auto* hint = dynamic_cast<TipsLabel*>(child);
      if (hint == nullptr) continue;
      std::string text;
      for (const TipsSegment& segment : hint->getSegments()) text += segment.text;
      texts.push_back(text);
    }
    return texts;
  }
  // The hints of a scene's layers, all together.
  static std::vector<TipsLabel*> hintLabelsOn(const stage::Node* node) {
    std::vector<TipsLabel*> hints;
    if (node != nullptr)
      for (stage::Node* child : node->getChildren())
        if (auto* hint = dynamic_cast<TipsLabel*>(child)) hints.push_back(hint);
    return hints;
  }
};

}  // namespace ghtest
