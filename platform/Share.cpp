/*
 * Sends one fixed post through the framework's share plug-in, which is looked up on every call,
 * while the constructor registers the object as listener, so it has to be created once the
 * plug-ins are loaded.
 */
#include "platform/Share.h"

namespace {
Share* g_share = nullptr;
sdk::SharePlugin* plugin() {
  return sdk::Framework::instance().sharePlugin();
}
}  // namespace

Share* Share::getInstance() {
  if (g_share == nullptr) g_share = new Share();
  return g_share;
}

void Share::purge() {
  delete g_share;
  g_share = nullptr;
}

Share::Share() {
  if (sdk::SharePlugin* p = plugin()) p->setShareListener(this);
}

Share::~Share() {
  sdk::SharePlugin* p = plugin();
  // Another object's registration is left alone.
  if (p != nullptr && p->shareListener() == this) p->setShareListener(nullptr);
}

void Share::share() {
  sdk::SharePlugin* p = plugin();
  if (p == nullptr) return;
  p->share({
      {"title", "Glimmerhold"},
      {"titleUrl", "https://example.com/glimmerhold"},
      {"site", "Glimmerhold"},
      {"siteUrl", "https://example.com/"},
      {"text", "A sample post from Glimmerhold"},
      {"comment", "sample comment"},
  });
}

// Results arrive here and are dropped.
void Share::onShareResult(int /*code*/, const std::string& /*message*/) {}
