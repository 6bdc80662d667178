// The JNI entries come from the Java side's threads while the main thread runs frames: the natives
// hand their work over through the queue and the answering ones read only published answers.

#include <jni.h>

#include <atomic>
#include <thread>

#include "PlatformFixture.h"
#include "platform/KxJniHelper.h"

extern "C" {
JNIEXPORT void JNICALL Java_com_vorune_sdks_wrapper_nativeLogout(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_vorune_sdks_wrapper_nativeInitPlugins(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_vorune_sdks_wrapper_nativeUnLoadPlugins(JNIEnv*, jclass);
}

namespace {

using NativesFromOtherThreads = PlatformFixture;

TEST_F(NativesFromOtherThreads, RunOnTheMainThreadAndAnswerFromPublishedState) {
  sdk::Profile profile = fullProfile();
  sdk::Framework::instance().setProfile(profile);
  JavaHost::registerStringMethod(KxJniHelper::kClassName, "getUuid", [] { return "u"; });

  constexpr int kRounds = 200;
  std::atomic<bool> done{false};
  std::atomic<int> badAnswers{0};
  std::thread java([&] {
    for (int i = 0; i < kRounds; ++i) {
      if (i % 50 == 0) Java_com_vorune_sdks_wrapper_nativeInitPlugins(nullptr, nullptr);
      Java_com_vorune_sdks_wrapper_nativeLogout(nullptr, nullptr);
      const std::string id = PluginChannel::answerChannelId();
      if (id != "" && id != "000255") ++badAnswers;
      PluginChannel::answerIsSupportFunction("logout");
      if (KxJniHelper::getNativeUuid() != "u") ++badAnswers;
      if (i % 50 == 49) Java_com_vorune_sdks_wrapper_nativeUnLoadPlugins(nullptr, nullptr);
    }
    Java_com_vorune_sdks_wrapper_nativeInitPlugins(nullptr, nullptr);
    Java_com_vorune_sdks_wrapper_nativeLogout(nullptr, nullptr);
    done = true;
  });
  // The main thread: frames until the Java thread is done and its work has run.
  while (!done.load() || stage::MainThreadQueue::instance().pending() > 0) {
    frame();
    std::this_thread::yield();
  }
  java.join();
  frame();

  EXPECT_EQ(badAnswers.load(), 0);
  EXPECT_TRUE(PluginChannel::getInstance()->isLoaded());
  EXPECT_EQ(PluginChannel::answerChannelId(), "000255");
  EXPECT_TRUE(PluginChannel::answerIsSupportFunction("logout"));
  // The queue keeps the Java thread's order: every logout came after a load and before its unload.
  EXPECT_EQ(userFunctionsCalled().size(), static_cast<size_t>(kRounds + 1));
  EXPECT_EQ(count("framework", "loadAllPlugins"), 5u);
  EXPECT_EQ(count("framework", "unloadAllPlugins"), 4u);
}

}  // namespace
