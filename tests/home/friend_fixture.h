#pragma once
// What the friend screens' view tests share: the friends scene opened as the player frame's button
// opens it, the stand-in's lists and profiles made from the fixture player, and a few readers.

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/Probe.h"
#include "engine/SoundEngine.h"
#include "home/Friend.h"
#include "proto/Glimmerhold.pb.h"
#include "support/LoginFixture.h"
#include "support/screen_fixture.h"

namespace ghtest {

class FriendScreenTest : public ScreenTest {
 protected:
  void resetState() override {
    ScreenTest::resetState();
    gm->m_playerInfo.maxFriendNum = 30;
    gm->m_playerInfo.name = "Ann";
    stage::SoundEngine::getInstance()->reset();
  }
  // A new friends scene, on stage after one frame.
  Friend* openFriends() {
    {
      stage::LogCapture quiet;
      SceneFactory::make<GotoFriendView>()->createFriendScene();
      step();
    }
    return screenOfKind<Friend>();
  }
  // The list of that kind as the stand-in answers it, delivered.
  void deliverList(int kind) {
    stage::LogCapture quiet;
    deliver(player.friendListReply(kind));
  }
  template <typename Reply>
  void quietly(const Reply& reply) {
    stage::LogCapture quiet;
    deliver(reply);
  }
  bool tapQuietly(const std::string& name) {
    stage::LogCapture quiet;
    return tap(name);
  }
  bool shown(const std::string& name) const { return named(name) != nullptr && named(name)->isVisible(); }
  // The names of the list's rows, in order.
  std::vector<std::string> rowNames(const Friend* screen) const {
    std::vector<std::string> names;
    if (screen == nullptr || screen->getList() == nullptr) return names;
    for (stage::Node* row : screen->getList()->getRows()) names.push_back(row->getName());
    return names;
  }

  PlayerFixture player;
};

}  // namespace ghtest
