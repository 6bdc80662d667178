/*
 * Walks each chunk frame by frame and keeps only the unfinished tail. With nothing kept, the chunk
 * is read in place without a copy.
 */
#include "net/FrameCutter.h"

#include "engine/Log.h"
#include "net/SessionProtocol.h"

void FrameCutter::feed(const char* data, size_t size, const FrameHandler& onFrame) {
  if (size == 0) return;
  const bool fromKept = !m_kept.empty();
  if (fromKept) m_kept.insert(m_kept.end(), data, data + size);
  const char* work = fromKept ? m_kept.data() : data;
  const size_t length = fromKept ? m_kept.size() : size;

  size_t pos = 0;
  while (length - pos >= 2) {
    const size_t rest = length - pos;
    // A count of 3 makes a frame of 5 bytes. With 6 bytes at hand, one frame goes out and 1 byte
    // is kept, too short to hold a count.
    const size_t need = static_cast<size_t>(SessionProtocol::GetIntFromChar(work + pos, 0)) + 2;
    stage::log("m_iSessionLen = %d, dataLen =%d", static_cast<int>(need), static_cast<int>(rest));
    if (need == rest) {
      onFrame(work + pos, static_cast<int>(need));
      stage::log("data size is right on **receive on packet**end");
      pos = length;
    } else if (need < rest) {
      stage::log("**receive more then two packet**");
      onFrame(work + pos, static_cast<int>(need));
      pos += need;
    } else {
      stage::log("**receive less then one packet**");
      break;
    }
  }

  // Erased only after the handler calls, since the frames point into m_kept; a handler must
  // therefore not call feed or clear.
  if (fromKept) {
    m_kept.erase(m_kept.begin(), m_kept.begin() + static_cast<std::ptrdiff_t>(pos));
  } else {
    m_kept.assign(work + pos, work + length);
  }
}

void FrameCutter::clear() {
  m_kept.clear();
  m_kept.shrink_to_fit();
}
