#pragma once
// A clean SDK bridge for each test: no bridge instance, a fresh stand-in framework, nothing queued,
// the login entries of KxParams cleared, and the Java side's static methods recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/JavaHost.h"
#include "platform/KxParams.h"
#include "platform/PluginChannel.h"
#include "platform/Push.h"
#include "platform/Share.h"
#include "platform/Social.h"
#include "platform/sdk/Framework.h"

class PlatformFixture : public ::testing::Test {
 protected:
  static constexpr const char* kActivity = "com/vorune/sdks/sdkActivity";

  void SetUp() override {
    resetAll();
    for (const char* method : {"showDialogx", "ChoosePayMode", "Exit", "showTipDialog"}) {
      std::string name = method;
      JavaHost::registerVoidMethod(kActivity, name, [this, name](const std::vector<std::string>& args) {
        std::string call = name;
        for (const std::string& a : args) call += "|" + a;
        javaCalls.push_back(call);
      });
    }
  }
  void TearDown() override {
    resetAll();
    JavaHost::clearRegistry();
  }

  static void resetAll() {
    PluginChannel::purge();
    PluginChannel::setSessionRestartHook(nullptr);
    PluginChannel::setSettings(SdkSettings());
    Push::purge();
    Ads::purge();
    Share::purge();
    Social::purge();
    Analytics::purge();
    stage::MainThreadQueue::instance().clear();
    sdk::Framework::instance().reset();
    setSdkDebugMode(false);
    for (const char* key : {"canStartGame", "any_uid", "playerId", "playerName", "playerLevel", "serverId",
                            "serverName", "playerYuanbo"})
      KxParams::getInstance()->deleteKey(key);
  }

  // A profile with every plug-in kind and every user function the bridge calls.
  static sdk::Profile fullProfile() {
    sdk::Profile p;
    p.channelId = "000255";
    p.userId = "u-1001";
    p.userFunctions = {"logout",
                       "enterPlatform",
                       "showToolBar",
                       "hideToolBar",
                       "pause",
                       "destroy",
                       "exit",
                       "antiAddictionQuery",
                       "realNameRegister",
                       "accountSwitch",
                       "submitLoginGameRole"};
    p.payPlugins = {"alpha"};
    p.ads = p.push = p.share = p.social = true;
    p.adFunctions = {sdk::kAdFullScreenFunction};
    return p;
  }

  // Loads the plug-ins and lets the framework's initialisation result (and the login it starts) run;
  // then forgets what was recorded so far.
  void load(const sdk::Profile& profile) {
    sdk::Framework::instance().setProfile(profile);
    PluginChannel::getInstance()->loadPlugins();
    frame();
    sdk::CallLog::instance().clear();
    javaCalls.clear();
  }

  static void frame() { stage::MainThreadQueue::instance().runPending(); }

  static size_t count(const std::string& target, const std::string& op) {
    return sdk::CallLog::instance().count(target, op);
  }

  // The first arguments of the user plug-in's function calls, in order.
  static std::vector<std::string> userFunctionsCalled() {
    std::vector<std::string> names;
    for (const sdk::Call& c : sdk::CallLog::instance().callsOf("user", "callFunction"))
      names.push_back(c.args.at(0));
    return names;
  }

  std::vector<std::string> javaCalls;
};
