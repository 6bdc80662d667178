#pragma once
// Where MessageCenter hands its frames and from where it pumps replies. SocketAgent is the real
// one; tests put a recorder in its place.

#include "net/SessionProtocol.h"

class SessionTransport {
 public:
  virtual ~SessionTransport() = default;
  // Takes the frame for writing. False when it was dropped (no connection).
  virtual bool Send(FramePtr frame) = 0;
  // Delivers at most one received frame to its observers. Returns 0.
  virtual int Recv() = 0;
};
