#pragma once
// A stand-in of the SDK-aggregation framework and its plug-ins, for the desktop host and the tests.
// From the bridge's side it has the shape of the real thing: initialisation with four settings,
// loading and unloading of every plug-in, plug-ins by kind (user, payment by name, analytics, ads,
// push, share, social), listeners, and numeric result codes.
//
// What it does comes from a Profile: which plug-ins exist, which user functions are supported, the
// payment plug-ins' names, the channel id and the user id a login brings. In auto mode (the desktop
// host) a login succeeds by itself a few frames later and a payment succeeds; otherwise results come
// only when a test delivers them.
//
// Rules:
//  - Every call made on it is recorded in CallLog (target, operation, arguments).
//  - Results are never delivered from inside the call that caused them: they are posted to the
//    engine's MainThreadQueue and reach the listener registered when they run. A result still
//    queued when the plug-ins are unloaded (or the framework is reset) is dropped.
//  - Plug-ins are made by the first loadAllPlugins() and kept until reset(): unloading hides them
//    (the accessors give null), loading again shows the same ones with their listeners.
//  - Main thread only, except setJavaVM(), javaVM() and CallLog.

#include <json/value.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sdk {

using StringMap = std::map<std::string, std::string>;

// Codes the user plug-in reports to its action listener.
namespace action {
constexpr int kInitSuccess = 0;
constexpr int kInitFail = 1;
constexpr int kLoginSuccess = 2;
constexpr int kLoginNetworkError = 3;
constexpr int kLoginFail = 5;
constexpr int kLoginCancel = 6;
constexpr int kLogoutSuccess = 7;
constexpr int kLogoutFail = 8;
constexpr int kExitPage = 12;
constexpr int kAntiAddictionQuery = 13;
constexpr int kRealNameRegister = 14;
constexpr int kAccountSwitched = 15;
}  // namespace action

// Codes a payment plug-in reports to its result listener.
namespace payresult {
constexpr int kSuccess = 0;
constexpr int kFail = 1;
constexpr int kCancel = 2;
constexpr int kNetworkError = 3;
constexpr int kProductInfoIncomplete = 4;
constexpr int kPaymentInProgress = 7;  // a payment was asked while another one is still running
}  // namespace payresult

// The ad kind of a full-screen advertisement, and the function name that tells it is supported.
constexpr int kAdFullScreen = 1;
constexpr const char* kAdFullScreenFunction = "AD_TYPE_FULLSCREEN";

// What the stand-in framework offers. Json form (a section of the host's settings file; absent
// members keep the defaults below):
//   { "userPlugin": true, "userFunctions": ["logout", "showToolBar"], "payPlugins": ["alpha"],
//     "channelId": "000255", "userId": "u-1001", "analytics": true, "ads": false, "push": false,
//     "share": false, "social": false, "adFunctions": ["AD_TYPE_FULLSCREEN"], "auto": true,
//     "loginDelayFrames": 30, "deviceId": "desktop-1" }
struct Profile {
  bool userPlugin = true;
  std::set<std::string> userFunctions;
  std::vector<std::string> payPlugins;  // payment plug-in names
  std::string channelId;
  std::string userId;  // the user id a successful login brings
  bool analytics = true;
  bool ads = false;
  bool push = false;
  bool share = false;
  bool social = false;
  std::set<std::string> adFunctions;
  bool autoMode = false;
  int loginDelayFrames = 30;  // auto mode: frames between a login and its success
  std::string deviceId;       // the game-analytics SDK's own device id

  static Profile fromJson(const Json::Value& section);
};

// One recorded call.
struct Call {
  std::string target;  // "framework", "user", "iap:<name>", "analytics", "ads", "push", "share", "social",
                       // "gameAnalytics"
  std::string op;
  std::vector<std::string> args;
  StringMap params;
};

// The record of every call made on the stand-ins. Any thread.
class CallLog {
 public:
  static CallLog& instance();
  void add(Call call);
  std::vector<Call> calls() const;
  std::vector<Call> callsOf(const std::string& target, const std::string& op) const;
  size_t count(const std::string& target, const std::string& op) const;
  std::optional<Call> last(const std::string& target, const std::string& op) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

class UserPlugin;

class UserActionListener {
 public:
  virtual ~UserActionListener() = default;
  virtual void onActionResult(UserPlugin* plugin, int code, const std::string& message) = 0;
};

class PayResultListener {
 public:
  virtual ~PayResultListener() = default;
  virtual void onPayResult(int code, const std::string& message, const StringMap& productInfo) = 0;
};

// Listeners of the other plug-in kinds: a code and a message.
class AdsListener {
 public:
  virtual ~AdsListener() = default;
  virtual void onAdsResult(int code, const std::string& message) = 0;
};
class PushListener {
 public:
  virtual ~PushListener() = default;
  virtual void onPushResult(int code, const std::string& message) = 0;
};
class ShareListener {
 public:
  virtual ~ShareListener() = default;
  virtual void onShareResult(int code, const std::string& message) = 0;
};
class SocialListener {
 public:
  virtual ~SocialListener() = default;
  virtual void onSocialResult(int code, const std::string& message) = 0;
};

class Plugin {
 public:
  virtual ~Plugin() = default;
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;
  const std::string& target() const { return target_; }
  void setDebugMode(bool on);
  bool debugMode() const { return debug_; }

 protected:
  explicit Plugin(std::string target) : target_(std::move(target)) {}
  void record(const std::string& op, std::vector<std::string> args = {}, StringMap params = {}) const;

 private:
  std::string target_;
  bool debug_ = false;
};

class UserPlugin : public Plugin {
 public:
  UserPlugin() : Plugin("user") {}
  void setActionListener(UserActionListener* listener) { listener_ = listener; }
  UserActionListener* actionListener() const { return listener_; }
  void login(const std::string& arg);
  bool isFunctionSupported(const std::string& name) const;
  // Every function name it supports (a copy).
  std::set<std::string> supportedFunctions() const;
  void callFunction(const std::string& name);
  void callFunction(const std::string& name, int param);
  void callFunction(const std::string& name, const StringMap& param);
  // The logged-in user's id: empty until a login has succeeded.
  std::string getUserId() const { return userId_; }

 private:
  friend class Framework;
  UserActionListener* listener_ = nullptr;
  std::string userId_;
};

class IapPlugin : public Plugin {
 public:
  explicit IapPlugin(const std::string& name) : Plugin("iap:" + name), name_(name) {}
  const std::string& name() const { return name_; }
  void setResultListener(PayResultListener* listener) { listener_ = listener; }
  PayResultListener* resultListener() const { return listener_; }
  void payForProduct(const StringMap& productInfo);

 private:
  friend class Framework;
  std::string name_;
  PayResultListener* listener_ = nullptr;
  StringMap lastProduct_;
};

class AnalyticsPlugin : public Plugin {
 public:
  AnalyticsPlugin() : Plugin("analytics") {}
  void startSession();
  void stopSession();
  void setSessionContinueMillis(long millis);
  void setCaptureUncaughtException(bool on);
  void logError(const std::string& errorId, const std::string& message);
  void logEvent(const std::string& eventId);
  void logEvent(const std::string& eventId, const StringMap& params);
  void logTimedEventBegin(const std::string& eventId);
  void logTimedEventEnd(const std::string& eventId);
};

class AdsPlugin : public Plugin {
 public:
  AdsPlugin() : Plugin("ads") {}
  void setAdsListener(AdsListener* listener) { listener_ = listener; }
  AdsListener* adsListener() const { return listener_; }
  bool isSupportFunction(const std::string& name) const;
  void showAds(int kind);
  void hideAds(int kind);

 private:
  AdsListener* listener_ = nullptr;
};

class PushPlugin : public Plugin {
 public:
  PushPlugin() : Plugin("push") {}
  void setPushListener(PushListener* listener) { listener_ = listener; }
  PushListener* pushListener() const { return listener_; }
  void startPush();
  void closePush();
  void setAlias(const std::string& alias);
  void delAlias(const std::string& alias);
  void setTags(const std::vector<std::string>& tags);
  void delTags(const std::vector<std::string>& tags);

 private:
  PushListener* listener_ = nullptr;
};

class SharePlugin : public Plugin {
 public:
  SharePlugin() : Plugin("share") {}
  void setShareListener(ShareListener* listener) { listener_ = listener; }
  ShareListener* shareListener() const { return listener_; }
  void share(const StringMap& post);

 private:
  ShareListener* listener_ = nullptr;
};

class SocialPlugin : public Plugin {
 public:
  SocialPlugin() : Plugin("social") {}
  void setSocialListener(SocialListener* listener) { listener_ = listener; }
  SocialListener* socialListener() const { return listener_; }
  void submitScore(const std::string& leaderboardId, long score);
  void showLeaderboard(const std::string& leaderboardId);
  void showAchievements();
  void unlockAchievement(const StringMap& achievement);

 private:
  SocialListener* listener_ = nullptr;
};

class Framework {
 public:
  static Framework& instance();

  // The profile; plug-ins are made from it by the first loadAllPlugins() after a reset. The user id
  // and the auto-mode values are read when they are used.
  void setProfile(const Profile& profile) { profile_ = profile; }
  const Profile& profile() const { return profile_; }

  // The Java VM, handed over by the library's load entry (any thread).
  static void setJavaVM(void* vm);
  static void* javaVM();

  // Initialisation: reports kInitSuccess to the user plug-in's listener (through the queue).
  void init(const std::string& appKey, const std::string& appSecret, const std::string& privateKey,
            const std::string& loginCheckUrl);
  void loadAllPlugins();
  void unloadAllPlugins();
  bool loaded() const { return loaded_; }

  // The loaded plug-ins of each kind; null when the profile has none or nothing is loaded.
  UserPlugin* userPlugin() const;
  AnalyticsPlugin* analyticsPlugin() const;
  AdsPlugin* adsPlugin() const;
  PushPlugin* pushPlugin() const;
  SharePlugin* sharePlugin() const;
  SocialPlugin* socialPlugin() const;
  // The payment plug-ins by name; empty when nothing is loaded. The table itself lives as long as
  // the framework.
  const std::map<std::string, IapPlugin*>& iapPlugins() const { return iapTable_; }

  std::string channelId() const;

  // The payment-in-progress flag: set when a payment starts, cleared by its result or here.
  void resetPayState();
  bool payInProgress() const { return payInProgress_; }

  // Results as a plug-in would send them (tests, and the auto mode). They are queued; a login success
  // (kLoginSuccess) makes the profile's user id the user plug-in's user id when it is delivered.
  void deliverActionResult(int code, const std::string& message);
  void deliverPayResult(const std::string& pluginName, int code, const std::string& message);

  // Back to a new framework: default profile, no plug-ins, nothing loaded, no records; results still
  // queued are dropped. Listeners must have been unregistered (or their objects kept alive) before.
  void reset();

 private:
  friend class UserPlugin;
  friend class IapPlugin;
  Framework() = default;
  void makePlugins();
  void postAfterFrames(int frames, std::function<void()> fn);
  void loginRequested();
  void paymentRequested(IapPlugin* plugin, const StringMap& productInfo);

  Profile profile_;
  bool loaded_ = false;
  bool made_ = false;
  bool payInProgress_ = false;
  unsigned generation_ = 0;  // advanced by unload and reset: queued results of an older one are dropped
  std::unique_ptr<UserPlugin> user_;
  std::unique_ptr<AnalyticsPlugin> analytics_;
  std::unique_ptr<AdsPlugin> ads_;
  std::unique_ptr<PushPlugin> push_;
  std::unique_ptr<SharePlugin> share_;
  std::unique_ptr<SocialPlugin> social_;
  std::map<std::string, std::unique_ptr<IapPlugin>> iaps_;
  std::map<std::string, IapPlugin*> iapTable_;
  static std::atomic<void*> javaVM_;
};

}  // namespace sdk
