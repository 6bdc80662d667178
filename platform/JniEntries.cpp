// The library's JNI entries: the load entry and the natives of the Java class
// com.vorune.sdks.wrapper. The Java side calls the natives from its own threads; each one hands its
// work to the engine's main thread, where the SDK bridge lives. The two that return a value answer at
// once from the bridge's published answers.

#include <jni.h>

#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/JavaHost.h"
#include "platform/JniText.h"
#include "platform/PluginChannel.h"
#include "platform/Push.h"
#include "platform/Share.h"
#include "platform/Social.h"
#include "platform/sdk/GameAnalytics.h"

namespace {

// Passes the function to the main thread's queue by move and gives nothing back, so it suits only
// natives that return void.
void onMainThread(std::function<void()> fn) {
  stage::MainThreadQueue::instance().post(std::move(fn));
}

}  // namespace

extern "C" {

// The VM calls this once while it loads the library, before Java can reach the natives below. The
// VM must be set first, because keepClass looks classes up through it and without a VM JavaHost
// falls back to the C++ registry.
JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  JavaHost::setJavaVM(vm);
  // Found here, on the loading thread, so that threads attached later can call them too.
  JavaHost::keepClass("com/vorune/sdks/sdkActivity");
  // This is the class KxJniHelper names in kClassName, so the UUID and version queries depend on
  // it being kept here.
  JavaHost::keepClass("com/vorune/Glimmerhold");
  // The two SDK classes are handed the same VM separately, next to the one JavaHost stores.
  sdk::GameAnalytics::setJavaVM(vm);
  sdk::Framework::setJavaVM(vm);
  // The return value tells the VM which JNI version the library needs; a version the VM does not
  // support makes the load fail.
  return JNI_VERSION_1_4;
}

// Defines one exported native without arguments that posts its statements as a single task. The
// symbol must spell the Java package, class and method exactly, or the VM cannot bind it by name.
// The lambda captures nothing: the JNIEnv belongs to the calling thread and must not travel to
// another. Being variadic, the macro also accepts statements that contain commas.
#define GH_WRAPPER_NATIVE(name, ...)                                                            \
  JNIEXPORT void JNICALL Java_com_vorune_sdks_wrapper_##name(JNIEnv* /*env*/, jclass /*cls*/) { \
    onMainThread([] { __VA_ARGS__; });                                                          \
  }

// In the entries below, getInstance() is evaluated inside the posted task, so the lookup happens
// on the main thread too. Where two statements are given, as with unloadPlugins and purge, they
// share one task and run back to back in that order. nativePay logs its message and then still
// calls pay.
GH_WRAPPER_NATIVE(nativeInitPlugins, PluginChannel::getInstance()->loadPlugins())
GH_WRAPPER_NATIVE(nativeUnLoadPlugins, PluginChannel::getInstance()->unloadPlugins(); PluginChannel::purge())
GH_WRAPPER_NATIVE(nativeLogin, PluginChannel::getInstance()->login())
GH_WRAPPER_NATIVE(nativeLogout, PluginChannel::getInstance()->logout())
GH_WRAPPER_NATIVE(nativeAccountSwitch, PluginChannel::getInstance()->accountSwitch())
GH_WRAPPER_NATIVE(nativeDestroy, PluginChannel::getInstance()->destroy())
GH_WRAPPER_NATIVE(nativeEnterPlatform, PluginChannel::getInstance()->enterPlatform())
GH_WRAPPER_NATIVE(nativePay, stage::logTagged("main", "DONT PAY FROM JAVA!");
                  PluginChannel::getInstance()->pay())
GH_WRAPPER_NATIVE(nativeResetPayState, PluginChannel::getInstance()->resetPayState())
GH_WRAPPER_NATIVE(nativeShowToolBar, PluginChannel::getInstance()->showToolBar(1))
GH_WRAPPER_NATIVE(nativeHideToolBar, PluginChannel::getInstance()->hideToolBar())
GH_WRAPPER_NATIVE(nativePause, PluginChannel::getInstance()->pause())
GH_WRAPPER_NATIVE(nativeExit, PluginChannel::getInstance()->Exit())
GH_WRAPPER_NATIVE(nativeRealNameRegister, PluginChannel::getInstance()->realNameRegister())
GH_WRAPPER_NATIVE(nativeAntiAddictionQuery, PluginChannel::getInstance()->antiAddictionQuery())
GH_WRAPPER_NATIVE(nativeSubmitLoginGameRole, PluginChannel::getInstance()->submitLoginGameRole())
GH_WRAPPER_NATIVE(nativeStartSession, Analytics::getInstance()->startSession())
GH_WRAPPER_NATIVE(nativeStopSession, Analytics::getInstance()->stopSession())
GH_WRAPPER_NATIVE(nativeShowAds, Ads::getInstance()->showAds())
GH_WRAPPER_NATIVE(nativeHideAds, Ads::getInstance()->hideAds())
GH_WRAPPER_NATIVE(nativeStartPush, Push::getInstance()->startPush())
GH_WRAPPER_NATIVE(nativeClosePush, Push::getInstance()->closePush())
GH_WRAPPER_NATIVE(nativeSetAlias, Push::getInstance()->setAlias())
GH_WRAPPER_NATIVE(nativeDelAlias, Push::getInstance()->delAlias())
GH_WRAPPER_NATIVE(nativeSetTags, Push::getInstance()->setTags())
GH_WRAPPER_NATIVE(nativeDelTags, Push::getInstance()->delTags())
GH_WRAPPER_NATIVE(nativeShare, Share::getInstance()->share())
GH_WRAPPER_NATIVE(nativeSubmitScore, Social::getInstance()->submitScore())
GH_WRAPPER_NATIVE(nativeShowLeaderboard, Social::getInstance()->showLeaderboard())
GH_WRAPPER_NATIVE(nativeShowAchievements, Social::getInstance()->showAchievements())
GH_WRAPPER_NATIVE(nativeUnlockAchievement, Social::getInstance()->unlockAchievement())

#undef GH_WRAPPER_NATIVE

JNIEXPORT void JNICALL Java_com_vorune_sdks_wrapper_nativePayMode(JNIEnv* env, jclass /*cls*/, jstring name) {
  // The text is converted before posting because env and the jstring reference are valid only
  // during this call; the task carries its own copy of the std::string.
  std::string text = jnitext::fromJava(env, name);
  onMainThread([text] { PluginChannel::getInstance()->payMode(text); });
}

// Answers on the calling Java thread through a static function, without posting, since Java needs
// the value on return. A null name is asked as the empty text.
JNIEXPORT jboolean JNICALL Java_com_vorune_sdks_wrapper_nativeIsSupportFunction(JNIEnv* env, jclass /*cls*/,
                                                                                jstring name) {
  return PluginChannel::answerIsSupportFunction(jnitext::fromJava(env, name)) ? JNI_TRUE : JNI_FALSE;
}

// The new local reference passes to Java as the return value, so it is not released here. Java
// receives null, with no exception pending, if the string could not be made.
JNIEXPORT jstring JNICALL Java_com_vorune_sdks_wrapper_nativeGetChannelId(JNIEnv* env, jclass /*cls*/) {
  return jnitext::toJava(env, PluginChannel::answerChannelId());
}

}  // extern "C"
