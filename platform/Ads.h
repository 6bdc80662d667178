#pragma once
// The advertising plug-in: full-screen advertisements, when the plug-in supports them. Main thread
// only.

#include "platform/sdk/Framework.h"

class Ads : public sdk::AdsListener {
 public:
  static Ads* getInstance();
  static void purge();

  void showAds();
  void hideAds();
  void onAdsResult(int code, const std::string& message) override;

 private:
  Ads();
  ~Ads() override;
};
