#pragma once
// The share plug-in: one sample post. Main thread only.

#include "platform/sdk/Framework.h"

class Share : public sdk::ShareListener {
 public:
  static Share* getInstance();
  static void purge();

  void share();
  void onShareResult(int code, const std::string& message) override;

 private:
  Share();
  ~Share() override;
};
