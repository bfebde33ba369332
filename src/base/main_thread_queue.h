#pragma once
// Work handed from worker threads to the main thread, run when the frame drains it. Each
// engine owns one and drains it at the start of every frame.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace tales {

class MainThreadQueue {
 public:
  MainThreadQueue() = default;
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  // Any thread. Tasks run in the order they were posted.
  void Post(std::function<void()> task);

  // Main thread. Runs the tasks posted before the call; tasks they post wait for the next
  // drain, so one frame never spins. If a task throws, the tasks after it stay queued and the
  // exception goes on to the caller. Returns how many tasks ran.
  std::size_t Drain();

  // Blocks until a task is waiting or the timeout passes; true when a task is waiting.
  // For tools and tests that have no frame loop.
  bool WaitForTask(std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace tales
