// The client library in a real Java VM: the test starts the VM, the Java side loads the library
// with System.loadLibrary and calls its natives; the Java classes here stand in for the
// application's and record what the client calls back.
//
// This binary links the shared library itself (not the static client), so that the VM's load and
// the test's own calls reach the same one copy of the client.

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "engine/MainThreadQueue.h"
#include "platform/Analytics.h"
#include "platform/JavaHost.h"
#include "platform/KxDevice.h"
#include "platform/KxJniHelper.h"
#include "platform/KxPurchase.h"
#include "platform/PluginChannel.h"
#include "platform/Push.h"
#include "platform/sdk/Framework.h"

namespace {

JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;

// What the VM prints (its -Xcheck:jni warnings among it), kept so that a test can fail on them.
std::mutex g_vmOutputMutex;
std::string g_vmOutput;

jint vmPrint(FILE* stream, const char* format, va_list args) {
  char buffer[2048];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
  va_end(copy);
  {
    std::lock_guard<std::mutex> lock(g_vmOutputMutex);
    g_vmOutput += buffer;
  }
  std::fputs(buffer, stream);
  return n;
}

std::string takeVmOutput() {
  std::lock_guard<std::mutex> lock(g_vmOutputMutex);
  return std::exchange(g_vmOutput, std::string());
}

void startVm() {
  if (g_vm != nullptr) return;
  std::string classPath = std::string("-Djava.class.path=") + GH_TEST_JAVA_CLASSES;
  std::string libraryPath = std::string("-Djava.library.path=") + GH_NATIVE_LIBRARY_DIR;
  std::string checkJni = "-Xcheck:jni";
  std::string heap = "-Xmx128m";
  std::string print = "vfprintf";
  JavaVMOption options[5];
  for (JavaVMOption& o : options) o.extraInfo = nullptr;
  options[0].optionString = classPath.data();
  options[1].optionString = libraryPath.data();
  options[2].optionString = checkJni.data();
  options[3].optionString = heap.data();
  options[4].optionString = print.data();
  options[4].extraInfo = reinterpret_cast<void*>(&vmPrint);
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = 5;
  args.options = options;
  args.ignoreUnrecognized = JNI_FALSE;
  ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&g_env), &args), JNI_OK);
}

jclass findClass(const char* name) {
  jclass cls = g_env->FindClass(name);
  EXPECT_NE(cls, nullptr) << name;
  return cls;
}

// Fails the test on a Java exception (and clears it).
void expectNoException(const char* what) {
  if (g_env->ExceptionCheck()) {
    g_env->ExceptionDescribe();
    g_env->ExceptionClear();
    ADD_FAILURE() << "Java exception in " << what;
  }
}

void callVoid(const char* cls, const char* method, const char* sig = "()V") {
  jclass c = findClass(cls);
  jmethodID m = g_env->GetStaticMethodID(c, method, sig);
  ASSERT_NE(m, nullptr) << method;
  g_env->CallStaticVoidMethod(c, m);
  expectNoException(method);
  g_env->DeleteLocalRef(c);
}

std::string jstr(jstring s) {
  expectNoException("a call returning a string");
  if (s == nullptr) return "<null>";
  const char* chars = g_env->GetStringUTFChars(s, nullptr);
  std::string out = chars;
  g_env->ReleaseStringUTFChars(s, chars);
  g_env->DeleteLocalRef(s);
  return out;
}

std::string takeJavaCalls() {
  jclass c = findClass("com/vorune/sdks/sdkActivity");
  jmethodID m = g_env->GetStaticMethodID(c, "takeCalls", "()Ljava/lang/String;");
  auto s = static_cast<jstring>(g_env->CallStaticObjectMethod(c, m));
  expectNoException("takeCalls");
  g_env->DeleteLocalRef(c);
  return jstr(s);
}

void setJavaTexts(const char16_t* uuid, const char* os, const char* app) {
  jclass c = findClass("com/vorune/Glimmerhold");
  jmethodID m =
      g_env->GetStaticMethodID(c, "set", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
  std::u16string u(uuid);
  jstring a = g_env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
  jstring b = g_env->NewStringUTF(os);
  jstring d = g_env->NewStringUTF(app);
  g_env->CallStaticVoidMethod(c, m, a, b, d);
  expectNoException("Glimmerhold.set");
  g_env->DeleteLocalRef(a);
  g_env->DeleteLocalRef(b);
  g_env->DeleteLocalRef(d);
  g_env->DeleteLocalRef(c);
}

class JvmClient : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    startVm();
    ASSERT_NE(g_env, nullptr);
    callVoid("com/vorune/sdks/wrapper", "load");  // System.loadLibrary("glimmerhold")
  }
  void SetUp() override {
    ASSERT_NE(g_env, nullptr);
    takeVmOutput();
    PluginChannel::purge();
    Push::purge();
    Analytics::purge();
    stage::MainThreadQueue::instance().clear();
    sdk::Framework::instance().reset();
    takeJavaCalls();
  }
  void TearDown() override {
    // -Xcheck:jni reports a pending exception that was not checked, a leaked local frame and the
    // like as warnings: every one of them is a fault on either side.
    std::string vmOutput = takeVmOutput();
    EXPECT_EQ(vmOutput.find("WARNING"), std::string::npos) << vmOutput;
    setSdkDebugMode(false);
    PluginChannel::purge();
    Push::purge();
    Analytics::purge();
    stage::MainThreadQueue::instance().clear();
    sdk::Framework::instance().reset();
  }
  static void frame() { stage::MainThreadQueue::instance().runPending(); }
};

TEST_F(JvmClient, LoadEntryHandsTheVmOverAndEveryNativeIsBound) {
  EXPECT_EQ(JavaHost::javaVM(), g_vm);
  EXPECT_EQ(JNI_OnLoad(g_vm, nullptr), JNI_VERSION_1_4);
  EXPECT_EQ(sdk::CallLog::instance().count("framework", "setJavaVM"), 1u);
  EXPECT_EQ(sdk::CallLog::instance().count("gameAnalytics", "setJavaVM"), 1u);

  // A misnamed or missing entry would throw UnsatisfiedLinkError here. The natives only queue work
  // for the main thread; running it must not touch Java state that is not there.
  callVoid("com/vorune/sdks/wrapper", "callEveryVoidNative");
  EXPECT_EQ(stage::MainThreadQueue::instance().pending(), 31u);
  EXPECT_EQ(sdk::CallLog::instance().count("framework", "loadAllPlugins"), 0u);
  frame();
  EXPECT_EQ(sdk::CallLog::instance().count("framework", "loadAllPlugins"), 1u);
  EXPECT_EQ(sdk::CallLog::instance().count("framework", "unloadAllPlugins"), 1u);
}

TEST_F(JvmClient, NativesReachTheBridgeAndTheJavaChooserPicksThePayment) {
  sdk::Profile profile;
  profile.channelId = "000255";
  profile.userFunctions = {"logout"};
  profile.payPlugins = {"alpha", "beta"};
  sdk::Framework::instance().setProfile(profile);

  jclass wrapper = findClass("com/vorune/sdks/wrapper");
  jmethodID channelId = g_env->GetStaticMethodID(wrapper, "nativeGetChannelId", "()Ljava/lang/String;");
  jmethodID supports = g_env->GetStaticMethodID(wrapper, "nativeIsSupportFunction", "(Ljava/lang/String;)Z");
  jmethodID payMode = g_env->GetStaticMethodID(wrapper, "nativePayMode", "(Ljava/lang/String;)V");
  ASSERT_TRUE(channelId && supports && payMode);

  callVoid("com/vorune/sdks/wrapper", "nativeInitPlugins");
  frame();
  ASSERT_TRUE(PluginChannel::getInstance()->isLoaded());

  EXPECT_EQ(jstr(static_cast<jstring>(g_env->CallStaticObjectMethod(wrapper, channelId))), "000255");
  jstring logout = g_env->NewStringUTF("logout");
  jstring pause = g_env->NewStringUTF("pause");
  EXPECT_TRUE(g_env->CallStaticBooleanMethod(wrapper, supports, logout));
  expectNoException("nativeIsSupportFunction");
  EXPECT_FALSE(g_env->CallStaticBooleanMethod(wrapper, supports, pause));
  expectNoException("nativeIsSupportFunction");

  KxPurchase purchase;
  purchase.initRequest();
  purchase.setName(u8"60 晶石");
  purchase.setPrice(6.5f);
  purchase.setOrderId("order-17");
  purchase.sendRequest();
  EXPECT_EQ(takeJavaCalls(), "ChoosePayMode|alpha|beta");

  jstring beta = g_env->NewStringUTF("beta");
  g_env->CallStaticVoidMethod(wrapper, payMode, beta);
  expectNoException("nativePayMode");
  EXPECT_EQ(sdk::CallLog::instance().count("iap:beta", "payForProduct"), 0u);  // queued, not yet run
  frame();
  auto paid = sdk::CallLog::instance().last("iap:beta", "payForProduct");
  ASSERT_TRUE(paid.has_value());
  EXPECT_EQ(paid->params["EXT"], "order-17");
  EXPECT_EQ(paid->params["Product_Name"], u8"60 晶石");
  EXPECT_EQ(paid->params["Product_Price"], "6.5");

  // A result while the debug flag is set opens the Java dialog with (title, content).
  setSdkDebugMode(true);
  sdk::Framework::instance().deliverPayResult("beta", sdk::payresult::kCancel, "plug-in text");
  frame();
  EXPECT_EQ(takeJavaCalls(), "showDialogx|Cancel|fail");

  for (jobject o : {static_cast<jobject>(logout), static_cast<jobject>(pause), static_cast<jobject>(beta),
                    static_cast<jobject>(wrapper)})
    g_env->DeleteLocalRef(o);
}

TEST_F(JvmClient, JavaTextsComeBackThroughKxJniHelperOnAnyThread) {
  setJavaTexts(u"uuid-\U0001F642-\u03A9", "13", "1.4.2");

  EXPECT_EQ(KxJniHelper::getNativeUuid(), u8"uuid-\U0001F642-\u03A9");
  KxDevice device;
  EXPECT_EQ(device.getSystemVersion(), "13");
  EXPECT_EQ(device.getBundleVersion(), "1.4.2");

  // A thread the VM has never seen is attached for the call.
  std::string fromThread;
  jint envBefore = 0;
  std::thread worker([&] {
    void* env = nullptr;
    envBefore = g_vm->GetEnv(&env, JNI_VERSION_1_4);
    fromThread = KxJniHelper::getNativeAppVersion();
  });
  worker.join();
  EXPECT_EQ(envBefore, JNI_EDETACHED);
  EXPECT_EQ(fromThread, "1.4.2");

  // A missing method and a throwing one give the empty text and leave no exception pending.
  EXPECT_EQ(KxJniHelper::getStringFromJava("noSuchMethod"), "");
  EXPECT_FALSE(g_env->ExceptionCheck());
  EXPECT_EQ(KxJniHelper::getStringFromJava("throwing"), "");
  EXPECT_FALSE(g_env->ExceptionCheck());
  ShowMessageBox("content");  // debug flag off: a log line, no Java call
  ExitApplication();
  ShowTipDialog();
  EXPECT_EQ(takeJavaCalls(), "Exit\nshowTipDialog");
}

}  // namespace
