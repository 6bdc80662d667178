#pragma once
// The push plug-in. Each call does nothing without one. Main thread only.

#include "platform/sdk/Framework.h"

class Push : public sdk::PushListener {
 public:
  static Push* getInstance();
  static void purge();

  void startPush();
  void closePush();
  void setAlias();
  void delAlias();
  void setTags();  // "easy", "fast"
  void delTags();
  // Logs the message (tag "Push") when the code is 0.
  void onPushResult(int code, const std::string& message) override;

 private:
  Push();
  ~Push() override;
};
