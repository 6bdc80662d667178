/*
 * Connects the game to the SDK framework through one lazily created object that registers itself
 * as listener on the user and payment plug-ins. Requests go out through the plug-ins, and their
 * outcomes come back later in onActionResult and onPayResult, which move the state on:
 * initialisation leads to login, and login fills the KxParams entries. Settings must be stored
 * before loadPlugins, which hands them to the framework. Two flags carry state between a request
 * and its result: accountSwitch_ for a login that replaces a user, and purchasePending_ for a
 * payment.
 */
#include "platform/PluginChannel.h"

#include <atomic>
#include <memory>
#include <set>
#include <utility>

#include "engine/Log.h"
#include "platform/Analytics.h"
#include "platform/JavaHost.h"
#include "platform/KxParams.h"
#include "platform/Push.h"

namespace {

const char* const kTag = "PluginChannel";
const char* const kActivityClass = "com/vorune/sdks/sdkActivity";

std::atomic<bool> g_sdkDebug{false};
PluginChannel* g_instance = nullptr;
SdkSettings g_settings;
std::function<void(const std::string&)> g_restartHook;

// What the answering JNI entries read: made whole by loadPlugins and unloadPlugins, never changed
// after it is published.
struct Answers {
  std::string channelId;
  std::set<std::string> functions;
};
// Access it only through std::atomic_load and std::atomic_store, because readers may be on other
// threads. A reader's shared_ptr keeps its snapshot alive even if a new one is published
// meanwhile.
std::shared_ptr<const Answers> g_answers;

void publishAnswers(std::shared_ptr<const Answers> answers) {
  std::atomic_store(&g_answers, std::move(answers));
}

sdk::UserPlugin* userPlugin() {
  return sdk::Framework::instance().userPlugin();
}

struct ChannelRow {
  const char* id;
  const char* name;
};
// The first matching row wins.
const ChannelRow kChannels[] = {
    {"000215", "ANDROID-DUOKU"}, {"000255", "ANDROID-UC"},     {"000066", "ANDROID-MI"},
    {"000023", "ANDROID-360"},   {"000007", "ANDROID-91"},     {"000003", "ANDROID-DOWNJOY"},
    {"000116", "ANDROID-WDJ"},   {"000005", "ANDROID-ANZHI"},  {"000054", "ANDROID-HUAWEI"},
    {"000020", "ANDROID-OPPO"},  {"000016", "ANDROID-LENOVO"},
};

}  // namespace

// A missing or non-string member becomes an empty string, and a section that is not an object
// leaves all four empty. The object check comes first because JsonCpp rejects a key lookup on an
// array or a plain value.
SdkSettings SdkSettings::fromJson(const Json::Value& section) {
  SdkSettings s;
  if (!section.isObject()) return s;
  auto text = [&section](const char* key) {
    const Json::Value& v = section[key];
    return v.isString() ? v.asString() : std::string();
  };
  s.appKey = text("appKey");
  s.appSecret = text("appSecret");
  s.privateKey = text("privateKey");
  s.loginCheckUrl = text("loginCheckUrl");
  return s;
}

bool sdkDebugMode() {
  return g_sdkDebug.load();
}
void setSdkDebugMode(bool on) {
  g_sdkDebug.store(on);
}

// With the debug flag off the whole content goes to the log, so text that must not be logged has
// to be held back by the caller, as failedLogin does.
void ShowMessageBox(const std::string& content, const std::string& title) {
  if (sdkDebugMode()) {
    JavaHost::callStaticVoidStrings(kActivityClass, "showDialogx", {title, content});
    return;
  }
  stage::logTagged(kTag, "%s: %s", title.c_str(), content.c_str());
}

void ExitApplication() {
  JavaHost::callStaticVoid(kActivityClass, "Exit");
}

void ShowTipDialog() {
  JavaHost::callStaticVoid(kActivityClass, "showTipDialog");
}

void ChoosePayMode(const std::vector<std::string>& names) {
  for (const std::string& name : names) stage::logTagged(kTag, "%s", name.c_str());
  JavaHost::callStaticVoidStringArray(kActivityClass, "ChoosePayMode", names);
}

// Compares the id as text, so leading zeros count: "000255" gives "ANDROID-UC", while "255" gives
// the unknown name.
std::string getChannelName(const std::string& channelId) {
  for (const ChannelRow& row : kChannels)
    if (channelId == row.id) return row.name;
  return "ANDROID-UNKNOW";
}

std::string getChannelName() {
  return getChannelName(sdk::Framework::instance().channelId());
}

// ---- PluginChannel

PluginChannel* PluginChannel::getInstance() {
  if (g_instance == nullptr) g_instance = new PluginChannel();
  return g_instance;
}

void PluginChannel::purge() {
  // The global is cleared before the delete, so a getInstance call during destruction would not
  // return the object being destroyed.
  PluginChannel* old = g_instance;
  g_instance = nullptr;
  delete old;
}

// Unloading also takes this object off the plug-ins as listener, so they keep no pointer to it.
PluginChannel::~PluginChannel() {
  unloadPlugins();
}

void PluginChannel::setSettings(const SdkSettings& settings) {
  g_settings = settings;
}

void PluginChannel::setSessionRestartHook(std::function<void(const std::string&)> hook) {
  g_restartHook = std::move(hook);
}

std::string PluginChannel::answerChannelId() {
  // The local copy holds a reference, so the snapshot stays valid to the end of the call whatever
  // the main thread publishes.
  std::shared_ptr<const Answers> a = std::atomic_load(&g_answers);
  return a ? a->channelId : std::string();
}

bool PluginChannel::answerIsSupportFunction(const std::string& name) {
  std::shared_ptr<const Answers> a = std::atomic_load(&g_answers);
  return a && a->functions.count(name) > 0;
}

void PluginChannel::loadPlugins() {
  stage::logTagged(kTag, "Load plugins invoked");
  if (isLoaded()) return;
  sdk::Framework& framework = sdk::Framework::instance();
  // init reports success through the main-thread queue, so the listener registered further down
  // still receives it, and onActionResult then starts the login.
  framework.init(g_settings.appKey, g_settings.appSecret, g_settings.privateKey, g_settings.loginCheckUrl);
  framework.loadAllPlugins();

  // Points into the framework's own table, and being non-null is what isLoaded tests. It must
  // therefore be reset on unload.
  payPlugins_ = &framework.iapPlugins();
  for (const auto& entry : *payPlugins_) entry.second->setResultListener(this);

  auto answers = std::make_shared<Answers>();
  answers->channelId = framework.channelId();
  if (sdk::UserPlugin* user = framework.userPlugin()) {
    user->setActionListener(this);
    user->setDebugMode(sdkDebugMode());
    // Copied into the snapshot, so the JNI entries never have to touch the plug-in from another
    // thread.
    answers->functions = user->supportedFunctions();
  }
  publishAnswers(std::move(answers));

  Analytics* analytics = Analytics::getInstance();
  analytics->setCaptureUncaughtException();
  analytics->setSessionContinueMillis(15000);
  analytics->logTimedEventBegin("Load");

  Push::getInstance()->startPush();
}

// The order matters: the framework hands out no plug-ins once they are unloaded, so listeners are
// removed and the timed event is ended before unloadAllPlugins. payPlugins_ is dropped afterwards,
// since the loop still needs it.
void PluginChannel::unloadPlugins() {
  if (!isLoaded()) return;
  stage::logTagged(kTag, "Unload plugins invoked");
  sdk::Framework& framework = sdk::Framework::instance();
  // A listener that someone else registered in the meantime is left in place.
  for (const auto& entry : *payPlugins_)
    if (entry.second->resultListener() == this) entry.second->setResultListener(nullptr);
  if (sdk::UserPlugin* user = framework.userPlugin())
    if (user->actionListener() == this) user->setActionListener(nullptr);
  // Ended while the analytics plug-in is still there to take it.
  Analytics::getInstance()->logTimedEventEnd("Unload");
  framework.unloadAllPlugins();
  payPlugins_ = nullptr;

  // functions stays empty here, so every support query answers false until the next load.
  auto answers = std::make_shared<Answers>();
  answers->channelId = framework.channelId();
  publishAnswers(std::move(answers));
}

// Only starts the login; the outcome arrives in onActionResult. Without a user plug-in nothing
// happens and no event is logged.
void PluginChannel::login() {
  sdk::UserPlugin* user = userPlugin();
  if (user == nullptr) return;
  std::string tmp = getChannelName();
  stage::logTagged(kTag, "@debug : tmp = %s", tmp.c_str());
  user->login("1");
  Analytics::getInstance()->logEvent("login");
}

bool PluginChannel::isSupportFunction(const std::string& name) const {
  sdk::UserPlugin* user = userPlugin();
  return user != nullptr && user->isFunctionSupported(name);
}

std::string PluginChannel::getUserId() const {
  sdk::UserPlugin* user = userPlugin();
  return user != nullptr ? user->getUserId() : std::string();
}

std::string PluginChannel::getChannelId() const {
  return sdk::Framework::instance().channelId();
}

// An unsupported name is dropped silently, so callers such as logout and pause need no check of
// their own.
void PluginChannel::callUserFunction(const std::string& name) {
  sdk::UserPlugin* user = userPlugin();
  if (user != nullptr && user->isFunctionSupported(name)) user->callFunction(name);
}

void PluginChannel::logout() {
  callUserFunction("logout");
}
void PluginChannel::enterPlatform() {
  callUserFunction("enterPlatform");
}

void PluginChannel::showToolBar(int place) {
  sdk::UserPlugin* user = userPlugin();
  if (user != nullptr && user->isFunctionSupported("showToolBar")) user->callFunction("showToolBar", place);
}

void PluginChannel::hideToolBar() {
  callUserFunction("hideToolBar");
}
void PluginChannel::pause() {
  callUserFunction("pause");
}
void PluginChannel::destroy() {
  callUserFunction("destroy");
}
void PluginChannel::Exit() {
  callUserFunction("exit");
}
void PluginChannel::antiAddictionQuery() {
  callUserFunction("antiAddictionQuery");
}
void PluginChannel::realNameRegister() {
  callUserFunction("realNameRegister");
}

// Asks the plug-in to run its own switch function, whereas switchAccount below marks the switch
// and logs in again from the client's side.
void PluginChannel::accountSwitch() {
  stage::logTagged(kTag, "@debug: PluginChannel::accountSwitch");
  callUserFunction("accountSwitch");
}

void PluginChannel::switchAccount() {
  // Set before login so that the result is recognised as a switch. Only a successful login with a
  // user id clears it, so after a failed or cancelled attempt the next success still counts as the
  // switch.
  accountSwitch_ = true;
  login();
}

void PluginChannel::submitLoginGameRole() {
  sdk::UserPlugin* user = userPlugin();
  if (user == nullptr || !user->isFunctionSupported("submitLoginGameRole")) return;
  KxParams* params = KxParams::getInstance();
  // The role is read from KxParams at the time of the call, so the player and server entries must
  // be filled before it.
  sdk::StringMap role = {
      {"roleId", params->getString("playerId")},       {"roleName", params->getString("playerName")},
      {"roleLevel", params->getString("playerLevel")}, {"zoneId", params->getString("serverId")},
      {"zoneName", params->getString("serverName")},
  };
  user->callFunction("submitLoginGameRole", role);
}

void PluginChannel::payWith(sdk::IapPlugin* plugin) {
  plugin->setDebugMode(sdkDebugMode());
  // The plug-in gets a copy, so changes to productInfo_ for a later purchase do not reach this
  // call's record.
  sdk::StringMap copy = productInfo_;
  plugin->payForProduct(copy);
}

// One payment plug-in is used directly. With two or more, the names go to the Java chooser and the
// payment continues in payMode when the player has picked one; with none, only the analytics event
// is sent. The pending flag stays set here, because the result clears it.
void PluginChannel::pay() {
  if (!isLoaded()) return;
  if (!purchasePending_) {
    stage::logTagged(kTag, "pay: no purchase is pending");
    return;
  }
  sdk::StringMap copy = productInfo_;
  Analytics::getInstance()->logEvent("pay", copy);
  if (payPlugins_->size() == 1) {
    payWith(payPlugins_->begin()->second);
  } else if (payPlugins_->size() >= 2) {
    std::vector<std::string> names;
    for (const auto& entry : *payPlugins_) names.push_back(entry.first);
    ChoosePayMode(names);
  }
}

// name must be a key of the plug-in table, as offered by pay; an unknown one is ignored. The
// pending check is repeated because the purchase may have ended while the chooser was open.
void PluginChannel::payMode(const std::string& name) {
  if (!isLoaded()) return;
  auto it = payPlugins_->find(name);
  if (it == payPlugins_->end()) return;
  if (!purchasePending_) {
    stage::logTagged(kTag, "payMode: no purchase is pending");
    return;
  }
  payWith(it->second);
}

// Follows a "payment in progress" result, which leaves purchasePending_ set, so pay passes its
// check and sends the same product again.
void PluginChannel::resetPayState() {
  sdk::Framework::instance().resetPayState();
  pay();
}

void PluginChannel::failedLogin(const std::string& message) {
  stage::logTagged(kTag, "login failed");
  // The message of a login result may carry account data: only a debug build shows it.
  if (sdkDebugMode())
    ShowMessageBox(message, "登陆失败");
  else
    stage::logTagged(kTag, "登陆失败: message of %zu bytes", message.size());
  // Analytics gets a fixed text, not the message, for the same reason.
  Analytics::getInstance()->logError("login", "fail .");
}

void PluginChannel::onActionResult(sdk::UserPlugin* /*plugin*/, int code, const std::string& message) {
  stage::logTagged(kTag, "onActionResult%d (message of %zu bytes)", code, message.size());
  switch (code) {
    case sdk::action::kInitSuccess:
      login();
      break;
    case sdk::action::kInitFail:
      stage::logTagged(kTag, "SDK initialisation failed");
      break;
    case sdk::action::kLoginSuccess: {
      std::string uid = getUserId();
      // A success without a user id is treated as a failure, so "canStartGame" is not set and the
      // start scene does not go on.
      if (uid.empty()) {
        failedLogin(message);
        break;
      }
      stage::logTagged(kTag, "get the uid=%s", uid.c_str());
      KxParams* params = KxParams::getInstance();
      // The old user id and the switch flag are saved first, because the lines below overwrite
      // both.
      const std::string sessionUid = params->getString("any_uid");
      const bool switched = accountSwitch_;
      params->setString("canStartGame", "OK");
      params->setString("any_uid", uid);
      accountSwitch_ = false;
      showToolBar(1);
      // With "u1" in the session, a switch to "u2" calls the hook with "u2". Logging in as "u1"
      // again, or a first login with no stored id, does not. The hook runs last, when KxParams
      // already holds the new id.
      if (switched && !sessionUid.empty() && sessionUid != uid) {
        if (g_restartHook)
          g_restartHook(uid);
        else
          stage::logTagged(kTag, "account switched to another user: the session is not restarted");
      }
      break;
    }
    case sdk::action::kLoginNetworkError:
    case sdk::action::kLoginFail:
    case sdk::action::kLoginCancel:
      failedLogin(message);
      break;
    case sdk::action::kLogoutSuccess:
      ShowMessageBox(message, "登出成功");
      // Only on this channel does a logout lead straight to a new login.
      if (getChannelId() == "000215") {
        stage::logTagged(kTag, "@debug: logout on channel 000215, switching account");
        switchAccount();
      }
      break;
    case sdk::action::kLogoutFail:
      ShowMessageBox(message, "登出失败");
      break;
    case sdk::action::kExitPage:
      ExitApplication();
      break;
    case sdk::action::kAntiAddictionQuery:
      stage::logTagged(kTag, "anti-addiction query answered");
      ShowMessageBox(message, "防沉迷查询回调");
      break;
    case sdk::action::kRealNameRegister:
      stage::logTagged(kTag, "real-name registration answered");
      ShowMessageBox(message, "实名注册回调");
      break;
    case sdk::action::kAccountSwitched:
      switchAccount();
      break;
    default:
      break;
  }
}

void PluginChannel::onPayResult(int code, const std::string& /*message*/,
                                const sdk::StringMap& /*productInfo*/) {
  // Every outcome ends the purchase; "in progress" means the earlier payment still runs and the Java
  // side may reset it and pay again.
  if (code != sdk::payresult::kPaymentInProgress) purchasePending_ = false;
  switch (code) {
    case sdk::payresult::kSuccess:
      stage::logTagged(kTag, "pay callback Success");
      ShowMessageBox("Success", "Success");
      break;
    case sdk::payresult::kFail:
      ShowMessageBox("fail", "fail");
      break;
    case sdk::payresult::kCancel:
      ShowMessageBox("fail", "Cancel");
      break;
    case sdk::payresult::kNetworkError:
      ShowMessageBox("fail", "NetworkError");
      break;
    case sdk::payresult::kProductInfoIncomplete:
      ShowMessageBox("fail", "ProductionInforIncomplete");
      break;
    // The purchase is still pending at this point, which is what lets resetPayState pay again.
    case sdk::payresult::kPaymentInProgress:
      ShowTipDialog();
      break;
    // An unlisted code shows nothing, but it has already ended the purchase above.
    default:
      break;
  }
}
