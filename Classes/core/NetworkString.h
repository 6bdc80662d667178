#pragma once
// What a caller of the user system implements: it receives the body of a successful reply.

#include <string>

class NetworkString {
 public:
  virtual ~NetworkString() = default;
  virtual void getHttpString(const std::string& body) = 0;
};
