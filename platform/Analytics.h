#pragma once
// The analytics plug-in; each call does nothing when the framework has none. Main thread only.

#include <string>

#include "platform/sdk/Framework.h"

class Analytics {
 public:
  static Analytics* getInstance();
  static void purge();
  virtual ~Analytics() = default;

  void startSession();
  void stopSession();
  void setSessionContinueMillis(long millis);
  void setCaptureUncaughtException();  // switches capture on
  void logError(const std::string& errorId, const std::string& message);
  void logEvent(const std::string& eventId);
  void logEvent(const std::string& eventId, const sdk::StringMap& params);
  void logTimedEventBegin(const std::string& eventId);
  void logTimedEventEnd(const std::string& eventId);

 private:
  Analytics();
};
