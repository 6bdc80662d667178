// The scene-file reader: the input is cut at its NUL bytes into up to four files, "a.ccbi" to
// "d.ccbi", which may name each other as sub-files; "a" is read with the engine's loaders and an
// owner that binds every member and handler, put on stage, and its timelines are run.
//
// Checked: a read ends in time (the fuzzer's time-out catches one that does not), the tree it gives
// stays within what the reader's caps allow, and it goes on stage, runs its timelines and leaves the
// stage cleanly.

#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/AnimationManager.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/Scene.h"
#include "engine/SceneBinding.h"
#include "engine/SceneReader.h"

namespace {

// Takes every member and resolves every handler (to a function that does nothing).
class Owner : public stage::Layer, public stage::MemberAssigner, public stage::HandlerResolver {
 public:
  bool assignMember(stage::Ref*, const std::string&, stage::Node* node) override {
    members.emplace_back(node);
    return true;
  }
  stage::SelNotify resolveMenuHandler(stage::Ref*, const std::string&) override {
    return STAGE_SEL_NOTIFY(Owner::onMenu);
  }
  stage::SelControl resolveControlHandler(stage::Ref*, const std::string&) override {
    return STAGE_SEL_CONTROL(Owner::onControl);
  }
  void onMenu(stage::Ref*) {}
  void onControl(stage::Ref*, stage::ControlEvent) {}

  std::vector<stage::RefPtr<stage::Node>> members;
};

size_t nodesIn(const stage::Node* node) {
  size_t n = 1;
  for (const stage::Node* child : node->getChildren()) n += nodesIn(child);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ghfuzz::resourcesFromScratch();
  stage::LogCapture log;
  ghfuzz::clearScratch();
  stage::SceneReader::clearCache();  // the scratch files are written anew for every input
  ghfuzz::Bytes in(data, size);
  for (const char* name : {"a.ccbi", "b.ccbi", "c.ccbi", "d.ccbi"}) {
    if (in.remaining() == 0) break;
    ghfuzz::writeFile(ghfuzz::scratchFile(name), in.untilNul());
  }

  stage::Director* director = stage::Director::getInstance();
  director->reset();
  stage::Scene* scene = stage::Scene::create();
  director->runWithScene(scene);
  director->step(0);
  {
    auto owner = stage::RefPtr<Owner>::adopt(new Owner());
    stage::RefPtr<stage::SceneReader> reader = stage::SceneReader::create(stage::NodeLoaderLibrary::create());
    stage::RefPtr<stage::Node> root(reader->readFile("a", owner.get()));
    if (root) {
      // A node kind makes at most three nodes of its own inside it (a slider).
      GH_FUZZ_CHECK(nodesIn(root.get()) <= 4 * static_cast<size_t>(stage::SceneReader::kMaxNodesPerRead));
      scene->addChild(root.get());
      director->step(stage::Director::kFrameSeconds);
      director->step(1.0f);
      if (stage::AnimationManager* manager = reader->getAnimationManager()) {
        for (const std::string& timeline : manager->timelineNames()) {
          manager->runTimeline(timeline, 0.25f);
          director->step(stage::Director::kFrameSeconds);
          director->step(2.0f);
        }
      }
      root->removeFromParent();
    }
    owner->members.clear();
  }
  director->reset();
  return 0;
}
