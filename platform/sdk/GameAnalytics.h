#pragma once
// A stand-in of the game-analytics SDK: the library's load entry hands it the Java VM, and after the
// game-server login the client sets its account. Calls are recorded in CallLog under "gameAnalytics".

#include <string>

namespace sdk {

class GameAnalytics {
 public:
  static void setJavaVM(void* vm);  // any thread
  // The SDK's own device id (the profile's "deviceId").
  static std::string getDeviceId();
  static void setAccount(const std::string& accountId, int accountType);
};

}  // namespace sdk
