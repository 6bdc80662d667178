/*
 * Passes requests for full-screen advertisements to the framework's plug-in, which is looked up
 * afresh for each call and may be absent. The one shared object is also the plug-in's listener,
 * and it ignores the results it is told.
 */
#include "platform/Ads.h"

#include "platform/PluginChannel.h"

namespace {
Ads* g_ads = nullptr;
sdk::AdsPlugin* plugin() {
  return sdk::Framework::instance().adsPlugin();
}
}  // namespace

Ads* Ads::getInstance() {
  if (g_ads == nullptr) g_ads = new Ads();
  return g_ads;
}

void Ads::purge() {
  delete g_ads;
  g_ads = nullptr;
}

Ads::Ads() {
  if (sdk::AdsPlugin* p = plugin()) {
    p->setDebugMode(sdkDebugMode());
    p->setAdsListener(this);
  }
}

Ads::~Ads() {
  sdk::AdsPlugin* p = plugin();
  // Another listener may have been set since; only this object's own registration is withdrawn,
  // before its pointer goes stale.
  if (p != nullptr && p->adsListener() == this) p->setAdsListener(nullptr);
}

void Ads::showAds() {
  sdk::AdsPlugin* p = plugin();
  if (p != nullptr && p->isSupportFunction(sdk::kAdFullScreenFunction)) p->showAds(sdk::kAdFullScreen);
}

void Ads::hideAds() {
  sdk::AdsPlugin* p = plugin();
  if (p != nullptr && p->isSupportFunction(sdk::kAdFullScreenFunction)) p->hideAds(sdk::kAdFullScreen);
}

void Ads::onAdsResult(int /*code*/, const std::string& /*message*/) {}
