// The battle's screens from hostile replies: the battle room entered (a hosted room waiting for its
// start), dealt (an alone room, the server's deals delivered), during its playback (a card played and
// the round's report delivered), the first-time course's battle, and the death popup (an alone room
// whose first round kills the player). See ScreenHarness.h.

#include <vector>

#include "ScreenHarness.h"
#include "battle/GameScene.h"
#include "battle/RoomReply.h"
#include "battle/TutorialScript.h"
#include "core/GameCard.h"
#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/Probe.h"
#include "engine/Sprite.h"
#include "engine/TouchDispatcher.h"
#include "proto/Glimmerhold.pb.h"
#include "support/BattleRoom.h"
#include "support/FakeGameServer.h"
#include "support/ReplyTable.h"

namespace {

using ghfuzz::ScreenSession;

GameScene* battle(ScreenSession& s) {
  return stage::inspect::childOfKind<GameScene>(s.scene());
}

// Enters the room the stand-in makes for a request of that type; the frames after the room reply
// (an alone room's deals) are delivered once the battle is on stage.
void enterRoom(ScreenSession& s, int type) {
  GameManager* gm = s.gm();
  gm->m_roomType = 1;
  gm->m_selectedMissionId = 1001;
  GH::createRoomOrJoinRoom_req request;
  request.set_uid(s.player().uid);
  request.set_messionid(1001);
  request.set_type(type);
  request.set_friendid(0);
  request.set_roomtype(1);
  std::vector<std::string> frames = s.ask(request);
  std::string name;
  std::string payload;
  GH::createRoomOrJoinRoom_res room;
  if (frames.empty() || !ghtest::decodeFrame(frames.front(), &name, &payload) ||
      !room.ParsePartialFromString(payload))
    return;
  frames.erase(frames.begin());
  enterBattleRoom(room, s.player().uid);
  s.frames(1);
  s.deliverAnswers(frames);
  s.frames(30);
}

// Drags the hand card at that index onto the table, a frame a move, as a finger would.
void playHandCard(ScreenSession& s, size_t index) {
  GameScene* scene = battle(s);
  if (scene == nullptr || scene->getHandCards().size() <= index) return;
  stage::TouchDispatcher* touch = stage::Director::getInstance()->getTouchDispatcher();
  const stage::Point from = scene->getHandCards().at(index)->getCardNode()->getPosition();
  touch->press(from);
  for (int i = 1; i <= 10; ++i) {
    touch->touchMoved(stage::Point(from.x, from.y + (420 - from.y) * static_cast<float>(i) / 10));
    s.frames(1);
  }
  touch->release();
  s.frames(1);
}

const std::vector<ghfuzz::ScreenEntry> kScreens = {
    {"room-entered", [](ScreenSession& s) { enterRoom(s, 0); }},
    {"room-dealt", [](ScreenSession& s) { enterRoom(s, 1); }},
    {"room-playback",
     [](ScreenSession& s) {
       enterRoom(s, 1);
       playHandCard(s, 2);
       s.serve();
       s.frames(20);
     }},
    {"course-battle",
     [](ScreenSession& s) {
       s.gm()->m_courseFlag = 0;
       s.gm()->m_roomType = 1;
       enterBattleRoom(TutorialScript::room("Robot", s.player().uid, "Lio", 30), s.player().uid);
       s.frames(30);
     }},
    {"room-death",
     [](ScreenSession& s) {
       const int uid = s.player().uid;
       ghtest::addBattleRoom(
           s.table(), s.player(),
           ghtest::BattleRoomScript::standard(ghtest::BattleRoomScript::othersOfHostedRoom(), uid),
           ghtest::BattleRoomScript::deathAndWave(ghtest::BattleRoomScript::othersOfAloneRoom(), uid));
       enterRoom(s, 1);
       playHandCard(s, 2);
       s.serve();
       GameScene* scene = battle(s);
       for (int i = 0;
            i < 40 && scene != nullptr && scene->getChildByTag(GameScene::kDeathPopupTag) == nullptr; ++i)
         s.frames(15);
     }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ghfuzz::runScreenTarget(kScreens, data, size);
}
