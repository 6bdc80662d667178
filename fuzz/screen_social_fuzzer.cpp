// The friend screens from hostile replies: the friends scene, the chat with a friend, the teammates
// after a hosted room's battle, and a player's profile. See ScreenHarness.h.

#include <string>
#include <vector>

#include "ScreenHarness.h"
#include "battle/TeammatesHandOff.h"
#include "core/FriendHelpers.h"
#include "core/FriendInfo.h"
#include "core/GameManager.h"
#include "core/ScreenLinks.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "home/ChatView.h"
#include "proto/Glimmerhold.pb.h"
#include "support/FakeGameServer.h"

namespace {

using ghfuzz::ScreenSession;

// The stand-in's answer to a request of the harness's own, parsed (empty when it gave none).
template <typename Reply>
Reply answerTo(ScreenSession& s, const google::protobuf::Message& request) {
  Reply reply;
  for (const std::string& frame : s.ask(request)) {
    std::string name;
    std::string payload;
    if (ghtest::decodeFrame(frame, &name, &payload) && name == Reply::descriptor()->full_name())
      reply.ParsePartialFromString(payload);
  }
  return reply;
}

void chat(ScreenSession& s) {
  GameManager* gm = s.gm();
  for (const ghtest::PlayerFixture::Friend& f : s.player().friends) {
    FriendInfo* record = FriendInfo::create();
    record->friendId = f.id;
    record->name = f.name;
    record->headIconName = "head_card_101.png";
    gm->m_friendTable.set(f.id, record);
  }
  gm->m_chatPartnerId = s.player().friends.front().id;
  s.openWith(&GotoChatView::runGotoChatView);
}

// The teammates of the hosted room the stand-in made last.
void teammates(ScreenSession& s) {
  GH::createRoomOrJoinRoom_req room;
  room.set_uid(s.player().uid);
  room.set_messionid(1001);
  room.set_type(0);
  room.set_friendid(0);
  room.set_roomtype(1);
  s.ask(room);
  GH::getTeammate_req request;
  request.set_uid(s.player().uid);
  TeammatesHandOff::open(answerTo<GH::getTeammate_res>(s, request));
  s.frames(1);
}

// A friend's profile over the friends scene.
void profile(ScreenSession& s) {
  s.openScene(ScreenLinks::kFriendScene);
  s.serve();
  s.frames(1);
  stage::Scene* scene = s.scene();
  auto* screen = scene != nullptr && !scene->getChildren().empty()
                     ? dynamic_cast<stage::Layer*>(scene->getChildren().front())
                     : nullptr;
  GH::FriendDetail_req request;
  request.set_uid(s.player().uid);
  request.set_friendid(s.player().friends.front().id);
  showFriendDetail(answerTo<GH::FriendDetail_res>(s, request), scene, 50, stage::Point(320, 568), screen);
  s.frames(1);
}

const std::vector<ghfuzz::ScreenEntry> kScreens = {
    {"friends", [](ScreenSession& s) { s.openScene(ScreenLinks::kFriendScene); }},
    {"chat", chat},
    {"teammates", teammates},
    {"profile", profile},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ghfuzz::runScreenTarget(kScreens, data, size);
}
