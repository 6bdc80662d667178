/*
 * Packs a named payload into a frame, unpacks a received one and parses its payload into the
 * protobuf type the name stands for. A frame is a two-byte count, a two-byte name length, the
 * name, the payload and a four-byte Adler-32 checksum, with integers low byte first. EnCode leaves
 * the whole frame in m_buffer, while DeCode leaves just the payload there, which message() parses
 * on first use and then keeps.
 */
#include "net/SessionProtocol.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <zlib.h>

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "engine/Log.h"

namespace {

void putU16(char* out, unsigned value) {
  out[0] = static_cast<char>(value & 0xFF);
  out[1] = static_cast<char>((value >> 8) & 0xFF);
}

void putU32(char* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The checksum covers the payload only, not the name or lengths. For an empty payload it is 1, the
// Adler-32 start value.
uint32_t adler(const char* data, size_t size) {
  uLong sum = adler32(0L, Z_NULL, 0);
  return static_cast<uint32_t>(adler32(sum, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

}  // namespace

SessionProtocol::SessionProtocol(const std::string& typeName) : m_typeName(typeName) {}

SessionProtocol::~SessionProtocol() = default;

// A size of 0 or less means the payload is NUL-terminated text to be measured; null then counts as
// empty. On failure the earlier buffer and lengths stay as they were.
bool SessionProtocol::EnCode(const char* payload, int size) {
  const size_t p = size > 0 ? static_cast<size_t>(size) : (payload != nullptr ? std::strlen(payload) : 0);
  const size_t n = m_typeName.size();
  // A 5-byte name and a 3-byte payload give count 14 and a 16-byte buffer, with the checksum at
  // offset 12.
  const size_t count = n + p + 6;
  if (count > static_cast<size_t>(kMaxCount)) {
    stage::log("frame too large, not sent: %s, count %zu", m_typeName.c_str(), count);
    return false;
  }
  const uint32_t checksum = adler(payload, p);
  std::unique_ptr<char[]> frame(new char[count + 2]);
  char* out = frame.get();
  putU16(out, static_cast<unsigned>(count));
  putU16(out + 2, static_cast<unsigned>(n));
  std::memcpy(out + 4, m_typeName.data(), n);
  if (p > 0) std::memcpy(out + 4 + n, payload, p);
  putU32(out + 4 + n + p, checksum);
  m_buffer = std::move(frame);
  m_iSessionLen = static_cast<int>(count + 2);
  // The buffer now holds a complete outgoing frame, not a bare payload, so the parse length is 0.
  m_iPayloadLen = 0;
  return true;
}

// The caller must supply the complete frame, count + 2 bytes, because no buffer length is passed
// in.
bool SessionProtocol::DeCode(const char* data) {
  stage::log("Enter DeCode!!!");
  const int count = GetIntFromChar(data, 0);
  const int length = count + 2;
  stage::log(" receive m_iSessionLen *********%d", length);
  if (count < kMinCount) {
    stage::log("DeCode: frame dropped, count %d is below %d", count, kMinCount);
    return false;
  }
  const int n = GetIntFromChar(data, 1);
  if (n > count - kMinCount) {
    stage::log("DeCode: frame dropped, name length %d does not fit count %d", n, count);
    return false;
  }
  const char* name = data + 4;
  // GetProtocolName hands the name out as a C string, which a NUL inside it would cut short.
  if (std::memchr(name, '\0', static_cast<size_t>(n)) != nullptr) {
    stage::log("DeCode: frame dropped, NUL byte in the type name");
    return false;
  }
  m_typeName.assign(name, static_cast<size_t>(n));
  stage::log(" receive tag *********%s", m_typeName.c_str());

  // With count 20 and a 10-byte name, length is 22 and p is 22 - 14 - 4 = 4.
  const int p = length - (4 + n) - 4;
  std::unique_ptr<char[]> payload(new char[p > 0 ? p : 1]);
  if (p > 0) std::memcpy(payload.get(), data + 4 + n, static_cast<size_t>(p));
  // Going through unsigned char stops a byte such as 0xFF from being sign-extended over the higher
  // bytes.
  const uint32_t stored = static_cast<uint32_t>(static_cast<unsigned char>(data[length - 4])) |
                          static_cast<uint32_t>(static_cast<unsigned char>(data[length - 3])) << 8 |
                          static_cast<uint32_t>(static_cast<unsigned char>(data[length - 2])) << 16 |
                          static_cast<uint32_t>(static_cast<unsigned char>(data[length - 1])) << 24;
  if (adler(payload.get(), static_cast<size_t>(p)) != stored) stage::log("Error:Verification is Wrong!");

  m_buffer = std::move(payload);
  m_iSessionLen = length;
  m_iPayloadLen = p;
  return true;
}

const char* SessionProtocol::ToCharArray() const {
  return m_iSessionLen == 0 ? nullptr : m_buffer.get();
}

const char* SessionProtocol::GetProtocolName() const {
  return m_typeName.empty() ? nullptr : m_typeName.c_str();
}

const google::protobuf::Message* SessionProtocol::prototypeOf(const std::string& typeName) {
  // Reply types are few and never change, so each name is looked up in the pool once.
  static std::mutex mutex;
  static std::unordered_map<std::string, const google::protobuf::Message*> prototypes;
  std::lock_guard<std::mutex> lock(mutex);
  auto found = prototypes.find(typeName);
  if (found != prototypes.end()) return found->second;
  const google::protobuf::Message* prototype = nullptr;
  if (const google::protobuf::Descriptor* type =
          google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(typeName))
    prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
  // An unknown name is stored as null too, so it is not searched for again. The factory owns the
  // prototypes; callers must not delete them.
  prototypes.emplace(typeName, prototype);
  return prototype;
}

// With a null arena the message is on the heap and the caller owns it; otherwise it lives exactly
// as long as the arena.
google::protobuf::Message* SessionProtocol::parsedMessage(google::protobuf::Arena* arena) const {
  const google::protobuf::Message* prototype = prototypeOf(m_typeName);
  if (prototype == nullptr) return nullptr;
  google::protobuf::Message* message = prototype->New(arena);
  // The result is not looked at on purpose: a payload that lacks a required field, or that is cut
  // short, still gives the handler whatever was read.
  (void)message->ParsePartialFromArray(m_buffer.get(), m_iPayloadLen);
  return message;
}

google::protobuf::Message* SessionProtocol::getMessage() const {
  return parsedMessage(nullptr);
}

const google::protobuf::Message* SessionProtocol::message() const {
  if (m_parsed) return m_message;
  // Set before the lookup, so an unknown type is not tried again and later calls return the null
  // m_message.
  m_parsed = true;
  if (prototypeOf(m_typeName) == nullptr) return nullptr;
  google::protobuf::ArenaOptions options;
  // One block for most replies; a large one takes further blocks as it grows.
  options.start_block_size = 4096;
  m_arena = std::make_unique<google::protobuf::Arena>(options);
  m_message = parsedMessage(m_arena.get());
  return m_message;
}

// The index counts two-byte units, so 1 reads bytes 2 and 3. Bytes 0x2C 0x01 give 300.
int SessionProtocol::GetIntFromChar(const char* data, int index) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(data) + 2 * index;
  return static_cast<int>(b[0] | (b[1] << 8));
}

uint32_t SessionProtocol::GetLongFromChar(const char* data, int index) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(data) + 4 * index;
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}
