#pragma once
// The client's side of the SDK-aggregation framework (platform/sdk): initialises it and its
// plug-ins, asks the user plug-in to log in and to run its other functions, reports the player's role,
// hands purchases to a payment plug-in, and takes the user and payment plug-ins' results.
//
// The client calls loadPlugins and getChannelName at launch, login from the start scene,
// submitLoginGameRole after the game-server login and pay through KxPurchase::sendRequest; the rest
// is reached from the Java side through the JNI entries. A successful login sets the KxParams entries
// "canStartGame" = "OK" and "any_uid" = the SDK user id, which the start scene polls.
//
// Rules:
//  - Main thread only: the framework's results come through the engine's main-thread queue, and the
//    JNI entries post their work there. The two JNI entries that answer at once read only the
//    answers published by the last loadPlugins (an immutable snapshot, see answerIsSupportFunction).
//  - A payment starts only while a purchase is pending (marked by KxPurchase::sendRequest, cleared
//    by the payment's result), and only while the plug-ins are loaded.
//  - loadPlugins while loaded and unloadPlugins while unloaded do nothing.
//  - A login result's message is never written to the log (only its length).
//  - The framework settings come from the host (setSettings) and are never logged.

#include <json/value.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sdk/Framework.h"

// The four framework settings, issued by the framework's operator for this game; the host fills
// them from its settings file. Json form: { "appKey": "...", "appSecret": "...", "privateKey": "...",
// "loginCheckUrl": "http://<user system host>:<port>/user/any/login/check/" }.
struct SdkSettings {
  std::string appKey;         // 8-4-4-4-12 upper-case hexadecimal digits
  std::string appSecret;      // 32 lower-case hexadecimal digits
  std::string privateKey;     // 32 upper-case hexadecimal digits
  std::string loginCheckUrl;  // ends in "/user/any/login/check/"

  static SdkSettings fromJson(const Json::Value& section);
};

// The SDK debug flag: every plug-in's debug mode, and whether ShowMessageBox opens a Java dialog.
// Nothing in the client sets it.
bool sdkDebugMode();
void setSdkDebugMode(bool on);

// Message box: a Java dialog ("showDialogx" of "com/vorune/sdks/sdkActivity") while the SDK debug
// flag is set, otherwise a log line with the title and the content.
void ShowMessageBox(const std::string& content, const std::string& title = "");
// Static Java methods of "com/vorune/sdks/sdkActivity": "Exit", "showTipDialog", and the payment
// chooser "ChoosePayMode" (its answer comes back through nativePayMode).
void ExitApplication();
void ShowTipDialog();
void ChoosePayMode(const std::vector<std::string>& names);
// The distribution channel's name for the framework's channel id; "ANDROID-UNKNOW" when unknown.
std::string getChannelName();
std::string getChannelName(const std::string& channelId);

class PluginChannel : public sdk::PayResultListener, public sdk::UserActionListener {
 public:
  static PluginChannel* getInstance();
  static void purge();

  static void setSettings(const SdkSettings& settings);
  // Called when an account switch logs in a user id other than the one the running session was built
  // on; the client's core installs it to restart the login at the start scene.
  static void setSessionRestartHook(std::function<void(const std::string& userId)> hook);

  void loadPlugins();
  void unloadPlugins();
  void login();
  bool isSupportFunction(const std::string& name) const;
  std::string getUserId() const;
  std::string getChannelId() const;
  void logout();
  void enterPlatform();
  void showToolBar(int place);
  void hideToolBar();
  void pause();
  void destroy();
  void Exit();
  void antiAddictionQuery();
  void realNameRegister();
  void accountSwitch();
  void switchAccount();
  void submitLoginGameRole();
  void pay();
  void payMode(const std::string& name);
  void resetPayState();

  void onActionResult(sdk::UserPlugin* plugin, int code, const std::string& message) override;
  void onPayResult(int code, const std::string& message, const sdk::StringMap& productInfo) override;

  // The product record that KxPurchase::sendRequest fills; every payment sends a copy of it.
  sdk::StringMap& productInfo() { return productInfo_; }
  void setPurchasePending() { purchasePending_ = true; }
  bool isPurchasePending() const { return purchasePending_; }
  bool isAccountSwitching() const { return accountSwitch_; }
  bool isLoaded() const { return payPlugins_ != nullptr; }

  // Answers for the JNI entries, from any thread: the channel id and whether the user plug-in
  // supports a function, as published by the last loadPlugins (empty and false before it; after an
  // unload the channel id stays and no function is supported).
  static std::string answerChannelId();
  static bool answerIsSupportFunction(const std::string& name);

 private:
  PluginChannel() = default;
  ~PluginChannel() override;
  void callUserFunction(const std::string& name);
  void failedLogin(const std::string& message);
  void payWith(sdk::IapPlugin* plugin);

  bool accountSwitch_ = false;
  sdk::StringMap productInfo_;
  const std::map<std::string, sdk::IapPlugin*>* payPlugins_ = nullptr;
  bool purchasePending_ = false;
};
