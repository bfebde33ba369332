#pragma once
// Work that must not hold up a frame (unpacking an archive, reading a large file) run on a
// thread of its own, its outcome handed to the main thread through the queue.

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "base/main_thread_queue.h"

namespace tales::net {

struct BackgroundTaskState;

class BackgroundTask {
 public:
  // `work` runs on the worker and returns "" when it succeeded, else one line saying what
  // failed; `done` runs inside queue.Drain() with that line. The queue must outlive this object.
  BackgroundTask(MainThreadQueue& queue, std::function<std::string()> work,
                 std::function<void(const std::string& error)> done);
  // Waits for the work to end; `done` does not run afterwards.
  ~BackgroundTask();
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

 private:
  std::shared_ptr<BackgroundTaskState> shared_;
  std::thread worker_;
};

}  // namespace tales::net
