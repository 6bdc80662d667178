#pragma once
// What the game-server stand-in answers: one reply maker per request type, from one file per
// subsystem or topic in replies/. The rig's stand-in and the devserver install the same table
// (serveGame), so that a screen's replies are written once and both a rig test and the desktop host
// can walk into the screen.
//
//   void addHomeReplies(ReplyTable& table, const PlayerFixture& player) {
//     table.answer<GH::UpdateIndex_req>([player](const GH::UpdateIndex_req& request) {
//       GH::UpdateIndex_res reply;
//       reply.set_uid(request.uid());
//       ...
//       return reply;
//     });
//   }
//
// A maker runs on the stand-in's thread: state shared between makers (a room being played, a bag
// that changes) lives in an object the makers hold together, guarded by a mutex of its own.

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/FakeGameServer.h"
#include "support/LoginFixture.h"

namespace ghtest {

class ReplyTable {
 public:
  using Maker = FakeGameServer::Handler;

  // The maker of a request type (replacing the one registered before).
  void add(const std::string& requestType, Maker maker) { makers_[requestType] = std::move(maker); }

  // A typed maker: make(request) gets the parsed request and returns the reply message, or the bytes
  // to send back (std::vector<std::string> of frames, for no reply, several replies or pushes).
  template <typename Request, typename Make>
  void answer(Make make) {
    add(Request::descriptor()->full_name(), [make](const ReceivedFrame& frame) -> std::vector<std::string> {
      Request request;
      request.ParsePartialFromString(frame.payload);
      auto result = make(request);
      if constexpr (std::is_same_v<decltype(result), std::vector<std::string>>) {
        return result;
      } else {
        return {encodeFrame(result)};
      }
    });
  }

  // Every maker becomes the server's handler of its request type.
  void installOn(FakeGameServer& server) const;

  // Every maker's frames go through the filter before they are sent (the extreme-values mode).
  using Filter = std::function<std::vector<std::string>(const std::vector<std::string>&)>;
  void filterReplies(const Filter& filter);

  // In-process answers (the fuzz targets' screen harness): what the maker of the request's type sends
  // back; nothing when no maker knows the type.
  std::vector<std::string> replyTo(const ReceivedFrame& request) const {
    auto it = makers_.find(request.typeName);
    return it == makers_.end() ? std::vector<std::string>{} : it->second(request);
  }

 private:
  std::map<std::string, Maker> makers_;
};

// Each subsystem's replies, in their own files.
void addLoginReplies(ReplyTable& table, const PlayerFixture& player);
void addBattleReplies(ReplyTable& table, const PlayerFixture& player);
void addCardReplies(ReplyTable& table, const PlayerFixture& player);
void addHomeReplies(ReplyTable& table, const PlayerFixture& player);
// The missions, the gift bag, the stone shop, recruit codes, settings and gift codes,
// replies/MetaReplies.cpp.
void addMetaReplies(ReplyTable& table, const PlayerFixture& player);
// The card-work screens (draws, sale, strengthening, evolution, SP equipment), replies/CardWorkReplies.cpp.
void addCardWorkReplies(ReplyTable& table, const PlayerFixture& player);
void addFriendReplies(ReplyTable& table, const PlayerFixture& player);
void addEventReplies(ReplyTable& table, const PlayerFixture& player);
// The first-time course; its login-chain answers follow the course's progress, so it comes last.
void addCourseReplies(ReplyTable& table, const PlayerFixture& player);

// One friend as a friend list carries it (replies/FriendReplies.cpp).
void addFriendEntry(GH::GetFriendBag_res* reply, const PlayerFixture::Friend& f);

// Every subsystem's replies for the player: what the devserver serves and the rig's stand-in answers.
ReplyTable gameReplies(const PlayerFixture& player);
void serveGame(FakeGameServer& server, const PlayerFixture& player);

// A reply's three-part text: content_1, highlightcontent (the part shown highlighted) and content_2.
template <typename Reply>
void setTexts(Reply* reply, const std::string& first, const std::string& highlight, const std::string& last) {
  reply->set_content_1(first);
  reply->set_highlightcontent(highlight);
  reply->set_content_2(last);
}

}  // namespace ghtest
