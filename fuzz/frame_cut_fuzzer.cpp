// The game server's byte stream, cut into pieces at points the input chooses, through the frame
// cutter, DeCode and getMessage. Every frame the cutter hands out must be the next frame of a plain
// cut of the same bytes; DeCode must accept exactly the well-formed frames and give their name and
// payload; getMessage must find exactly the names the schema has; a well-formed frame encodes back
// to its own bytes.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cstring>
#include <memory>

#include "FrameStream.h"
#include "FuzzSupport.h"
#include "engine/Log.h"
#include "net/FrameCutter.h"
#include "net/SessionProtocol.h"

namespace {

using ghfuzz::PlainDecoded;

void checkMessage(const SessionProtocol& frame, const PlainDecoded& plain) {
  using google::protobuf::DescriptorPool;
  using google::protobuf::Message;
  using google::protobuf::MessageFactory;
  const google::protobuf::Descriptor* type =
      DescriptorPool::generated_pool()->FindMessageTypeByName(plain.name);
  std::unique_ptr<Message> message(frame.getMessage());
  GH_FUZZ_CHECK((message != nullptr) == (type != nullptr));
  if (!message) return;
  GH_FUZZ_CHECK(message->GetDescriptor() == type);
  // The message holds what a parse of the payload gives.
  std::unique_ptr<Message> parsed(MessageFactory::generated_factory()->GetPrototype(type)->New());
  (void)parsed->ParsePartialFromArray(plain.payload.data(), static_cast<int>(plain.payload.size()));
  GH_FUZZ_CHECK(message->SerializePartialAsString() == parsed->SerializePartialAsString());
}

void checkFrame(const char* bytes, size_t length, size_t* mismatches) {
  const PlainDecoded plain = ghfuzz::plainDecode(bytes, length);
  FramePtr frame = makeFrame("");
  const bool accepted = frame->DeCode(bytes);
  GH_FUZZ_CHECK(accepted == plain.wellFormed);
  if (!accepted) return;
  if (!plain.checksumMatches) ++*mismatches;

  GH_FUZZ_CHECK(static_cast<size_t>(frame->getLength()) == length);
  GH_FUZZ_CHECK(static_cast<size_t>(frame->getPayloadLength()) == plain.payload.size());
  GH_FUZZ_CHECK(plain.payload.empty() ||
                std::memcmp(frame->ToCharArray(), plain.payload.data(), plain.payload.size()) == 0);
  if (plain.name.empty()) {
    GH_FUZZ_CHECK(frame->GetProtocolName() == nullptr);
  } else {
    GH_FUZZ_CHECK(frame->GetProtocolName() != nullptr && plain.name == frame->GetProtocolName());
  }
  checkMessage(*frame, plain);

  // The sending side frames the same name and payload into the same bytes (a payload of 0 bytes
  // means a NUL-terminated text to EnCode, so it is left out).
  if (!plain.payload.empty()) {
    FramePtr out = makeFrame(plain.name);
    GH_FUZZ_CHECK(out->EnCode(plain.payload.data(), static_cast<int>(plain.payload.size())));
    const std::string encoded(out->ToCharArray(), static_cast<size_t>(out->getLength()));
    GH_FUZZ_CHECK(encoded == ghfuzz::plainEncode(plain.name, plain.payload));
    if (plain.checksumMatches) GH_FUZZ_CHECK(encoded == std::string(bytes, length));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  stage::LogCapture log;
  const ghfuzz::FrameStream input = ghfuzz::readFrameStream(data, size);
  size_t plainKept = 0;
  const std::vector<ghfuzz::PlainFrame> plain = ghfuzz::plainCut(input.stream, &plainKept);

  FrameCutter cutter;
  size_t next = 0;
  size_t mismatches = 0;
  for (const ghfuzz::Piece& piece : input.pieces) {
    cutter.feed(piece.bytes.data(), piece.bytes.size(), [&](const char* frame, int length) {
      GH_FUZZ_CHECK(next < plain.size());
      const ghfuzz::PlainFrame& want = plain[next++];
      GH_FUZZ_CHECK(length >= 0 && static_cast<size_t>(length) == want.length);
      GH_FUZZ_CHECK(std::memcmp(frame, input.stream.data() + want.offset, want.length) == 0);
      checkFrame(frame, want.length, &mismatches);
    });
  }
  GH_FUZZ_CHECK(next == plain.size());
  GH_FUZZ_CHECK(cutter.kept() == plainKept);
  size_t logged = 0;
  for (const std::string& line : log.lines()) logged += line == "Error:Verification is Wrong!" ? 1 : 0;
  GH_FUZZ_CHECK(logged == mismatches);
  return 0;
}
