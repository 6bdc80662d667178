#pragma once
// A queue of owned frames, oldest first, that keeps count of the bytes its frames hold, so that a
// limit on what is queued costs nothing to check. It is used like the deque it wraps (front,
// pop_front, push_back, ...); the count of a frame is taken when it is queued, so it stays right when
// the front frame has been moved out before pop_front. Not locked: the owner guards it.

#include <cstddef>
#include <deque>
#include <utility>

#include "net/SessionProtocol.h"

class FrameQueue {
 public:
  bool empty() const { return m_entries.empty(); }
  size_t size() const { return m_entries.size(); }
  // The frame lengths (count + 2) of the queued frames, added up.
  size_t bytes() const { return m_bytes; }

  FramePtr& front() { return m_entries.front().frame; }
  void push_back(FramePtr frame) {
    const size_t length = frame ? static_cast<size_t>(frame->getLength()) : 0;
    m_entries.push_back(Entry{std::move(frame), length});
    m_bytes += length;
  }
  void pop_front() {
    m_bytes -= m_entries.front().length;
    m_entries.pop_front();
  }
  void clear() {
    m_entries.clear();
    m_bytes = 0;
  }

 private:
  struct Entry {
    FramePtr frame;
    size_t length;
  };
  std::deque<Entry> m_entries;
  size_t m_bytes = 0;
};
