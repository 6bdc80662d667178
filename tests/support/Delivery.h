#pragma once
// Posts a reply as the connection delivers one: framed, cut back into a received frame, and posted
// under its full type name with the frame as the notification's object, so that typed observers get
// it exactly as from the game server (without a socket or a pump).

#include <string>

#include "engine/NotificationCenter.h"
#include "net/SessionProtocol.h"
#include "support/FakeGameServer.h"

namespace ghtest {

inline void deliverReply(const google::protobuf::Message& reply) {
  const std::string bytes = encodeFrame(reply);
  FramePtr frame = makeFrame("");
  if (!frame->DeCode(bytes.data())) return;
  stage::NotificationCenter::getInstance()->postNotification(frame->GetProtocolName(), frame.get());
}

}  // namespace ghtest
