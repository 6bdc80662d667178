#pragma once
// Functions handed to the main thread from any thread. The Director runs what is queued at the start
// of each frame, in the order it was queued; a function queued while the queue runs waits for the next
// frame.

#include <functional>
#include <mutex>
#include <vector>

namespace stage {

class MainThreadQueue {
 public:
  static MainThreadQueue& instance();

  void post(std::function<void()> fn);  // any thread
  void runPending();                    // main thread
  size_t pending() const;
  void clear();  // drops what is queued (tests)

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace stage
