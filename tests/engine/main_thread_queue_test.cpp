/*
 * Queued functions wait until the director steps a frame, then run on the thread that steps it, in
 * the order they were posted. One test posts from a worker while the main thread keeps stepping.
 * The other queues a function from inside a running one, which must wait for the following step.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/MainThreadQueue.h"
#include "support/stage_fixture.h"

namespace {

using stage_test::StageTest;

class MainThread : public StageTest {};

TEST_F(MainThread, FunctionsPostedFromAnotherThreadRunOnTheMainThreadInOrder) {
  const std::thread::id mainId = std::this_thread::get_id();
  constexpr int kCount = 2000;
  std::vector<int> seen;  // touched only on the main thread
  bool allOnMain = true;
  std::atomic<bool> posted{false};

  std::thread worker([&] {
    for (int i = 0; i < kCount; ++i)
      stage::Director::runOnMainThread([&, i] {
        seen.push_back(i);
        allOnMain = allOnMain && std::this_thread::get_id() == mainId;
      });
    posted = true;
  });

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((!posted || static_cast<int>(seen.size()) < kCount) && std::chrono::steady_clock::now() < deadline) {
    director()->step(1.0 / 60);
    std::this_thread::yield();
  }
  worker.join();
  // With the worker joined nothing more can be posted, so this step runs what a timed-out loop
  // left queued while the locals those functions refer to still exist.
  director()->step(0);

  ASSERT_EQ(static_cast<int>(seen.size()), kCount);
  EXPECT_TRUE(allOnMain);
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], i);
}

TEST_F(MainThread, FunctionQueuedWhileTheQueueRunsWaitsForTheNextFrame) {
  int ran = 0;
  stage::Director::runOnMainThread([&] {
    ++ran;
    stage::Director::runOnMainThread([&] { ++ran; });
  });
  director()->step(0);
  EXPECT_EQ(ran, 1);
  director()->step(0);
  EXPECT_EQ(ran, 2);
}

}  // namespace
