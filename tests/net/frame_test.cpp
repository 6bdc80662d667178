// Frames: encoding, decoding, cutting a stream into frames, and what happens to malformed frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "net/FrameCutter.h"
#include "net/SessionProtocol.h"
#include "net/SocketAgent.h"
#include "proto/Glimmerhold.pb.h"
#include "support/FakeGameServer.h"

namespace {

using ghtest::encodeFrame;

// Only for a frame built by EnCode, where ToCharArray gives the whole frame. On a decoded frame it
// gives the payload alone while getLength still counts the whole frame, so this would read past
// the payload.
std::string bytesOf(const SessionProtocol& frame) {
  return std::string(frame.ToCharArray(), static_cast<size_t>(frame.getLength()));
}

// Decodes a copy of the bytes in a heap block of exactly their size, so that a read past the frame
// is caught by the address sanitizer.
std::unique_ptr<SessionProtocol, FrameRelease> decodeExact(const std::string& bytes, bool* ok) {
  // DeCode is given no size, only a pointer, so the count inside the bytes alone tells it how far
  // to read.
  std::unique_ptr<char[]> exact(new char[bytes.size()]);
  std::copy(bytes.begin(), bytes.end(), exact.get());
  // The name is left empty because DeCode takes it from the bytes.
  FramePtr frame = makeFrame("");
  *ok = frame->DeCode(exact.get());
  // The exact block is freed on return, yet the callers go on reading the payload and the name, so
  // the frame must not point into it.
  return frame;
}

// A frame of exactly total bytes under the name, with a payload of recognisable bytes.
std::string frameOfSize(const std::string& name, size_t total, char seed) {
  // The 8 bytes beside name and payload are the count (2), the name length (2) and the checksum
  // (4). A total of 5,000 with a 22-byte name leaves a payload of 4,970. The total must be at
  // least the name's size plus 8, or the unsigned subtraction wraps.
  std::string payload(total - name.size() - 8, '\0');
  // Seed 1 gives 1, 8, 15 and so on, repeating after 256 bytes. Neighbouring bytes differ, so a
  // byte lost or doubled at a cut shows in the comparison.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(seed + i * 7);
  return encodeFrame(name, payload);
}

TEST(SessionProtocolTest, HeartbeatFrameIsTheDocumentedTwentySixBytes) {
  stage::LogCapture log;
  SessionProtocol frame("GH.Heartbeat_req");
  ASSERT_TRUE(frame.EnCode("\x08\x05", 2));

  // The count 0x18 is 24: name length field 2, name 16, payload 2, checksum 4. It leaves out its
  // own two bytes, hence 26 in all. Parts holding zero bytes need an explicit length, or the
  // string would end at the first zero.
  const std::string expected = std::string("\x18\x00\x10\x00", 4) + "GH.Heartbeat_req" + "\x08\x05" +
                               std::string("\x0E\x00\x17\x00", 4);
  ASSERT_EQ(26, frame.getLength());
  EXPECT_EQ(expected, bytesOf(frame));

  bool ok = false;
  auto decoded = decodeExact(expected, &ok);
  ASSERT_TRUE(ok);
  EXPECT_STREQ("GH.Heartbeat_req", decoded->GetProtocolName());
  EXPECT_EQ(26, decoded->getLength());
  ASSERT_EQ(2, decoded->getPayloadLength());
  EXPECT_EQ(std::string("\x08\x05"), std::string(decoded->ToCharArray(), 2));
  // getMessage hands a new message to the caller, who must delete it.
  std::unique_ptr<google::protobuf::Message> message(decoded->getMessage());
  ASSERT_NE(nullptr, message);
  EXPECT_EQ(5, static_cast<GH::Heartbeat_req&>(*message).uid());
  EXPECT_FALSE(log.contains("Error:Verification is Wrong!"));
}

TEST(SessionProtocolTest, ChecksumMismatchKeepsThePayloadAndLogsOnce) {
  GH::Connection_res reply;
  reply.set_uid(1001);
  reply.set_name("Ann");
  std::string bytes = encodeFrame(reply);
  // The last byte belongs to the checksum, and an XOR with a non-zero value always changes it, so
  // the payload stays intact while the check must fail.
  bytes[bytes.size() - 1] ^= 0x5A;

  stage::LogCapture log;
  bool ok = false;
  auto frame = decodeExact(bytes, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(1u, log.count("Error:Verification is Wrong!"));
  std::unique_ptr<google::protobuf::Message> message(frame->getMessage());
  ASSERT_NE(nullptr, message);
  EXPECT_EQ(1001, static_cast<GH::Connection_res&>(*message).uid());
  EXPECT_EQ("Ann", static_cast<GH::Connection_res&>(*message).name());
}

TEST(SessionProtocolTest, EmptyAndCutPayloadsUnknownTypesAndUnbuiltFrames) {
  stage::LogCapture log;
  bool ok = false;
  auto empty = decodeExact(encodeFrame("GH.Connection_res", ""), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(0, empty->getPayloadLength());
  std::unique_ptr<google::protobuf::Message> message(empty->getMessage());
  ASSERT_NE(nullptr, message);
  EXPECT_EQ(0u, message->ByteSizeLong());  // every field at its default, none set

  // A payload cut short inside a text still gives what was read before it.
  auto cut = decodeExact(encodeFrame("GH.Connection_res", std::string("\x08\x07\x12\x05\x41", 5)), &ok);
  ASSERT_TRUE(ok);
  std::unique_ptr<google::protobuf::Message> partial(cut->getMessage());
  ASSERT_NE(nullptr, partial);
  // The bytes 08 07 are uid 7. Then 12 05 announces a text of five bytes, but only one follows, so
  // parsing stops there and the uid already read is kept.
  EXPECT_EQ(7, static_cast<GH::Connection_res&>(*partial).uid());

  // The name differs from the real type only in its small c. Decoding does not look the type up,
  // so it succeeds, and the null comes from getMessage.
  auto unknown = decodeExact(encodeFrame("GH.connection_res", "\x08\x01"), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(nullptr, unknown->getMessage());

  SessionProtocol unbuilt("GH.Connection_req");
  EXPECT_EQ(nullptr, unbuilt.ToCharArray());
  EXPECT_EQ(0, unbuilt.getLength());
  SessionProtocol received("");
  EXPECT_EQ(nullptr, received.GetProtocolName());
}

TEST(SessionProtocolTest, LengthsUseTheWholeSixteenBitCount) {
  stage::LogCapture log;
  // The largest frame the count allows is built and read back whole; one byte more is refused.
  const std::string name = "GH.Rename_req";
  // The count covers 6 bytes besides name and payload (name length and checksum), so this payload
  // brings it to exactly kMaxCount.
  std::string payload(SessionProtocol::kMaxCount - 6 - name.size(), 'x');
  SessionProtocol largest(name);
  ASSERT_TRUE(largest.EnCode(payload.data(), static_cast<int>(payload.size())));
  EXPECT_EQ(SessionProtocol::kMaxFrameLength, largest.getLength());

  bool ok = false;
  auto decoded = decodeExact(bytesOf(largest), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(SessionProtocol::kMaxFrameLength, decoded->getLength());
  EXPECT_EQ(payload, std::string(decoded->ToCharArray(), static_cast<size_t>(decoded->getPayloadLength())));
  EXPECT_FALSE(log.contains("Verification"));

  payload.push_back('x');
  SessionProtocol tooLarge(name);
  EXPECT_FALSE(tooLarge.EnCode(payload.data(), static_cast<int>(payload.size())));
  // A refused EnCode leaves the frame as if it had never been built.
  EXPECT_EQ(0, tooLarge.getLength());
  EXPECT_EQ(nullptr, tooLarge.ToCharArray());
  EXPECT_TRUE(log.contains("frame too large"));
}

// Malformed headers: each is dropped with a log line, nothing is read outside the frame, and the
// frame behind it still decodes.
TEST(SessionProtocolTest, MalformedHeadersAreDroppedAndTheStreamStaysInStep) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each entry is as long as its count says, plus the two count bytes, so the good frame starts
  // right where a reader skipping by the count lands. In the third, a count of 10 leaves 4 bytes
  // for a name that claims 9.
  const std::vector<Case> cases = {
      {"count 0", std::string("\x00\x00", 2)},
      {"count below 6", std::string("\x04\x00\x00\x00\xAA\xBB", 6)},
      {"name longer than the frame", std::string("\x0A\x00\x09\x00", 4) + "GH.Abcde"},
      {"NUL in the name", encodeFrame(std::string("GH.Heart\0beat_res", 17), "")},
  };
  GH::Heartbeat_req next;
  next.set_uid(9);
  const std::string good = encodeFrame(next);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage::LogCapture log;
    // Starts true, so the false expected below can only come from DeCode.
    bool ok = true;
    decodeExact(c.bytes, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.contains("frame dropped"));

    // No connection is created: the bytes go straight into the receiving path, with no socket or
    // thread involved.
    SocketAgent agent;
    std::string stream = c.bytes + good;
    agent.receiveBytes(stream.data(), stream.size());
    ASSERT_EQ(1u, agent.receivedCount());

    struct Observer : stage::Ref {
      std::vector<int> uids;
      void got(stage::Ref* object) {
        std::unique_ptr<google::protobuf::Message> m(static_cast<SessionProtocol*>(object)->getMessage());
        uids.push_back(static_cast<GH::Heartbeat_req&>(*m).uid());
      }
    } observer;
    stage::NotificationCenter::getInstance()->addObserver(&observer, STAGE_SEL_NOTIFY(Observer::got),
                                                          "GH.Heartbeat_req");
    agent.Recv();
    // The centre is shared and outlives this local observer, so it must be removed before the pass
    // ends, or a later post could reach a dead object.
    stage::NotificationCenter::getInstance()->removeAllObservers(&observer);
    EXPECT_EQ(std::vector<int>{9}, observer.uids);
  }
}

// The cutter over many ways of splitting a stream: every frame comes out whole, once, in order.
TEST(FrameCutterTest, EveryChunkingGivesEveryFrameWholeOnceInOrder) {
  GH::Heartbeat_res heartbeat;
  const std::string hb = encodeFrame(heartbeat);
  GH::Connection_req login;
  login.set_uid(-1);
  const std::string lg = encodeFrame(login);
  const std::string big5k = frameOfSize("GH.GetCardsBagInfo_res", 5000, 1);
  const std::string big20k = frameOfSize("GH.GetFriendBag_res", 20000, 2);
  // Its count is 59,998, beyond what a signed 16-bit number holds.
  const std::string big60k = frameOfSize("GH.FightMessage_res", 60000, 3);

  struct Case {
    const char* what;
    std::vector<std::string> frames;
    std::vector<size_t> chunks;  // sizes of the reads; the rest goes in reads of `rest`
    // Must be above 0, or the feeding loop would never advance.
    size_t rest;
  };
  // A heartbeat frame is 24 bytes, so two and a half make reads of 60: the first yields two frames
  // and leaves 12 bytes, the second completes the other three.
  const std::vector<Case> cases = {
      {"one byte at a time", {hb, lg, hb}, {}, 1},
      {"split inside the count", {lg, hb}, {1}, 4096},
      {"split inside the name", {lg, hb}, {9}, 4096},
      {"split inside the checksum", {lg, hb}, {lg.size() - 2}, 4096},
      {"two frames in one read", {hb, lg}, {}, hb.size() + lg.size()},
      {"two and a half frames per read", {hb, hb, hb, hb, hb}, {}, hb.size() * 5 / 2},
      {"5,000 bytes over reads of 2,048", {big5k}, {}, 2048},
      {"20,000 bytes over reads of 2,048", {big20k}, {}, 2048},
      {"60,000 bytes over reads of 2,048", {big60k}, {}, 2048},
      {"a small frame behind a big one", {big20k, hb, lg}, {}, 2048},
      {"a big frame behind a small one, split at its count", {hb, big5k}, {hb.size() + 1}, 2048},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage::LogCapture log;
    std::string stream;
    for (const std::string& f : c.frames) stream += f;

    FrameCutter cutter;
    std::vector<std::string> out;
    // Copies at once, as the bytes handed over need not outlive the call.
    auto collect = [&](const char* frame, int length) {
      out.emplace_back(frame, static_cast<size_t>(length));
    };
    size_t at = 0;
    std::vector<size_t> chunks = c.chunks;
    while (at < stream.size()) {
      size_t chunk = c.rest;
      if (!chunks.empty()) {
        chunk = chunks.front();
        chunks.erase(chunks.begin());
      }
      chunk = std::min(chunk, stream.size() - at);
      // Each read in a block of its own size, as the receive buffer hands it over.
      std::unique_ptr<char[]> read(new char[chunk]);
      std::copy(stream.begin() + static_cast<std::ptrdiff_t>(at),
                stream.begin() + static_cast<std::ptrdiff_t>(at + chunk), read.get());
      // The read block is freed at the end of this pass, so the cutter has to keep its own copy of
      // an unfinished tail.
      cutter.feed(read.get(), chunk, collect);
      at += chunk;
    }
    EXPECT_EQ(c.frames, out);
    // The stream ends on a frame boundary, so a leftover byte would mean a wrong cut.
    EXPECT_EQ(0u, cutter.kept());
  }
}

TEST(FrameCutterTest, ClearForgetsAnUnfinishedFrame) {
  stage::LogCapture log;
  GH::Heartbeat_res heartbeat;
  const std::string hb = encodeFrame(heartbeat);
  FrameCutter cutter;
  std::vector<std::string> out;
  auto collect = [&](const char* frame, int length) { out.emplace_back(frame, static_cast<size_t>(length)); };
  cutter.feed(hb.data(), 5, collect);
  EXPECT_EQ(5u, cutter.kept());
  // Without this, the five old bytes would head the next frame: their count asks for 24 bytes, so
  // 19 new ones would be joined to them and the rest cut out of step.
  cutter.clear();
  cutter.feed(hb.data(), hb.size(), collect);
  EXPECT_EQ(std::vector<std::string>{hb}, out);
}

}  // namespace
