// The game server's byte stream through the receive side of a socket agent (receiveBytes, the work
// the receive thread does with every chunk it reads) and the main thread's pump (Recv through
// MessageCenter::UpdateSession) into delivery, with the client's own observers registered: the
// message centre's, and the start scene's once gameStart has run. Nothing connects: the agent is one
// of the harness's own, and the requests the handlers send are dropped.
//
// Checked: the frames posted are exactly the well-formed frames with a type name of a plain cut of
// the stream, in stream order, one per pump, each with its own payload, and nothing stays queued
// once the pump has run dry. (A connection the agent has given up on delivers nothing more; then
// only the absence of faults is checked.)

#include <cstring>
#include <string>
#include <vector>

#include "ClientHarness.h"
#include "FrameStream.h"
#include "FuzzSupport.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Ref.h"
#include "net/MessageCenter.h"
#include "net/SessionProtocol.h"
#include "net/SocketAgent.h"

namespace {

// Notes every frame posted under the names it is registered for, after the client's observers.
class PostRecorder : public stage::Ref {
 public:
  struct Post {
    std::string name;
    std::string payload;
  };
  void onFrame(stage::Ref* object) {
    auto* frame = dynamic_cast<SessionProtocol*>(object);
    GH_FUZZ_CHECK(frame != nullptr && frame->GetProtocolName() != nullptr);
    posts.push_back(Post{frame->GetProtocolName(),
                         std::string(frame->ToCharArray(), static_cast<size_t>(frame->getPayloadLength()))});
  }
  std::vector<Post> posts;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  stage::LogCapture log;
  ghfuzz::resetClient();

  const ghfuzz::FrameStream input = ghfuzz::readFrameStream(data, size);
  size_t kept = 0;
  std::vector<PostRecorder::Post> expected;  // the frames posted
  size_t queued = 0;                         // the frames queued (also those without a name)
  for (const ghfuzz::PlainFrame& f : ghfuzz::plainCut(input.stream, &kept)) {
    const ghfuzz::PlainDecoded plain = ghfuzz::plainDecode(input.stream.data() + f.offset, f.length);
    if (plain.wellFormed) ++queued;
    if (plain.wellFormed && !plain.name.empty())
      expected.push_back(PostRecorder::Post{plain.name, plain.payload});
  }

  // The client as the start scene leaves it once the game server is known: the message centre over
  // the agent, the start scene on stage with its reply handlers, gameStart done.
  ghfuzz::StartScene start = ghfuzz::startScene();
  SocketAgent* agent = start.agent.get();
  MessageCenter* centre = start.centre.get();
  start.logo->gameStart("127.0.0.1", 1);

  auto recorder = stage::RefPtr<PostRecorder>::adopt(new PostRecorder());
  for (const PostRecorder::Post& post : expected)
    stage::NotificationCenter::getInstance()->addObserver(recorder.get(),
                                                          STAGE_SEL_NOTIFY(PostRecorder::onFrame), post.name);

  for (const ghfuzz::Piece& piece : input.pieces) {
    agent->receiveBytes(piece.bytes.data(), piece.bytes.size());
    for (int i = 0; i < piece.pumps; ++i) {
      const size_t before = recorder->posts.size();
      const size_t waiting = agent->receivedCount();
      centre->UpdateSession();
      GH_FUZZ_CHECK(recorder->posts.size() - before <= 1);  // one frame per pump
      if (waiting > 0 && !agent->needQuit()) GH_FUZZ_CHECK(agent->receivedCount() == waiting - 1);
    }
  }
  // The pump runs dry.
  for (size_t rounds = 0; agent->receivedCount() > 0 && !agent->needQuit(); ++rounds) {
    GH_FUZZ_CHECK(rounds < queued);
    centre->UpdateSession();
  }
  stage::Director::getInstance()->step(stage::Director::kFrameSeconds);

  if (!agent->needQuit()) {
    GH_FUZZ_CHECK(recorder->posts.size() == expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      GH_FUZZ_CHECK(recorder->posts[i].name == expected[i].name);
      GH_FUZZ_CHECK(recorder->posts[i].payload == expected[i].payload);
    }
  }

  stage::NotificationCenter::getInstance()->removeAllObservers(recorder.get());
  ghfuzz::resetClient();
  return 0;
}
