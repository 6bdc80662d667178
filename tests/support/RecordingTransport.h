#pragma once
// A transport for MessageCenter that keeps every frame handed to it instead of writing it, so that
// tests can read back the requests a chunk of code sent.

#include <google/protobuf/message.h>

#include <string>
#include <vector>

#include "net/SessionTransport.h"
#include "support/FakeGameServer.h"

namespace ghtest {

class RecordingTransport : public SessionTransport {
 public:
  struct Sent {
    std::string bytes;  // the whole frame
    std::string typeName;
    std::string payload;
  };

  bool Send(FramePtr frame) override {
    Sent sent;
    sent.bytes.assign(frame->ToCharArray(), static_cast<size_t>(frame->getLength()));
    decodeFrame(sent.bytes, &sent.typeName, &sent.payload);
    sent_.push_back(std::move(sent));
    return accept_;
  }
  int Recv() override { return 0; }

  // What Send reports (true: as if queued).
  void setAccept(bool accept) { accept_ = accept; }

  const std::vector<Sent>& sent() const { return sent_; }
  void clear() { sent_.clear(); }

  // The last request, parsed into T (partially: requests may leave required fields unset).
  template <typename T>
  T last() const {
    T message;
    if (!sent_.empty()) message.ParsePartialFromString(sent_.back().payload);
    return message;
  }
  // The last request of type T, parsed into T (empty when none of that type was sent).
  template <typename T>
  T lastOf() const {
    T message;
    for (const Sent& s : sent_)
      if (s.typeName == T::descriptor()->full_name()) message.ParsePartialFromString(s.payload);
    return message;
  }
  // The type names of what was sent, in order, without the heartbeats.
  std::vector<std::string> requestNames() const {
    std::vector<std::string> names;
    for (const Sent& s : sent_)
      if (s.typeName != "GH.Heartbeat_req") names.push_back(s.typeName);
    return names;
  }
  // How many requests of that type were sent.
  size_t count(const std::string& typeName) const {
    size_t n = 0;
    for (const Sent& s : sent_) n += s.typeName == typeName ? 1 : 0;
    return n;
  }

 private:
  std::vector<Sent> sent_;
  bool accept_ = true;
};

}  // namespace ghtest
