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

 private:
  std::vector<Sent> sent_;
  bool accept_ = true;
};

}  // namespace ghtest
