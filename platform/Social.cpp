/*
 * Passes fixed leaderboard and achievement requests to the framework's social plug-in, looked up
 * on every call; the listener is registered only in the constructor, so the object has to be
 * created once the plug-ins are loaded.
 */
#include "platform/Social.h"

namespace {
Social* g_social = nullptr;
sdk::SocialPlugin* plugin() {
  return sdk::Framework::instance().socialPlugin();
}
}  // namespace

Social* Social::getInstance() {
  if (g_social == nullptr) g_social = new Social();
  return g_social;
}

void Social::purge() {
  delete g_social;
  g_social = nullptr;
}

Social::Social() {
  if (sdk::SocialPlugin* p = plugin()) p->setSocialListener(this);
}

Social::~Social() {
  sdk::SocialPlugin* p = plugin();
  // Clears the registration only while it is still this object's.
  if (p != nullptr && p->socialListener() == this) p->setSocialListener(nullptr);
}

void Social::submitScore() {
  if (sdk::SocialPlugin* p = plugin()) p->submitScore("friend", 1);
}

void Social::showLeaderboard() {
  if (sdk::SocialPlugin* p = plugin()) p->showLeaderboard("friends");
}

void Social::showAchievements() {
  if (sdk::SocialPlugin* p = plugin()) p->showAchievements();
}

void Social::unlockAchievement() {
  if (sdk::SocialPlugin* p = plugin()) p->unlockAchievement({{"rank", "friends"}});
}

// Results are dropped, so callers learn nothing about the outcome.
void Social::onSocialResult(int /*code*/, const std::string& /*message*/) {}
