/*
 * Keeps functions posted from any thread in a mutex-guarded vector until the main thread runs
 * them.
 */
#include "engine/MainThreadQueue.h"

namespace stage {

MainThreadQueue& MainThreadQueue::instance() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(fn));
}

void MainThreadQueue::runPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapped out under the lock but run after it is released, so a function that posts does not
    // deadlock.
    batch.swap(queue_);
  }
  for (auto& fn : batch) fn();
}

size_t MainThreadQueue::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

void MainThreadQueue::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.clear();
}

}  // namespace stage
