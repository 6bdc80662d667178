#pragma once
// One frame of the game-server protocol.
//
// Wire layout (all integers little-endian):
//   count   u16  bytes that follow this field: 2 + n + p + 4
//   n       u16  length of the type name
//   name    n    full type name ("GH.Connection_res"), ASCII, no terminator
//   payload p    the serialized message
//   adler   u32  Adler-32 of the payload (start value 1)
//
// A frame built for sending holds the whole encoded frame; a received frame holds the payload only.
// Frames are engine objects, but they never have two owners on two threads: a frame changes threads
// only as a FramePtr handed over through a queue under its mutex.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Ref.h"

#include <google/protobuf/arena.h>
#include <google/protobuf/message.h>

class SessionProtocol : public stage::Ref {
 public:
  // The largest count the 16-bit field can carry, and the largest frame it describes.
  static constexpr int kMaxCount = 65535;
  static constexpr int kMaxFrameLength = kMaxCount + 2;
  // count + name-length field + checksum: the smallest count a frame can have (empty name and payload).
  static constexpr int kMinCount = 6;

  // A frame for sending under typeName; empty until EnCode. Received frames are made with "".
  explicit SessionProtocol(const std::string& typeName);
  ~SessionProtocol() override;

  // Builds the whole frame around size payload bytes (size 0: the payload is a NUL-terminated text).
  // Returns false, builds nothing and logs when the count would not fit its 16 bits.
  bool EnCode(const char* payload, int size);

  // Reads one whole frame that starts at data (the caller guarantees count + 2 readable bytes).
  // Returns false, and logs, when the header does not describe a well-formed frame: a count below 6,
  // a name longer than the frame leaves room for, or a NUL byte in the name. A checksum mismatch is
  // logged only: the frame keeps its payload.
  bool DeCode(const char* data);

  // The frame buffer (whole frame when sending, payload when received), null while nothing is in it.
  const char* ToCharArray() const;
  // count + 2, or 0 before EnCode/DeCode.
  int getLength() const { return m_iSessionLen; }
  // Payload bytes of a received frame (0 in a frame built for sending).
  int getPayloadLength() const { return m_iPayloadLen; }
  // The type name, or null when it is empty.
  const char* GetProtocolName() const;
  const std::string& typeName() const { return m_typeName; }

  // A new message of the named type parsed from the payload (owned by the caller); null when the
  // schema has no such type. A payload that does not parse leaves whatever the parse had set.
  google::protobuf::Message* getMessage() const;
  // The same, parsed once on the first call and kept by the frame: every observer of one delivery
  // reads this one message, which lives as long as the frame (the length of the post). It lives in
  // an arena of the frame's own, so that a reply of many nested records costs a few allocations, not
  // one per record; a handler that keeps what it read copies it.
  const google::protobuf::Message* message() const;

  // The generated prototype of a full type name, found once per name; null when the schema has none.
  static const google::protobuf::Message* prototypeOf(const std::string& typeName);

  // Little-endian u16 at byte 2 * index, u32 at byte 4 * index.
  static int GetIntFromChar(const char* data, int index);
  static uint32_t GetLongFromChar(const char* data, int index);

 private:
  // The payload parsed into a new message of the named type, on the arena (null: the heap).
  google::protobuf::Message* parsedMessage(google::protobuf::Arena* arena) const;

  std::unique_ptr<char[]> m_buffer;
  int m_iSessionLen = 0;
  std::string m_typeName;
  int m_iPayloadLen = 0;
  mutable std::unique_ptr<google::protobuf::Arena> m_arena;  // owns m_message
  mutable google::protobuf::Message* m_message = nullptr;
  mutable bool m_parsed = false;
};

// Sole ownership of a frame: releases its reference when dropped.
struct FrameRelease {
  void operator()(SessionProtocol* frame) const { frame->release(); }
};
using FramePtr = std::unique_ptr<SessionProtocol, FrameRelease>;

// A new frame, owned by the returned pointer.
inline FramePtr makeFrame(const std::string& typeName) {
  return FramePtr(new SessionProtocol(typeName));
}

// The reply that a delivered frame (a notification's object) carries, as its own message type: the
// frame's parsed message (kept by the frame); null when the object is not a frame or the frame holds
// another message.
template <typename Reply>
const Reply* deliveredReply(stage::Ref* object) {
  auto* frame = dynamic_cast<SessionProtocol*>(object);
  if (frame == nullptr) return nullptr;
  return dynamic_cast<const Reply*>(frame->message());
}
