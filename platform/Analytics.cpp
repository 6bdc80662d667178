/*
 * Forwards sessions, errors and events to the framework's analytics plug-in through one shared
 * object made on first use. The plug-in is asked for again on each call and no pointer to it is
 * kept, so a call made while there is none is dropped, not queued for later.
 */
#include "platform/Analytics.h"

#include "platform/PluginChannel.h"

namespace {
Analytics* g_analytics = nullptr;
sdk::AnalyticsPlugin* plugin() {
  return sdk::Framework::instance().analyticsPlugin();
}
}  // namespace

Analytics* Analytics::getInstance() {
  if (g_analytics == nullptr) g_analytics = new Analytics();
  return g_analytics;
}

void Analytics::purge() {
  delete g_analytics;
  g_analytics = nullptr;
}

// This class hands over the debug mode only here, so the plug-in has to be present at the first
// getInstance(), or at the first one after purge(), to receive it.
Analytics::Analytics() {
  if (sdk::AnalyticsPlugin* p = plugin()) p->setDebugMode(sdkDebugMode());
}

void Analytics::startSession() {
  if (sdk::AnalyticsPlugin* p = plugin()) p->startSession();
}

void Analytics::stopSession() {
  if (sdk::AnalyticsPlugin* p = plugin()) p->stopSession();
}

void Analytics::setSessionContinueMillis(long millis) {
  if (sdk::AnalyticsPlugin* p = plugin()) p->setSessionContinueMillis(millis);
}

void Analytics::setCaptureUncaughtException() {
  if (sdk::AnalyticsPlugin* p = plugin()) p->setCaptureUncaughtException(true);
}

void Analytics::logError(const std::string& errorId, const std::string& message) {
  if (sdk::AnalyticsPlugin* p = plugin()) p->logError(errorId, message);
}

void Analytics::logEvent(const std::string& eventId) {
  if (sdk::AnalyticsPlugin* p = plugin()) p->logEvent(eventId);
}

void Analytics::logEvent(const std::string& eventId, const sdk::StringMap& params) {
  if (sdk::AnalyticsPlugin* p = plugin()) p->logEvent(eventId, params);
}

void Analytics::logTimedEventBegin(const std::string& eventId) {
  if (sdk::AnalyticsPlugin* p = plugin()) p->logTimedEventBegin(eventId);
}

void Analytics::logTimedEventEnd(const std::string& eventId) {
  if (sdk::AnalyticsPlugin* p = plugin()) p->logTimedEventEnd(eventId);
}
