/*
 * Stands in for an SDK inside the process: plug-ins record their calls in the shared CallLog, and
 * a Profile decides which plug-ins exist and what they answer. Results are posted to the
 * main-thread queue and reach the listener from there. Each queued result carries the generation
 * it was posted in, and unloading or resetting raises that number, so results from before are
 * discarded. Plug-ins are made at the first load and outlive an unload, during which the getters
 * merely return null.
 */
#include "platform/sdk/Framework.h"

#include <utility>

#include "engine/MainThreadQueue.h"

namespace sdk {
namespace {

// Anything but an array gives an empty list, and items that are not strings are skipped: ["a", 3,
// "b"] gives "a" and "b".
std::vector<std::string> stringList(const Json::Value& v) {
  std::vector<std::string> out;
  if (!v.isArray()) return out;
  for (const Json::Value& item : v)
    if (item.isString()) out.push_back(item.asString());
  return out;
}

// section must be an object, which Profile::fromJson checks first. Only a real boolean counts, so
// a 1 keeps the fallback.
bool boolOr(const Json::Value& section, const char* key, bool fallback) {
  const Json::Value& v = section[key];
  return v.isBool() ? v.asBool() : fallback;
}

std::string stringOr(const Json::Value& section, const char* key, const std::string& fallback) {
  const Json::Value& v = section[key];
  return v.isString() ? v.asString() : fallback;
}

}  // namespace

Profile Profile::fromJson(const Json::Value& section) {
  Profile p;
  if (!section.isObject()) return p;
  p.userPlugin = boolOr(section, "userPlugin", p.userPlugin);
  // Lists differ from the single values: a member that is present but of the wrong type replaces
  // the default with an empty list, and only a missing one keeps it.
  if (section.isMember("userFunctions")) {
    std::vector<std::string> names = stringList(section["userFunctions"]);
    p.userFunctions = std::set<std::string>(names.begin(), names.end());
  }
  if (section.isMember("payPlugins")) p.payPlugins = stringList(section["payPlugins"]);
  p.channelId = stringOr(section, "channelId", p.channelId);
  p.userId = stringOr(section, "userId", p.userId);
  p.analytics = boolOr(section, "analytics", p.analytics);
  p.ads = boolOr(section, "ads", p.ads);
  p.push = boolOr(section, "push", p.push);
  p.share = boolOr(section, "share", p.share);
  p.social = boolOr(section, "social", p.social);
  if (section.isMember("adFunctions")) {
    std::vector<std::string> names = stringList(section["adFunctions"]);
    p.adFunctions = std::set<std::string>(names.begin(), names.end());
  }
  p.autoMode = boolOr(section, "auto", p.autoMode);
  const Json::Value& delay = section["loginDelayFrames"];
  // isInt also rejects numbers outside the int range, so asInt cannot fail. Negative delays keep
  // the default.
  if (delay.isInt() && delay.asInt() >= 0) p.loginDelayFrames = delay.asInt();
  p.deviceId = stringOr(section, "deviceId", p.deviceId);
  return p;
}

// ---- CallLog

CallLog& CallLog::instance() {
  static CallLog log;
  return log;
}

void CallLog::add(Call call) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(std::move(call));
}

// Returns a copy made under the lock, so the caller can walk it while other calls are being added.
std::vector<Call> CallLog::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<Call> CallLog::callsOf(const std::string& target, const std::string& op) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.target == target && c.op == op) out.push_back(c);
  return out;
}

// callsOf takes the lock itself; count and last must not hold it when they call it, because
// std::mutex is not recursive.
size_t CallLog::count(const std::string& target, const std::string& op) const {
  return callsOf(target, op).size();
}

std::optional<Call> CallLog::last(const std::string& target, const std::string& op) const {
  std::vector<Call> found = callsOf(target, op);
  if (found.empty()) return std::nullopt;
  return found.back();
}

void CallLog::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

// ---- plug-ins

void Plugin::setDebugMode(bool on) {
  debug_ = on;
  record("setDebugMode", {on ? "true" : "false"});
}

void Plugin::record(const std::string& op, std::vector<std::string> args, StringMap params) const {
  CallLog::instance().add(Call{target_, op, std::move(args), std::move(params)});
}

// Records first, then lets the framework produce the result, which it does only in auto mode.
void UserPlugin::login(const std::string& arg) {
  record("login", {arg});
  Framework::instance().loginRequested();
}

// Asks the framework's profile on each call; the plug-in keeps no list of its own.
bool UserPlugin::isFunctionSupported(const std::string& name) const {
  return Framework::instance().profile().userFunctions.count(name) > 0;
}

std::set<std::string> UserPlugin::supportedFunctions() const {
  return Framework::instance().profile().userFunctions;
}

void UserPlugin::callFunction(const std::string& name) {
  record("callFunction", {name});
}

void UserPlugin::callFunction(const std::string& name, int param) {
  record("callFunction", {name, std::to_string(param)});
}

void UserPlugin::callFunction(const std::string& name, const StringMap& param) {
  record("callFunction", {name}, param);
}

// The framework, not the plug-in, decides the outcome, because the in-progress state is shared by
// all payment plug-ins.
void IapPlugin::payForProduct(const StringMap& productInfo) {
  record("payForProduct", {}, productInfo);
  Framework::instance().paymentRequested(this, productInfo);
}

void AnalyticsPlugin::startSession() {
  record("startSession");
}
void AnalyticsPlugin::stopSession() {
  record("stopSession");
}
void AnalyticsPlugin::setSessionContinueMillis(long millis) {
  record("setSessionContinueMillis", {std::to_string(millis)});
}
void AnalyticsPlugin::setCaptureUncaughtException(bool on) {
  record("setCaptureUncaughtException", {on ? "true" : "false"});
}
void AnalyticsPlugin::logError(const std::string& errorId, const std::string& message) {
  record("logError", {errorId, message});
}
void AnalyticsPlugin::logEvent(const std::string& eventId) {
  record("logEvent", {eventId});
}
void AnalyticsPlugin::logEvent(const std::string& eventId, const StringMap& params) {
  record("logEvent", {eventId}, params);
}
void AnalyticsPlugin::logTimedEventBegin(const std::string& eventId) {
  record("logTimedEventBegin", {eventId});
}
void AnalyticsPlugin::logTimedEventEnd(const std::string& eventId) {
  record("logTimedEventEnd", {eventId});
}

// Ads have their own name set in the profile, separate from the user plug-in's functions.
bool AdsPlugin::isSupportFunction(const std::string& name) const {
  return Framework::instance().profile().adFunctions.count(name) > 0;
}
void AdsPlugin::showAds(int kind) {
  record("showAds", {std::to_string(kind)});
}
void AdsPlugin::hideAds(int kind) {
  record("hideAds", {std::to_string(kind)});
}

void PushPlugin::startPush() {
  record("startPush");
}
void PushPlugin::closePush() {
  record("closePush");
}
void PushPlugin::setAlias(const std::string& alias) {
  record("setAlias", {alias});
}
void PushPlugin::delAlias(const std::string& alias) {
  record("delAlias", {alias});
}
void PushPlugin::setTags(const std::vector<std::string>& tags) {
  // Each tag becomes one argument of the recorded call, so two tags give two arguments.
  record("setTags", tags);
}
void PushPlugin::delTags(const std::vector<std::string>& tags) {
  record("delTags", tags);
}

void SharePlugin::share(const StringMap& post) {
  record("share", {}, post);
}

void SocialPlugin::submitScore(const std::string& leaderboardId, long score) {
  record("submitScore", {leaderboardId, std::to_string(score)});
}
void SocialPlugin::showLeaderboard(const std::string& leaderboardId) {
  record("showLeaderboard", {leaderboardId});
}
void SocialPlugin::showAchievements() {
  record("showAchievements");
}
void SocialPlugin::unlockAchievement(const StringMap& achievement) {
  record("unlockAchievement", {}, achievement);
}

// ---- Framework

std::atomic<void*> Framework::javaVM_{nullptr};

Framework& Framework::instance() {
  static Framework framework;
  return framework;
}

// Uses only the atomic pointer and the locked log, not the framework object's other state.
void Framework::setJavaVM(void* vm) {
  javaVM_.store(vm);
  CallLog::instance().add(Call{"framework", "setJavaVM", {}, {}});
}

void* Framework::javaVM() {
  return javaVM_.load();
}

void Framework::init(const std::string& appKey, const std::string& appSecret, const std::string& privateKey,
                     const std::string& loginCheckUrl) {
  CallLog::instance().add(Call{"framework", "init", {appKey, appSecret, privateKey, loginCheckUrl}, {}});
  // The result is dropped if the plug-ins are not loaded when it is delivered, so loadAllPlugins
  // has to run before the queue reaches it.
  deliverActionResult(action::kInitSuccess, "init success");
}

void Framework::makePlugins() {
  made_ = true;
  if (profile_.userPlugin) user_ = std::make_unique<UserPlugin>();
  if (profile_.analytics) analytics_ = std::make_unique<AnalyticsPlugin>();
  if (profile_.ads) ads_ = std::make_unique<AdsPlugin>();
  if (profile_.push) push_ = std::make_unique<PushPlugin>();
  if (profile_.share) share_ = std::make_unique<SharePlugin>();
  if (profile_.social) social_ = std::make_unique<SocialPlugin>();
  for (const std::string& name : profile_.payPlugins)
    if (!iaps_.count(name)) iaps_.emplace(name, std::make_unique<IapPlugin>(name));
}

void Framework::loadAllPlugins() {
  CallLog::instance().add(Call{"framework", "loadAllPlugins", {}, {}});
  // made_ survives an unload, so loading again brings back the same plug-in objects with the state
  // they hold.
  if (!made_) makePlugins();
  loaded_ = true;
  // The table handed to callers holds plain pointers; iaps_ owns the objects.
  iapTable_.clear();
  for (auto& [name, plugin] : iaps_) iapTable_.emplace(name, plugin.get());
}

// The plug-in objects stay alive; only access to them ends. Raising the generation cancels results
// still queued, which could otherwise arrive after a quick reload, when loaded_ is true again.
void Framework::unloadAllPlugins() {
  CallLog::instance().add(Call{"framework", "unloadAllPlugins", {}, {}});
  loaded_ = false;
  iapTable_.clear();
  payInProgress_ = false;
  ++generation_;
}

// Null has two causes, for this getter and those below: the plug-ins are not loaded, or the
// profile leaves this one out.
UserPlugin* Framework::userPlugin() const {
  return loaded_ ? user_.get() : nullptr;
}
AnalyticsPlugin* Framework::analyticsPlugin() const {
  return loaded_ ? analytics_.get() : nullptr;
}
AdsPlugin* Framework::adsPlugin() const {
  return loaded_ ? ads_.get() : nullptr;
}
PushPlugin* Framework::pushPlugin() const {
  return loaded_ ? push_.get() : nullptr;
}
SharePlugin* Framework::sharePlugin() const {
  return loaded_ ? share_.get() : nullptr;
}
SocialPlugin* Framework::socialPlugin() const {
  return loaded_ ? social_.get() : nullptr;
}

// Does not depend on loaded_, so PluginChannel can still publish the id after an unload.
std::string Framework::channelId() const {
  return profile_.channelId;
}

void Framework::resetPayState() {
  CallLog::instance().add(Call{"framework", "resetPayState", {}, {}});
  payInProgress_ = false;
}

// Counts down by posting itself again, one queue entry per step: 2 frames take two countdown
// entries and a third that runs fn. Zero or less posts fn once. The lambda is mutable so that fn
// can be moved on to the next step.
void Framework::postAfterFrames(int frames, std::function<void()> fn) {
  if (frames <= 0) {
    stage::MainThreadQueue::instance().post(std::move(fn));
    return;
  }
  stage::MainThreadQueue::instance().post(
      [this, frames, fn = std::move(fn)]() mutable { postAfterFrames(frames - 1, std::move(fn)); });
}

// Code and message are copied into the queued task, and the conditions are tested at delivery,
// since the plug-ins may have been unloaded or remade by then.
void Framework::deliverActionResult(int code, const std::string& message) {
  unsigned generation = generation_;
  stage::MainThreadQueue::instance().post([this, generation, code, message] {
    if (generation != generation_ || !loaded_ || !user_) return;
    // Set before the listener is called, because PluginChannel reads the user id inside its login
    // handler.
    if (code == action::kLoginSuccess) user_->userId_ = profile_.userId;
    if (UserActionListener* listener = user_->listener_) listener->onActionResult(user_.get(), code, message);
  });
}

void Framework::deliverPayResult(const std::string& pluginName, int code, const std::string& message) {
  unsigned generation = generation_;
  stage::MainThreadQueue::instance().post([this, generation, pluginName, code, message] {
    if (generation != generation_ || !loaded_) return;
    // Looked up by name rather than held as a pointer, so a plug-in destroyed by reset is never
    // dereferenced.
    auto it = iaps_.find(pluginName);
    if (it == iaps_.end()) return;
    // Cleared before the listener runs, so the listener may start the next payment. An in-progress
    // answer leaves it set, as the earlier payment is still running.
    if (code != payresult::kPaymentInProgress) payInProgress_ = false;
    IapPlugin* plugin = it->second.get();
    if (PayResultListener* listener = plugin->listener_)
      listener->onPayResult(code, message, plugin->lastProduct_);
  });
}

void Framework::loginRequested() {
  if (!profile_.autoMode) return;
  unsigned generation = generation_;
  // A delay of 3 asks for 2 frames, which takes three queue entries, and deliverActionResult adds
  // a fourth. Delays of 0 and 1 both come to two entries.
  postAfterFrames(profile_.loginDelayFrames - 1, [this, generation] {
    // This check is needed besides the one at delivery: deliverActionResult stamps the result with
    // the current generation, so a login from before an unload would otherwise pass as a new one.
    if (generation == generation_) deliverActionResult(action::kLoginSuccess, "login success");
  });
}

// One payment runs at a time across all payment plug-ins. A second request is answered as in
// progress and leaves lastProduct_ alone, so the running payment's result still carries its own
// product. Outside auto mode no result follows, and the flag stays set until resetPayState, an
// unload or a reset.
void Framework::paymentRequested(IapPlugin* plugin, const StringMap& productInfo) {
  if (payInProgress_) {
    deliverPayResult(plugin->name(), payresult::kPaymentInProgress, "a payment is in progress");
    return;
  }
  payInProgress_ = true;
  plugin->lastProduct_ = productInfo;
  if (profile_.autoMode) deliverPayResult(plugin->name(), payresult::kSuccess, "pay success");
}

void Framework::reset() {
  profile_ = Profile();
  loaded_ = false;
  made_ = false;
  payInProgress_ = false;
  // Raised rather than set back to zero, so that no result queued earlier can match the new
  // generation.
  ++generation_;
  user_.reset();
  analytics_.reset();
  ads_.reset();
  push_.reset();
  share_.reset();
  social_.reset();
  // Emptied before iaps_, because its pointers refer to the objects destroyed there.
  iapTable_.clear();
  iaps_.clear();
  CallLog::instance().clear();
}

}  // namespace sdk
