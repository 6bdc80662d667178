// What the first-time course is answered: the choice of name and starting card (Guide_req) and the
// course's end (GuideComplete_req). A player whose course is not finished (a new account,
// PlayerFixture::createPlayerRet not 1, or a returning player with courseFlag 0) is served as such
// until the course's end has come; from then on the login chain serves the same player as one who
// exists and has finished the course, as the server would after its restart.

#include <memory>
#include <mutex>

#include "support/ReplyTable.h"

namespace ghtest {

namespace {

// Whether the course's end has been reported, shared by the makers (which run on the stand-in's
// thread).
class CourseProgress {
 public:
  explicit CourseProgress(bool finished) : finished_(finished) {}
  bool finished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
  }
  void finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
  }

 private:
  mutable std::mutex mutex_;
  bool finished_;
};

}  // namespace

void addCourseReplies(ReplyTable& table, const PlayerFixture& player) {
  auto progress = std::make_shared<CourseProgress>(player.createPlayerRet == 1 && player.courseFlag != 0);
  // The login chain as the course's progress has it (in place of the login replies' two).
  table.answer<GH::CreatePlayer_req>([player, progress](const GH::CreatePlayer_req&) {
    PlayerFixture served = player;
    if (progress->finished()) served.createPlayerRet = 1;
    return served.createPlayerReply();
  });
  table.answer<GH::Connection_req>([player, progress](const GH::Connection_req&) {
    PlayerFixture served = player;
    if (progress->finished()) served.courseFlag = 1;
    return served.connectionReply();
  });
  // The starting cards: the chosen one and two of the player's bag.
  table.answer<GH::Guide_req>([player](const GH::Guide_req& request) {
    GH::Guide_res reply;
    reply.set_ret(1);
    reply.set_uid(player.uid);
    for (int cardId : {request.cardid(), 101, 203}) reply.add_cardid(cardId);
    return reply;
  });
  table.answer<GH::GuideComplete_req>([progress](const GH::GuideComplete_req&) {
    progress->finish();
    GH::GuideComplete_res reply;
    reply.set_ret(1);
    return reply;
  });
}

}  // namespace ghtest
