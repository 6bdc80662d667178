#pragma once
// Reading a server list that a screen lays out: the screen reads it up to what it can show (a wave's
// three enemy cards) or up to a cap that no real reply reaches, stated beside the list's reader. A
// longer list is cut there, with one log line that names the list and its length; a list within the
// cap is read whole, as it stands.

#include <cstddef>
#include <iterator>

#include "engine/Log.h"

// How many entries of a list of `length` entries are read: all of them up to `cap`. Beyond it the
// list is cut at `cap` and "server list <list> of <length> entries cut to <cap>" is logged.
inline int readableLength(const char* list, int length, int cap) {
  if (length <= cap) return length;
  stage::log("server list %s of %d entries cut to %d", list, length, cap);
  return cap;
}

// The first entries of a repeated field (or any container with random-access iterators), up to the
// cap: `for (const auto& entry : readUpTo(reply.bulletin_message(), kMaxBulletins, "bulletins"))`.
template <typename Iterator>
class ListHead {
 public:
  ListHead(Iterator begin, Iterator end) : begin_(begin), end_(end) {}
  Iterator begin() const { return begin_; }
  Iterator end() const { return end_; }
  size_t size() const { return static_cast<size_t>(std::distance(begin_, end_)); }

 private:
  Iterator begin_;
  Iterator end_;
};

template <typename List>
auto readUpTo(const List& list, int cap, const char* name) -> ListHead<decltype(std::begin(list))> {
  const int length = static_cast<int>(std::distance(std::begin(list), std::end(list)));
  const int read = readableLength(name, length, cap);
  return ListHead<decltype(std::begin(list))>(std::begin(list), std::next(std::begin(list), read));
}
