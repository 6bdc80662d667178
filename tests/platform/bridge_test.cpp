/*
 * Drives the platform bridge from both of its sides, the game's C++ calls and the natives the Java
 * side would call, and checks what came out: calls recorded in CallLog, KxParams entries, Java
 * calls and log lines. A typical test loads a profile with load(), acts, lets frame() run the
 * main-thread queue, then inspects. Plug-in results and natives take effect in that frame, so
 * checks placed before it prove that nothing ran early. The bridge, framework, log and parameters
 * are process-wide, so cases looping inside one test call resetAll() themselves.
 */
#include <jni.h>

#include <functional>
#include <map>

#include "PlatformFixture.h"
#include "engine/Log.h"
#include "platform/KxPurchase.h"

// The JNI entries, as the Java side calls them (the ones without parameters need no JNIEnv).
extern "C" {
// Declares the entries by hand, so each name must match the exported symbol exactly, package and
// class included, or the test binary does not link. The tests pass nullptr for both parameters, so
// these entries must not touch their JNIEnv or class.
#define GH_DECLARE_NATIVE(name) JNIEXPORT void JNICALL Java_com_vorune_sdks_wrapper_##name(JNIEnv*, jclass);
GH_DECLARE_NATIVE(nativeInitPlugins)
GH_DECLARE_NATIVE(nativeUnLoadPlugins)
GH_DECLARE_NATIVE(nativeLogin)
GH_DECLARE_NATIVE(nativeLogout)
GH_DECLARE_NATIVE(nativeAccountSwitch)
GH_DECLARE_NATIVE(nativeDestroy)
GH_DECLARE_NATIVE(nativeEnterPlatform)
GH_DECLARE_NATIVE(nativePay)
GH_DECLARE_NATIVE(nativeResetPayState)
GH_DECLARE_NATIVE(nativeShowToolBar)
GH_DECLARE_NATIVE(nativeHideToolBar)
GH_DECLARE_NATIVE(nativePause)
GH_DECLARE_NATIVE(nativeExit)
GH_DECLARE_NATIVE(nativeRealNameRegister)
GH_DECLARE_NATIVE(nativeAntiAddictionQuery)
GH_DECLARE_NATIVE(nativeSubmitLoginGameRole)
GH_DECLARE_NATIVE(nativeStartSession)
GH_DECLARE_NATIVE(nativeStopSession)
GH_DECLARE_NATIVE(nativeShowAds)
GH_DECLARE_NATIVE(nativeHideAds)
GH_DECLARE_NATIVE(nativeStartPush)
GH_DECLARE_NATIVE(nativeClosePush)
GH_DECLARE_NATIVE(nativeSetAlias)
GH_DECLARE_NATIVE(nativeDelAlias)
GH_DECLARE_NATIVE(nativeSetTags)
GH_DECLARE_NATIVE(nativeDelTags)
GH_DECLARE_NATIVE(nativeShare)
GH_DECLARE_NATIVE(nativeSubmitScore)
GH_DECLARE_NATIVE(nativeShowLeaderboard)
GH_DECLARE_NATIVE(nativeShowAchievements)
GH_DECLARE_NATIVE(nativeUnlockAchievement)
#undef GH_DECLARE_NATIVE
}

namespace {

using Bridge = PlatformFixture;
using sdk::CallLog;

// Runs a whole purchase in the order the bridge expects, ending in sendRequest(). With one payment
// plug-in loaded, the plug-in is asked to pay inside this call, without a frame; only the result
// needs one. The order id is what the tests later find under "EXT" in the product parameters.
void buy(const std::string& orderId, float price) {
  KxPurchase* purchase = KxPurchase::getInstance();
  purchase->initRequest();
  purchase->setName("60 stones");
  purchase->setPrice(price);
  purchase->setPp1(228);
  purchase->setOrderId(orderId);
  purchase->sendRequest();
}

// A plain TEST with no fixture around it, so it resets the framework itself before and after it
// sets a profile. The overload without an argument takes the id from that profile.
TEST(ChannelName, FirstMatchingRowOfTheTableElseUnknown) {
  // The last rows are near misses: "215" lacks the leading zeros of "000215" and "0002150" has one
  // digit too many. Both must give the unknown name, so ids are compared as whole strings, not as
  // numbers or prefixes.
  const std::map<std::string, std::string> table = {
      {"000215", "ANDROID-DUOKU"}, {"000255", "ANDROID-UC"},     {"000066", "ANDROID-MI"},
      {"000023", "ANDROID-360"},   {"000007", "ANDROID-91"},     {"000003", "ANDROID-DOWNJOY"},
      {"000116", "ANDROID-WDJ"},   {"000005", "ANDROID-ANZHI"},  {"000054", "ANDROID-HUAWEI"},
      {"000020", "ANDROID-OPPO"},  {"000016", "ANDROID-LENOVO"}, {"000999", "ANDROID-UNKNOW"},
      {"", "ANDROID-UNKNOW"},      {"215", "ANDROID-UNKNOW"},    {"0002150", "ANDROID-UNKNOW"},
  };
  for (const auto& [id, name] : table) EXPECT_EQ(getChannelName(id), name) << id;

  sdk::Profile p;
  p.channelId = "000054";
  sdk::Framework::instance().reset();
  sdk::Framework::instance().setProfile(p);
  EXPECT_EQ(getChannelName(), "ANDROID-HUAWEI");
  sdk::Framework::instance().reset();
}

// Does by hand what load() does, because load() clears CallLog at its end and the calls made
// during loading are the very thing checked here.
TEST_F(Bridge, LoadPluginsInitialisesWithTheHostSettingsAndNeverLogsThem) {
  SdkSettings settings;
  settings.appKey = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";
  settings.appSecret = "00112233445566778899aabbccddeeff";
  settings.privateKey = "FFEEDDCCBBAA99887766554433221100";
  settings.loginCheckUrl = "http://127.0.0.1:18080/user/any/login/check/";
  PluginChannel::setSettings(settings);
  // The capture starts before loading, so the search at the end covers initialisation, login,
  // payment and unloading.
  stage::LogCapture log;

  sdk::Framework::instance().setProfile(fullProfile());
  PluginChannel* channel = PluginChannel::getInstance();
  channel->loadPlugins();

  auto init = CallLog::instance().last("framework", "init");
  ASSERT_TRUE(init.has_value());
  // The order of the four arguments is part of the check: key, secret, private key, login check
  // URL.
  EXPECT_EQ(init->args, (std::vector<std::string>{settings.appKey, settings.appSecret, settings.privateKey,
                                                  settings.loginCheckUrl}));
  EXPECT_EQ(count("framework", "loadAllPlugins"), 1u);
  EXPECT_EQ(CallLog::instance().last("user", "setDebugMode")->args.at(0), "false");
  EXPECT_EQ(CallLog::instance().last("analytics", "setCaptureUncaughtException")->args.at(0), "true");
  EXPECT_EQ(CallLog::instance().last("analytics", "setSessionContinueMillis")->args.at(0), "15000");
  EXPECT_EQ(CallLog::instance().last("analytics", "logTimedEventBegin")->args.at(0), "Load");
  EXPECT_EQ(count("push", "startPush"), 1u);
  EXPECT_TRUE(log.contains("Load plugins invoked"));

  // The initialisation result comes through the queue, never inside loadPlugins, and starts the login.
  EXPECT_EQ(count("user", "login"), 0u);
  // One frame is enough for two steps: the queued initialisation result runs, and its handler asks
  // for the login.
  frame();
  EXPECT_EQ(CallLog::instance().last("user", "login")->args.at(0), "1");
  EXPECT_TRUE(log.contains("@debug : tmp = ANDROID-UC"));

  // Loading again while loaded does nothing more.
  channel->loadPlugins();
  // CallLog has not been cleared since the first load, so a count still at 1 means the second
  // loadPlugins() added nothing.
  EXPECT_EQ(count("framework", "init"), 1u);
  EXPECT_EQ(count("push", "startPush"), 1u);

  // A login, a payment and their results: none of the four settings reaches the log.
  sdk::Framework::instance().deliverActionResult(sdk::action::kLoginSuccess, "ok");
  frame();
  buy("order-1", 6.0f);
  sdk::Framework::instance().deliverPayResult("alpha", sdk::payresult::kSuccess, "ok");
  frame();
  channel->unloadPlugins();
  // An empty setting would be found at position 0 of any line and fail the test, so all four need
  // a real value above.
  for (const std::string& line : log.lines())
    for (const std::string& secret :
         {settings.appKey, settings.appSecret, settings.privateKey, settings.loginCheckUrl})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// What each action code does: KxParams, the user functions called, the logins asked, the Java calls,
// the analytics error and the log.
TEST_F(Bridge, ActionResultCodes) {
  // One row per code, or per code and channel where the channel matters. Apart from the user
  // functions and Java calls, which are compared as full lists, startsGame stands for two KxParams
  // entries, canStartGame and any_uid, that must be set together or not at all.
  struct Case {
    int code;
    std::string channel;
    bool startsGame;
    std::vector<std::string> functions;
    size_t logins;
    std::vector<std::string> java;
    bool loginError;
    std::string logLine;  // a line that must be logged ("" for none in particular)
    bool switching;
  };
  // Code 7 appears twice because the channel decides: on 000255 a logout is only logged, while on
  // 000215 it also asks for a login and marks an account switch, as code 15 does on 000255. Codes
  // 3, 5 and 6 share one failure path. Codes 4, 9, 10, 11 and 42 must leave nothing but the
  // general onActionResult line.
  const std::vector<Case> cases = {
      {0, "000255", false, {}, 1, {}, false, "", false},
      {1, "000255", false, {}, 0, {}, false, "", false},
      {2, "000255", true, {"showToolBar"}, 0, {}, false, "get the uid=u-1001", false},
      {3, "000255", false, {}, 0, {}, true, u8"登陆失败", false},
      {5, "000255", false, {}, 0, {}, true, u8"登陆失败", false},
      {6, "000255", false, {}, 0, {}, true, u8"登陆失败", false},
      {7, "000255", false, {}, 0, {}, false, u8"登出成功: the text", false},
      {7, "000215", false, {}, 1, {}, false, u8"登出成功: the text", true},
      {8, "000255", false, {}, 0, {}, false, u8"登出失败: the text", false},
      {12, "000255", false, {}, 0, {"Exit"}, false, "", false},
      {13, "000255", false, {}, 0, {}, false, u8"防沉迷查询回调: the text", false},
      {14, "000255", false, {}, 0, {}, false, u8"实名注册回调: the text", false},
      {15, "000255", false, {}, 1, {}, false, "", true},
      {4, "000255", false, {}, 0, {}, false, "", false},
      {9, "000255", false, {}, 0, {}, false, "", false},
      {10, "000255", false, {}, 0, {}, false, "", false},
      {11, "000255", false, {}, 0, {}, false, "", false},
      {42, "000255", false, {}, 0, {}, false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " on " + c.channel);
    // SetUp runs once for the whole test, not per row, so each row has to start from a clean
    // bridge here. The Java methods registered in SetUp stay in place, since resetAll() does not
    // clear that registry.
    resetAll();
    sdk::Profile profile = fullProfile();
    profile.channelId = c.channel;
    // Loading already causes one login of its own. load() lets it run and then clears the records,
    // so the logins column counts only those that the delivered code asks for.
    load(profile);
    stage::LogCapture log;

    sdk::Framework::instance().deliverActionResult(c.code, "the text");
    frame();

    // Fetched again for each row, since resetAll() purges the bridge and a pointer kept from an
    // earlier row would no longer be the current one.
    PluginChannel* channel = PluginChannel::getInstance();
    EXPECT_EQ(KxParams::getInstance()->getString("canStartGame"), c.startsGame ? "OK" : "");
    EXPECT_EQ(KxParams::getInstance()->getString("any_uid"), c.startsGame ? "u-1001" : "");
    EXPECT_EQ(userFunctionsCalled(), c.functions);
    EXPECT_EQ(count("user", "login"), c.logins);
    EXPECT_EQ(count("analytics", "logEvent"), c.logins);  // the "login" event of each login
    EXPECT_EQ(javaCalls, c.java);
    EXPECT_EQ(channel->isAccountSwitching(), c.switching);
    auto error = CallLog::instance().last("analytics", "logError");
    EXPECT_EQ(error.has_value(), c.loginError);
    // The EXPECT above does not stop the test, so this guard keeps a missing error from being
    // dereferenced.
    if (error) {
      EXPECT_EQ(error->args, (std::vector<std::string>{"login", "fail ."}));
    }
    if (!c.logLine.empty()) {
      EXPECT_TRUE(log.contains(c.logLine));
    }
    EXPECT_TRUE(log.contains("onActionResult" + std::to_string(c.code)));
  }
}

TEST_F(Bridge, LoginMessagesAreNeverLoggedAndAnEmptyUserIdIsAFailedLogin) {
  for (int code : {2, 3, 5, 6}) {
    SCOPED_TRACE(code);
    resetAll();
    load(fullProfile());
    stage::LogCapture log;
    // The text imitates a session token. The search below looks for the part after the equals
    // sign, so a log line that repeats just the value fails too.
    sdk::Framework::instance().deliverActionResult(code, "session=9f8e7d6c5b4a");
    frame();
    for (const std::string& line : log.lines())
      EXPECT_EQ(line.find("9f8e7d6c5b4a"), std::string::npos) << line;
    // The length is logged in place of the text: "session=" is 8 characters and the token 12,
    // which makes 20.
    EXPECT_TRUE(log.contains("20 bytes"));
  }

  // A success that brings no user id does not let the game start.
  resetAll();
  sdk::Profile profile = fullProfile();
  // The code still says success, but without an id it must count as a failure: canStartGame stays
  // empty, one error goes to analytics and the tool bar is not shown.
  profile.userId = "";
  load(profile);
  sdk::Framework::instance().deliverActionResult(sdk::action::kLoginSuccess, "");
  frame();
  EXPECT_EQ(KxParams::getInstance()->getString("canStartGame"), "");
  EXPECT_EQ(count("analytics", "logError"), 1u);
  EXPECT_TRUE(userFunctionsCalled().empty());
}

TEST_F(Bridge, AccountSwitchToAnotherUserRestartsTheSessionAndTheSameUserChangesNothing) {
  std::vector<std::string> restarts;
  // The hook writes to a local of this test by reference, so it must not outlive the body. The
  // last section replaces it with null, and resetAll() clears it as well.
  PluginChannel::setSessionRestartHook([&restarts](const std::string& uid) { restarts.push_back(uid); });
  sdk::Profile profile = fullProfile();
  load(profile);
  sdk::Framework& framework = sdk::Framework::instance();
  PluginChannel* channel = PluginChannel::getInstance();

  framework.deliverActionResult(sdk::action::kLoginSuccess, "");
  frame();
  // An ASSERT, because the rest of the test compares later logins with this stored id and would
  // mean nothing without it.
  ASSERT_EQ(KxParams::getInstance()->getString("any_uid"), "u-1001");
  EXPECT_TRUE(restarts.empty());  // the first login builds the session, it does not restart it

  // The same account again.
  framework.deliverActionResult(sdk::action::kAccountSwitched, "");
  frame();
  // The switch result only raises the flag; the login that follows lowers it and decides, by
  // comparing user ids, whether the session restarts.
  EXPECT_TRUE(channel->isAccountSwitching());
  framework.deliverActionResult(sdk::action::kLoginSuccess, "");
  frame();
  EXPECT_FALSE(channel->isAccountSwitching());
  EXPECT_TRUE(restarts.empty());

  // Another account.
  profile.userId = "u-2002";
  // The new user id must be in the framework before the login result is handled, because the
  // result carries no id in its text.
  framework.setProfile(profile);
  framework.deliverActionResult(sdk::action::kAccountSwitched, "");
  frame();
  framework.deliverActionResult(sdk::action::kLoginSuccess, "");
  frame();
  EXPECT_FALSE(channel->isAccountSwitching());
  EXPECT_EQ(KxParams::getInstance()->getString("any_uid"), "u-2002");
  EXPECT_EQ(KxParams::getInstance()->getString("canStartGame"), "OK");
  // Exactly one entry: the first login and the repeated login of u-1001 added none.
  EXPECT_EQ(restarts, (std::vector<std::string>{"u-2002"}));

  // Without a hook the switch is only logged.
  PluginChannel::setSessionRestartHook(nullptr);
  profile.userId = "u-3003";
  framework.setProfile(profile);
  stage::LogCapture log;
  // This time the switch is started from the game side instead of by a result from the plug-in.
  // The following login must reach the same comparison of user ids.
  channel->switchAccount();
  framework.deliverActionResult(sdk::action::kLoginSuccess, "");
  frame();
  EXPECT_TRUE(log.contains("account switched to another user"));
}

TEST_F(Bridge, PayResultCodes) {
  struct Case {
    int code;
    std::string logLine;
    std::vector<std::string> java;
    bool stillPending;
  };
  // Codes 0 to 4 log a title and a fixed content, "Success" or "fail", and end the purchase. Codes
  // 5 and 6 end it without such a line. Only 7 keeps it pending, and it opens the tip dialog in
  // place of a result message.
  const std::vector<Case> cases = {
      {0, "Success: Success", {}, false},
      {1, "fail: fail", {}, false},
      {2, "Cancel: fail", {}, false},
      {3, "NetworkError: fail", {}, false},
      {4, "ProductionInforIncomplete: fail", {}, false},
      {7, "", {"showTipDialog"}, true},
      {5, "", {}, false},
      {6, "", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    resetAll();
    load(fullProfile());
    // Leaves a purchase pending, so that stillPending shows whether the delivered code closed it.
    buy("order-9", 6.0f);
    stage::LogCapture log;
    sdk::Framework::instance().deliverPayResult("alpha", c.code, "the plug-in's own text");
    frame();
    if (!c.logLine.empty()) {
      EXPECT_TRUE(log.contains(c.logLine));
    }
    EXPECT_EQ(log.contains("pay callback Success"), c.code == 0);
    // The plug-in's message must not reach the log; the texts logged are the bridge's own.
    EXPECT_FALSE(log.contains("the plug-in's own text"));
    EXPECT_EQ(javaCalls, c.java);
    EXPECT_EQ(PluginChannel::getInstance()->isPurchasePending(), c.stillPending);
  }

  // With the debug flag the box is a Java dialog: (title, content).
  resetAll();
  load(fullProfile());
  // Raised after load() has emptied CallLog, so the setDebugMode call checked at the end was made
  // after loading and not during it.
  setSdkDebugMode(true);
  buy("order-9", 6.0f);
  sdk::Framework::instance().deliverPayResult("alpha", sdk::payresult::kCancel, "x");
  frame();
  EXPECT_EQ(javaCalls, (std::vector<std::string>{"showDialogx|Cancel|fail"}));
  EXPECT_EQ(CallLog::instance().last("iap:alpha", "setDebugMode")->args.at(0), "true");
}

TEST_F(Bridge, PayWithNoneOneOrSeveralPaymentPlugins) {
  // None: only the analytics event.
  sdk::Profile profile = fullProfile();
  profile.payPlugins = {};
  load(profile);
  buy("order-1", 6.0f);
  EXPECT_EQ(CallLog::instance().last("analytics", "logEvent")->args.at(0), "pay");
  EXPECT_TRUE(javaCalls.empty());

  // One: paid at once with a copy of the product record.
  resetAll();
  profile.payPlugins = {"alpha"};
  load(profile);
  buy("order-2", 6.5f);
  auto paid = CallLog::instance().last("iap:alpha", "payForProduct");
  ASSERT_TRUE(paid.has_value());
  // Compares the whole parameter map with the bridge's record, so a field dropped or changed on
  // the way to the plug-in fails here.
  EXPECT_EQ(paid->params, PluginChannel::getInstance()->productInfo());
  EXPECT_EQ(CallLog::instance().last("analytics", "logEvent")->params.at("EXT"), "order-2");
  EXPECT_TRUE(javaCalls.empty());

  // Several: the Java chooser gets the names in table (name) order; its answer pays with that one.
  resetAll();
  // Listed out of order on purpose: zeta, alpha, mid must reach the chooser as alpha|mid|zeta.
  profile.payPlugins = {"zeta", "alpha", "mid"};
  load(profile);
  buy("order-3", 30.0f);
  EXPECT_EQ(javaCalls, (std::vector<std::string>{"ChoosePayMode|alpha|mid|zeta"}));
  // With several plug-ins, the purchase waits for the chooser's answer and none of them may be
  // asked to pay yet.
  EXPECT_EQ(count("iap:alpha", "payForProduct") + count("iap:mid", "payForProduct") +
                count("iap:zeta", "payForProduct"),
            0u);
  // A name that is not in the table pays nothing and does not use up the purchase, so the valid
  // answer after it still works.
  PluginChannel::getInstance()->payMode("nope");
  EXPECT_EQ(count("iap:zeta", "payForProduct"), 0u);
  PluginChannel::getInstance()->payMode("zeta");
  ASSERT_EQ(count("iap:zeta", "payForProduct"), 1u);
  EXPECT_EQ(CallLog::instance().last("iap:zeta", "payForProduct")->params.at("EXT"), "order-3");
  EXPECT_EQ(count("iap:alpha", "payForProduct") + count("iap:mid", "payForProduct"), 0u);
}

TEST_F(Bridge, OnlyAPendingPurchaseIsPaid) {
  load(fullProfile());
  PluginChannel* channel = PluginChannel::getInstance();

  // Nothing bought yet.
  Java_com_vorune_sdks_wrapper_nativePay(nullptr, nullptr);
  frame();
  // Nothing is pending, yet this reset still goes through to the framework. It is the first of the
  // two resetPayState calls counted further down.
  channel->resetPayState();
  EXPECT_EQ(count("iap:alpha", "payForProduct"), 0u);

  buy("order-A", 6.0f);
  // Checked without a frame in between, since paying happens inside buy(). From here the count
  // runs on through the test and is not cleared.
  ASSERT_EQ(count("iap:alpha", "payForProduct"), 1u);
  sdk::Framework::instance().deliverPayResult("alpha", sdk::payresult::kSuccess, "");
  frame();

  // After the result, neither the Java side's pay nor a reset pays order A again.
  Java_com_vorune_sdks_wrapper_nativePay(nullptr, nullptr);
  frame();
  Java_com_vorune_sdks_wrapper_nativeResetPayState(nullptr, nullptr);
  frame();
  EXPECT_EQ(count("iap:alpha", "payForProduct"), 1u);
  EXPECT_EQ(count("framework", "resetPayState"), 2u);
  // The record keeps what the last purchase wrote.
  EXPECT_EQ(channel->productInfo().at("EXT"), "order-A");

  // "A payment is in progress" keeps the purchase pending: the tip dialog, then a reset pays it again.
  buy("order-B", 6.0f);
  ASSERT_EQ(count("iap:alpha", "payForProduct"), 2u);
  // Order B has had no result yet, so the framework still holds it as running and queues its "in
  // progress" answer, which the next frame delivers.
  buy("order-B", 6.0f);  // the framework answers that a payment is running
  frame();
  EXPECT_EQ(javaCalls, (std::vector<std::string>{"showTipDialog"}));
  Java_com_vorune_sdks_wrapper_nativeResetPayState(nullptr, nullptr);
  frame();
  // The total of 4 is one payment for order A, two for the two buys of order B, and one more from
  // the reset, which pays the purchase still pending.
  ASSERT_EQ(count("iap:alpha", "payForProduct"), 4u);
  EXPECT_EQ(CallLog::instance().last("iap:alpha", "payForProduct")->params.at("EXT"), "order-B");
}

TEST_F(Bridge, UnloadIsIdempotentAndNothingIsPaidWhileUnloaded) {
  sdk::Profile profile = fullProfile();
  profile.payPlugins = {"alpha", "beta"};
  // Sets the profile without loading, so the plug-ins exist in the framework but the bridge has
  // not taken them over.
  sdk::Framework::instance().setProfile(profile);

  // Before loading: a purchase goes nowhere.
  buy("order-1", 6.0f);
  PluginChannel::getInstance()->payMode("alpha");
  EXPECT_TRUE(javaCalls.empty());
  EXPECT_EQ(count("iap:alpha", "payForProduct"), 0u);

  load(profile);
  stage::LogCapture log;
  Java_com_vorune_sdks_wrapper_nativeUnLoadPlugins(nullptr, nullptr);
  sdk::Framework::instance().deliverActionResult(sdk::action::kLoginSuccess, "");  // queued behind it
  frame();  // unloads, destroys the bridge (whose destructor unloads again), then drops the result
  // load() cleared the records, so exactly one unload shows that the destructor's second call
  // found nothing left to do.
  EXPECT_EQ(count("framework", "unloadAllPlugins"), 1u);
  EXPECT_EQ(count("analytics", "logTimedEventEnd"), 1u);
  EXPECT_EQ(log.count("Unload plugins invoked"), 1u);
  // The login result was queued behind the unload, and with the bridge gone it must not start the
  // game.
  EXPECT_EQ(KxParams::getInstance()->getString("canStartGame"), "");

  // A new bridge starts unloaded: paying does nothing.
  PluginChannel* fresh = PluginChannel::getInstance();
  // After the purge, getInstance() makes a new bridge, which has to be loaded before it can pay.
  // Unloading it in this state adds nothing, so the framework count below stays at 1.
  EXPECT_FALSE(fresh->isLoaded());
  buy("order-2", 6.0f);
  fresh->payMode("alpha");
  fresh->unloadPlugins();
  EXPECT_TRUE(javaCalls.empty());
  EXPECT_EQ(count("iap:alpha", "payForProduct"), 0u);
  EXPECT_EQ(count("framework", "unloadAllPlugins"), 1u);
}

TEST_F(Bridge, SubmitLoginGameRoleSendsTheRoleFromKxParams) {
  load(fullProfile());
  KxParams* params = KxParams::getInstance();
  params->setInt("playerId", 4711);
  params->setString("playerName", u8"苍穹");
  params->setInt("playerLevel", 12);
  params->setString("serverId", "1");
  params->setString("serverName", "Sable Court");
  Java_com_vorune_sdks_wrapper_nativeSubmitLoginGameRole(nullptr, nullptr);
  frame();
  auto call = CallLog::instance().last("user", "callFunction");
  ASSERT_TRUE(call.has_value());
  EXPECT_EQ(call->args.at(0), "submitLoginGameRole");
  // The player entries are sent under role names and the server entries under zone names. Numbers
  // stored with setInt arrive as text, as in 4711 becoming "4711".
  EXPECT_EQ(call->params, (sdk::StringMap{{"roleId", "4711"},
                                          {"roleName", u8"苍穹"},
                                          {"roleLevel", "12"},
                                          {"zoneId", "1"},
                                          {"zoneName", "Sable Court"}}));

  // A user plug-in that does not support a function is not asked to run it.
  resetAll();
  sdk::Profile bare = fullProfile();
  bare.userFunctions = {};
  load(bare);
  PluginChannel::getInstance()->submitLoginGameRole();
  PluginChannel::getInstance()->logout();
  PluginChannel::getInstance()->showToolBar(1);
  // The bridge asks whether a function is supported before calling it, so with an empty list no
  // callFunction is recorded at all.
  EXPECT_TRUE(userFunctionsCalled().empty());
}

// Each native that takes nothing reaches its operation, on the next frame.
TEST_F(Bridge, NativesReachTheirOperationsOnTheNextFrame) {
  using Native = void (*)(JNIEnv*, jclass);
  struct Case {
    Native native;
    std::string target;
    std::string op;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {Java_com_vorune_sdks_wrapper_nativeLogin, "user", "login", {"1"}},
      {Java_com_vorune_sdks_wrapper_nativeLogout, "user", "callFunction", {"logout"}},
      {Java_com_vorune_sdks_wrapper_nativeAccountSwitch, "user", "callFunction", {"accountSwitch"}},
      {Java_com_vorune_sdks_wrapper_nativeDestroy, "user", "callFunction", {"destroy"}},
      {Java_com_vorune_sdks_wrapper_nativeEnterPlatform, "user", "callFunction", {"enterPlatform"}},
      {Java_com_vorune_sdks_wrapper_nativeShowToolBar, "user", "callFunction", {"showToolBar", "1"}},
      {Java_com_vorune_sdks_wrapper_nativeHideToolBar, "user", "callFunction", {"hideToolBar"}},
      {Java_com_vorune_sdks_wrapper_nativePause, "user", "callFunction", {"pause"}},
      {Java_com_vorune_sdks_wrapper_nativeExit, "user", "callFunction", {"exit"}},
      {Java_com_vorune_sdks_wrapper_nativeRealNameRegister, "user", "callFunction", {"realNameRegister"}},
      {Java_com_vorune_sdks_wrapper_nativeAntiAddictionQuery, "user", "callFunction", {"antiAddictionQuery"}},
      {Java_com_vorune_sdks_wrapper_nativeStartSession, "analytics", "startSession", {}},
      {Java_com_vorune_sdks_wrapper_nativeStopSession, "analytics", "stopSession", {}},
      {Java_com_vorune_sdks_wrapper_nativeShowAds, "ads", "showAds", {"1"}},
      {Java_com_vorune_sdks_wrapper_nativeHideAds, "ads", "hideAds", {"1"}},
      {Java_com_vorune_sdks_wrapper_nativeStartPush, "push", "startPush", {}},
      {Java_com_vorune_sdks_wrapper_nativeClosePush, "push", "closePush", {}},
      {Java_com_vorune_sdks_wrapper_nativeSetAlias, "push", "setAlias", {"glimmerhold"}},
      {Java_com_vorune_sdks_wrapper_nativeDelAlias, "push", "delAlias", {"glimmerhold"}},
      {Java_com_vorune_sdks_wrapper_nativeSetTags, "push", "setTags", {"easy", "fast"}},
      {Java_com_vorune_sdks_wrapper_nativeDelTags, "push", "delTags", {"easy", "fast"}},
      {Java_com_vorune_sdks_wrapper_nativeShare, "share", "share", {}},
      {Java_com_vorune_sdks_wrapper_nativeSubmitScore, "social", "submitScore", {"friend", "1"}},
      {Java_com_vorune_sdks_wrapper_nativeShowLeaderboard, "social", "showLeaderboard", {"friends"}},
      {Java_com_vorune_sdks_wrapper_nativeShowAchievements, "social", "showAchievements", {}},
      {Java_com_vorune_sdks_wrapper_nativeUnlockAchievement, "social", "unlockAchievement", {}},
  };
  load(fullProfile());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target + " " + c.op + (c.args.empty() ? "" : " " + c.args[0]));
    CallLog::instance().clear();
    c.native(nullptr, nullptr);
    // The native itself must only queue work: the log, cleared just before, stays empty until the
    // frame.
    EXPECT_TRUE(CallLog::instance().calls().empty());
    frame();
    // Filters by target and operation, because one native may cause further calls, such as the
    // analytics event that goes with a login.
    std::vector<sdk::Call> calls = CallLog::instance().callsOf(c.target, c.op);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, c.args);
  }
  // The table compares only args. The content of a share and of an achievement travels in params,
  // so both are run again here and checked separately.
  CallLog::instance().clear();
  Java_com_vorune_sdks_wrapper_nativeShare(nullptr, nullptr);
  frame();
  const sdk::StringMap post = CallLog::instance().last("share", "share")->params;
  for (const char* key : {"title", "titleUrl", "site", "siteUrl", "text", "comment"})
    EXPECT_TRUE(post.count(key)) << key;
  CallLog::instance().clear();
  Java_com_vorune_sdks_wrapper_nativeUnlockAchievement(nullptr, nullptr);
  frame();
  EXPECT_EQ(CallLog::instance().last("social", "unlockAchievement")->params,
            (sdk::StringMap{{"rank", "friends"}}));

  // Without those plug-ins, and without support for full-screen ads, the same natives do nothing.
  resetAll();
  sdk::Profile bare;
  bare.userPlugin = false;
  bare.analytics = false;
  load(bare);
  // All the natives are queued first and then run in a single frame. load() emptied the records
  // beforehand, so one call of any kind fails the check.
  for (const Case& c : cases) c.native(nullptr, nullptr);
  frame();
  EXPECT_EQ(CallLog::instance().calls().size(), 0u);
}

TEST_F(Bridge, TheAnsweringNativesReadWhatTheLastLoadPublished) {
  EXPECT_EQ(PluginChannel::answerChannelId(), "");
  load(fullProfile());
  EXPECT_EQ(PluginChannel::answerChannelId(), "000255");
  EXPECT_TRUE(PluginChannel::answerIsSupportFunction("logout"));
  EXPECT_FALSE(PluginChannel::answerIsSupportFunction("nonsense"));
  // Unloading treats the two answers differently: the channel id stays readable, while support for
  // functions is withdrawn at once.
  PluginChannel::getInstance()->unloadPlugins();
  EXPECT_EQ(PluginChannel::answerChannelId(), "000255");
  EXPECT_FALSE(PluginChannel::answerIsSupportFunction("logout"));
}

TEST_F(Bridge, AutoModeLogsInAFewFramesLaterAndPaymentsSucceed) {
  Json::Value section;
  section["auto"] = true;
  section["userId"] = "desk-42";
  section["channelId"] = "000066";
  section["loginDelayFrames"] = 3;
  section["payPlugins"].append("alpha");
  sdk::Framework::instance().setProfile(sdk::Profile::fromJson(section));
  stage::LogCapture log;
  // Called directly, since load() would run a frame of its own that the counter below would miss.
  PluginChannel::getInstance()->loadPlugins();

  int frames = 0;
  // The limit of 100 turns a login that does not arrive into a failed check instead of an endless
  // loop.
  while (KxParams::getInstance()->getString("canStartGame") != "OK" && frames < 100) {
    frame();
    ++frames;
  }
  EXPECT_EQ(KxParams::getInstance()->getString("any_uid"), "desk-42");
  // The lower bound is the configured delay of 3 frames. The upper one leaves room for the frames
  // that initialisation needs before the login is asked.
  EXPECT_GE(frames, 3);
  EXPECT_LE(frames, 10);

  buy("order-auto", 12.0f);
  // Even in automatic mode the payment result goes through the queue, so the purchase is still
  // pending right after buy() and settled one frame later.
  EXPECT_TRUE(PluginChannel::getInstance()->isPurchasePending());
  frame();
  EXPECT_TRUE(log.contains("pay callback Success"));
  EXPECT_FALSE(PluginChannel::getInstance()->isPurchasePending());
}

}  // namespace
