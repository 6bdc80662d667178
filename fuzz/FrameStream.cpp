/*
 * Turns fuzz input into a byte stream with a plan for cutting it, and holds a small independent
 * codec for the frames in such a stream. A frame is a 16-bit count, a 16-bit name length, the
 * name, the payload and a 32-bit checksum of the payload, all numbers little-endian; the count
 * leaves out its own two bytes. plainCut() finds whole frames, plainDecode() reads one and
 * plainEncode() builds one.
 */
#include "FrameStream.h"

#include "FuzzSupport.h"

namespace ghfuzz {
namespace {

// The caller ensures two bytes at the position. The casts stop bytes from 80 up being
// sign-extended.
unsigned u16At(const std::string& s, size_t at) {
  return static_cast<unsigned char>(s[at]) | static_cast<unsigned>(static_cast<unsigned char>(s[at + 1]))
                                                 << 8;
}

uint32_t u32At(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
  return v;
}

// Adler-32 as the zlib format defines it (RFC 1950), one byte at a time.
uint32_t plainAdler32(const std::string& bytes) {
  // For the single byte "a" (97) both sums become 98, giving 0x00620062.
  uint32_t a = 1;
  uint32_t b = 0;
  for (unsigned char c : bytes) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

// Keeps the low 16 bits only, so plainEncode() needs name and payload to total at most 65,529
// bytes.
void putU16(std::string* out, size_t v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>((v >> 8) & 0xFF));
}

}  // namespace

FrameStream readFrameStream(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  const int entries = in.u8() & 0x0F;
  std::vector<Piece> plan;
  for (int i = 0; i < entries; ++i) {
    const uint16_t entry = in.u16();
    Piece piece;
    // Only the size of these bytes matters. Entry 0x2003 means a piece of 4 bytes and 2 pumps.
    piece.bytes.resize((entry & 0x0FFF) + 1u);
    piece.pumps = entry >> 12;
    plan.push_back(piece);
  }
  FrameStream out;
  out.stream = in.rest();
  if (plan.empty()) {
    if (!out.stream.empty()) out.pieces.push_back(Piece{out.stream, 1});
    return out;
  }
  size_t pos = 0;
  // The plan repeats until the stream is used up, and substr() shortens the last piece: sizes 3
  // and 5 cut 10 bytes into 3, 5 and 2. Sizes are at least 1, so the loop ends.
  for (size_t i = 0; pos < out.stream.size(); ++i) {
    const Piece& shape = plan[i % plan.size()];
    Piece piece;
    piece.bytes = out.stream.substr(pos, shape.bytes.size());
    piece.pumps = shape.pumps;
    pos += piece.bytes.size();
    out.pieces.push_back(std::move(piece));
  }
  return out;
}

std::vector<PlainFrame> plainCut(const std::string& stream, size_t* kept) {
  std::vector<PlainFrame> frames;
  size_t pos = 0;
  while (stream.size() - pos >= 2) {
    const size_t length = u16At(stream, pos) + 2;
    // An incomplete frame ends the cut: bytes 01 00 41 05 00 give one frame of 3 and 2 bytes kept.
    if (length > stream.size() - pos) break;
    frames.push_back(PlainFrame{pos, length});
    pos += length;
  }
  *kept = stream.size() - pos;
  return frames;
}

PlainDecoded plainDecode(const char* frame, size_t length) {
  PlainDecoded out;
  const std::string f(frame, length);
  const size_t count = u16At(f, 0);
  // The 6 covers the name length and the checksum. Past this test the frame has at least 8 bytes,
  // so the fixed fields can be read.
  if (count < 6 || count + 2 != length) return out;
  const size_t n = u16At(f, 2);
  if (n + 6 > count) return out;
  out.name = f.substr(4, n);
  if (out.name.find('\0') != std::string::npos) return out;
  out.wellFormed = true;
  out.payload = f.substr(4 + n, length - 8 - n);
  // A wrong checksum leaves the frame well formed; callers look at the two flags separately.
  out.checksumMatches = plainAdler32(out.payload) == u32At(f, length - 4);
  return out;
}

std::string plainEncode(const std::string& name, const std::string& payload) {
  std::string out;
  // Name "ab" with 3 payload bytes gives count 11 and a frame of 13 bytes.
  putU16(&out, name.size() + payload.size() + 6);
  putU16(&out, name.size());
  out += name;
  out += payload;
  const uint32_t sum = plainAdler32(payload);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((sum >> (8 * i)) & 0xFF));
  return out;
}

}  // namespace ghfuzz
