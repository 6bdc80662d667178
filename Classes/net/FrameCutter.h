#pragma once
// Cuts a byte stream of frames into whole frames: chunks in, whole frames out.
//
// Each frame starts with its 16-bit count of the bytes that follow, so a frame is count + 2 bytes.
// The bytes of an unfinished frame are kept between chunks and grow as the frame needs (a frame may
// be as large as the count field allows, 65,537 bytes); nothing is cut off and nothing is checked
// here beyond the count: the frame's own header is checked when it is decoded.
//
// One thread at a time (the receive thread of a connection).

#include <cstddef>
#include <functional>
#include <vector>

class FrameCutter {
 public:
  // Called once for every whole frame, in stream order, with the frame's first byte and its length
  // (count + 2). The bytes are valid only during the call.
  using FrameHandler = std::function<void(const char* frame, int length)>;

  // Adds one chunk of the stream and hands out every frame it completes.
  void feed(const char* data, size_t size, const FrameHandler& onFrame);
  // Forgets the kept bytes (a new connection starts a new stream).
  void clear();
  // Bytes of an unfinished frame held back.
  size_t kept() const { return m_kept.size(); }

 private:
  std::vector<char> m_kept;
};
