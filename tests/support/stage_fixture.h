#pragma once
// A clean Director for each test (no scene, timers, actions, touch handlers or queued functions
// before or after) and a journal for what the test's nodes note.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace stage_test {

// Lines noted in order by a test's nodes and handlers.
class Journal {
 public:
  void add(const std::string& line) { lines_.push_back(line); }
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

class StageTest : public ::testing::Test {
 protected:
  void SetUp() override { stage::Director::getInstance()->reset(); }
  void TearDown() override { stage::Director::getInstance()->reset(); }

  stage::Director* director() { return stage::Director::getInstance(); }

  // Outlives the test body (nodes still on stage note their exit during TearDown).
  Journal journal;

  // A scene on stage (after one frame).
  stage::Scene* runScene() {
    stage::Scene* scene = stage::Scene::create();
    director()->runWithScene(scene);
    director()->step(0);
    return scene;
  }
};

}  // namespace stage_test
