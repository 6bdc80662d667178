#pragma once
// The input of the two frame targets, and the plain reference they check the client against.
//
// Input layout:
//   byte 0        its low 4 bits: k, the number of piece entries (0: the stream comes in one piece)
//   k x 2 bytes   one entry each, little-endian: bits 0-11 plus 1 are the size of a piece (1 to
//                 4,096 bytes), bits 12-15 the number of pumps after it (used by the delivery target)
//   the rest      the byte stream, cut into pieces of the entries' sizes in turn
//
// The reference is written from the frame layout alone (see net/SessionProtocol.h), as simply as it
// can be, so that it does not share a fault with the client's cutter and decoder.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ghfuzz {

struct Piece {
  std::string bytes;
  int pumps = 0;
};

struct FrameStream {
  std::string stream;
  std::vector<Piece> pieces;  // together exactly the stream, in order
};

FrameStream readFrameStream(const uint8_t* data, size_t size);

// One whole frame of the stream: where it starts and its length (count + 2).
struct PlainFrame {
  size_t offset = 0;
  size_t length = 0;
};

// The stream cut frame after frame from its start; *kept: the bytes left after the last whole frame.
std::vector<PlainFrame> plainCut(const std::string& stream, size_t* kept);

// One frame read by the layout. A frame is well formed when its count is at least 6, its name fits
// the count and holds no NUL byte.
struct PlainDecoded {
  bool wellFormed = false;
  std::string name;
  std::string payload;
  bool checksumMatches = false;
};

PlainDecoded plainDecode(const char* frame, size_t length);

// The whole frame for a type name and payload, checksum included.
std::string plainEncode(const std::string& name, const std::string& payload);

}  // namespace ghfuzz
