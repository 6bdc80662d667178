/*
 * Passes push requests to the framework's push plug-in and logs its successful results. The
 * plug-in is looked up on every call, so no pointer to it is kept across an unload. Only the
 * constructor registers the listener, so the first getInstance must come after the plug-ins are
 * loaded, as in PluginChannel::loadPlugins.
 */
#include "platform/Push.h"

#include "engine/Log.h"

namespace {
Push* g_push = nullptr;
sdk::PushPlugin* plugin() {
  return sdk::Framework::instance().pushPlugin();
}
const char* const kAlias = "glimmerhold";
// Shared by setTags and delTags, so the tags removed are exactly those that were set.
const std::vector<std::string>& tags() {
  static const std::vector<std::string> list = {"easy", "fast"};
  return list;
}
}  // namespace

Push* Push::getInstance() {
  if (g_push == nullptr) g_push = new Push();
  return g_push;
}

void Push::purge() {
  delete g_push;
  g_push = nullptr;
}

Push::Push() {
  if (sdk::PushPlugin* p = plugin()) p->setPushListener(this);
}

Push::~Push() {
  sdk::PushPlugin* p = plugin();
  // Leaves a listener registered by someone else in place.
  if (p != nullptr && p->pushListener() == this) p->setPushListener(nullptr);
}

void Push::startPush() {
  if (sdk::PushPlugin* p = plugin()) p->startPush();
}

void Push::closePush() {
  if (sdk::PushPlugin* p = plugin()) p->closePush();
}

void Push::setAlias() {
  if (sdk::PushPlugin* p = plugin()) p->setAlias(kAlias);
}

void Push::delAlias() {
  if (sdk::PushPlugin* p = plugin()) p->delAlias(kAlias);
}

void Push::setTags() {
  if (sdk::PushPlugin* p = plugin()) p->setTags(tags());
}

void Push::delTags() {
  if (sdk::PushPlugin* p = plugin()) p->delTags(tags());
}

void Push::onPushResult(int code, const std::string& message) {
  if (code == 0) stage::logTagged("Push", "%s", message.c_str());
}
